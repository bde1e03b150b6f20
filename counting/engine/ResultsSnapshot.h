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

    // Row `shown` (0-based, display order): its line's bytes, and its count.
    std::string_view line(std::size_t shown) const { return table_->line(table_->storageIndex(shown)); }
    std::uint32_t count(std::size_t shown) const { return table_->count(table_->storageIndex(shown)); }
    // The same for a caller that reads the rows one after the other: `segment` starts as any number
    // and is handed back each time (see ResultTable::line).
    std::string_view line(std::size_t shown, std::size_t& segment) const {
        return table_->line(table_->storageIndex(shown), segment);
    }

    // Calls visit(line, count) for every row in the order shown.
    template <typename Visit> void each(Visit&& visit) const {
        if (!table_) return;
        if (table_->order.empty()) {
            table_->eachStored(rows_, visit);
            return;
        }
        std::size_t segment = 0;
        for (std::size_t shown = 0; shown < rows_; ++shown)
            visit(line(shown, segment), count(shown));
    }

private:
    std::shared_ptr<const ResultTable> table_;
    std::size_t rows_ = 0;
};
