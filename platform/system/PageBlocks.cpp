/*
 * Gives out memory straight from mmap. spanOf rounds each size up to whole pages so that take,
 * grow and giveBack agree on the length of a mapping, which is why callers pass back the byte
 * counts they asked for.
 */
#include "platform/system/PageBlocks.h"

#include <sys/mman.h>
#include <unistd.h>

namespace PageBlocks {

std::size_t spanOf(std::size_t bytes) {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, 5000 bytes span 8192 and 4096 bytes span 4096.
    return (bytes + page - 1) / page * page;
}

void* take(std::size_t bytes) {
    void* block = ::mmap(nullptr, spanOf(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void* grow(void* block, std::size_t oldBytes, std::size_t newBytes) {
    // Growth that still fits the pages already mapped keeps the block as it is.
    if (spanOf(newBytes) <= spanOf(oldBytes)) return block;
    void* moved = ::mremap(block, spanOf(oldBytes), spanOf(newBytes), MREMAP_MAYMOVE);
    return moved == MAP_FAILED ? nullptr : moved;
}

void giveBack(void* block, std::size_t bytes) {
    if (block) ::munmap(block, spanOf(bytes));
}

} // namespace PageBlocks
