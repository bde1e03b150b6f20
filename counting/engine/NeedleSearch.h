#pragma once

#include "counting/engine/CaseBlindSearch.h"

#include <QByteArray>
#include <optional>

// Finds a text in a file's bytes, with case matched or folded by the code page. It scans 16
// positions at a time for the bytes that can stand at the text's first and last places and checks
// only those candidates, which is several times faster than folding the bytes and then searching.
// Should the candidates keep failing (a repetitive file and text), it goes on with a search whose
// time is linear whatever the bytes.
class NeedleSearch {
public:
    // `needle` in code page bytes, not empty.
    NeedleSearch(const char* begin, const char* end, const QByteArray& needle, bool matchCase);

    // The first match that starts at or after `from`, or nullptr.
    const char* find(const char* from);

    // True once the candidates failed too often and the linear search took over.
    bool linear() const { return slowMode_; }

private:
    bool matchesAt(const char* at) const;
    const char* scan(const char* from);
    const char* fallback(const char* from);

    const char* begin_;
    const char* end_;
    QByteArray needle_; // folded unless case is matched
    bool matchCase_;
    unsigned char first_[2];
    unsigned char last_[2];
    std::size_t checked_ = 0; // bytes compared at candidates
    std::size_t scanned_ = 0; // bytes scanned for candidates
    bool slowMode_ = false;
    std::optional<CaseBlindSearch> blind_;
};
