#pragma once

#include "counting/engine/ResultTable.h"

#include <memory>
#include <string_view>

// The result rows in display order as they stood when it was taken. It shares the rows' storage
// (no line is copied); the model copies its table before changing one that a snapshot still holds.
class ResultsSnapshot {
public:
    ResultsSnapshot() = default;
    ResultsSnapshot(std::shared_ptr<const ResultTable> table, std::size_t rows)
        : table_(std::move(table)), rows_(rows) {}

    std::size_t size() const { return rows_; }

    // Row `shown` (0-based, display order): its line's bytes; the count is their number.
    std::string_view line(std::size_t shown) const {
        const std::size_t row = table_->storageIndex(shown);
        return {table_->starts[row], table_->lengths[row]};
    }

private:
    std::shared_ptr<const ResultTable> table_;
    std::size_t rows_ = 0;
};
