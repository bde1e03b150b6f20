#pragma once

// Memory the C library keeps after it was freed: a count's reading threads leave free blocks in heaps
// of their own, which stay resident until handed back.
namespace FreedMemory {

// Hands the free memory the C library holds back to the system; nothing where it cannot.
void giveBack() noexcept;

} // namespace FreedMemory
