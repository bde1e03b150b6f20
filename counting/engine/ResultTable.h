#pragma once

#include "counting/engine/GrowableArray.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The result rows in compact form: each row is where its line's bytes are and how many there are,
// in parallel arrays (12 bytes a row). The bytes stay in the files' own buffers, kept alive here.
// The count is the length, since every byte is one character of the code page.
struct ResultTable {
    std::vector<std::shared_ptr<const char[]>> buffers;
    GrowableArray<const char*> starts;
    GrowableArray<std::uint32_t> lengths;
    // While sorted: the rows in display order, as storage indexes. Empty: storage order.
    std::vector<std::uint32_t> order;
    // Where the next copied line goes in the last block of copies, and the room left there.
    char* copyAt = nullptr;
    std::size_t copyRoom = 0;

    std::size_t size() const { return starts.size(); }
    std::size_t storageIndex(std::size_t shown) const { return order.empty() ? shown : order[shown]; }
};
