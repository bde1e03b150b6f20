#pragma once

#include "counting/engine/GrowableArray.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The result rows in compact form: each row is where its line's bytes are, how many there are and
// the line's number in its file, in parallel arrays (16 bytes a row). The bytes stay in the files'
// own buffers, kept alive here. The count is the length, since every byte is one character of the
// code page.
struct ResultTable {
    // A counted file that gave rows: its rows follow each other in storage from `firstRow`, so a
    // row finds its file in this short table and needs no bytes of its own for it.
    struct SourceFile {
        QString path;
        int listIndex = 0; // its row in the file list at the count, from 1
        std::size_t firstRow = 0;
    };

    std::vector<std::shared_ptr<const char[]>> buffers;
    GrowableArray<const char*> starts;
    GrowableArray<std::uint32_t> lengths;
    // From 1, every line of the file counted, empty ones too; the largest value stands for itself
    // and any later line.
    GrowableArray<std::uint32_t> lineNumbers;
    // In storage order; a file that lost all its rows may stay, starting where the next one does.
    std::vector<SourceFile> files;
    // While sorted: the rows in display order, as storage indexes. Empty: storage order.
    std::vector<std::uint32_t> order;
    // Where the next copied line goes in the last block of copies, and the room left there.
    char* copyAt = nullptr;
    std::size_t copyRoom = 0;

    std::size_t size() const { return starts.size(); }
    std::size_t storageIndex(std::size_t shown) const { return order.empty() ? shown : order[shown]; }
    // The file of the row at storage index `row`.
    const SourceFile& fileOf(std::size_t row) const;
};
