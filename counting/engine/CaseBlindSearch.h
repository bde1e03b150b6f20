#pragma once

#include <QByteArray>
#include <vector>

// Finds a needle in a buffer with letter case folded by the code page. The buffer is folded a
// window at a time into scratch memory and searched with memmem, so a file costs one folding pass
// and no copy of its own size.
class CaseBlindSearch {
public:
    // `needle` in code page bytes, not empty.
    CaseBlindSearch(const char* begin, const char* end, const QByteArray& needle);

    // The first match that starts at or after `from`, or nullptr.
    const char* find(const char* from);

private:
    void fill(const char* from);

    const char* end_;
    QByteArray needle_; // folded
    std::size_t windowSize_;
    std::vector<char> folded_;
    const char* windowBegin_;
    const char* windowEnd_;
};
