#pragma once

#include "counting/LineFeeds.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <string_view>
#include <vector>

// Calls visit(line) for every line in [begin, end), where `begin` starts a line and `end` is the
// end of the file or just past a line feed. A line ends at CR LF or at a lone LF; a lone CR stays
// in the line; a last line without a terminator is still a line.
template <typename Visit> inline void forEachLineIn(const char* begin, const char* end, Visit&& visit) {
    const char* lineBegin = begin;
    LineFeeds::each(begin, end, [&](const char* feed) {
        const char* stop = (feed > lineBegin && feed[-1] == '\r') ? feed - 1 : feed;
        visit(std::string_view(lineBegin, static_cast<std::size_t>(stop - lineBegin)));
        lineBegin = feed + 1;
    });
    if (lineBegin < end) visit(std::string_view(lineBegin, static_cast<std::size_t>(end - lineBegin)));
}

// The lines of one file: views into the file's one buffer, never a string per line. An empty
// file has one line, the empty one; a terminator at the very end adds no further line. Every
// byte is one character of the code page, so a line's length in bytes is its count.
class TextFileLines {
public:
    explicit TextFileLines(FileBytes bytes) : bytes_(std::move(bytes)) {}

    const FileBytes& bytes() const { return bytes_; }
    const char* begin() const { return bytes_.data.get(); }
    const char* end() const { return bytes_.data.get() + bytes_.size; }

    template <typename Visit> void forEach(Visit&& visit) const {
        if (bytes_.size == 0)
            visit(std::string_view());
        else
            forEachLineIn(begin(), end(), visit);
    }

    // All lines at once (for callers that want an array, like tests); never empty.
    std::vector<std::string_view> all() const;

private:
    FileBytes bytes_;
};
