#pragma once

#include <cstddef>

// Memory for arrays of millions of values, taken from the system in whole pages. A block that
// grows is moved by remapping its pages, never by copying them, and a block given back returns to
// the system at once: the C library does the same for large blocks only while its own heuristics
// say they are large, and after a program has freed a few big blocks it copies arrays of up to
// 32 MB on every growth instead.
namespace PageBlocks {

// Blocks from this size on are worth whole pages of their own.
constexpr std::size_t kFrom = std::size_t{1} << 20;

// The bytes a block of `bytes` really spans: whole pages.
std::size_t spanOf(std::size_t bytes);

// A block of at least `bytes` bytes, or nullptr when the system has no memory for it. Its pages
// take memory only once written.
void* take(std::size_t bytes);

// `block` (of `oldBytes`, as asked of take or grow) grown to at least `newBytes`, its content
// kept; it may move. nullptr when the system has no memory for it, and then `block` stays as it
// was.
void* grow(void* block, std::size_t oldBytes, std::size_t newBytes);

// Gives `block` (of `bytes`, as asked) back to the system.
void giveBack(void* block, std::size_t bytes);

} // namespace PageBlocks
