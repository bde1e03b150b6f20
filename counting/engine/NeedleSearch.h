#pragma once

#include "counting/engine/CaseBlindSearch.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

// Finds a text in a file's bytes, with case matched or folded by the code page. It scans 16
// positions at a time for the bytes that can stand at two of the text's places, the two whose
// letters are least common in text, and checks only those candidates, which is several times
// faster than folding the bytes and then searching.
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
    // A place in the text and the bytes that can stand there: the byte, and, when case is
    // folded, the capital that folds to it.
    struct Probe {
        std::size_t at = 0;
        unsigned char bytes[2] = {0, 0};
        bool fits(const char* start) const {
            const auto byte = static_cast<unsigned char>(start[at]);
            return byte == bytes[0] || byte == bytes[1];
        }
    };

    bool matchesAt(const char* at) const;
    const char* scan(const char* from);
    const char* fallback(const char* from);

    const char* begin_;
    const char* end_;
    QByteArray needle_; // folded unless case is matched
    bool matchCase_;
    const std::array<std::uint8_t, 256>* fold_;
    Probe rare_;              // the least common place
    Probe other_;             // the next least common, or the same place in a text of one byte
    std::size_t checked_ = 0; // bytes compared at candidates
    std::size_t scanned_ = 0; // bytes scanned for candidates
    bool slowMode_ = false;
    std::optional<CaseBlindSearch> blind_;
};
