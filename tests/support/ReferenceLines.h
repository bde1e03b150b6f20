#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file's lines as a reader of it takes them, split without the program's own reader.
namespace ReferenceLines {

// A line of a file with its number from 1 (empty lines counted).
struct NumberedLine {
    std::string bytes;
    std::uint32_t number = 0;
    bool operator==(const NumberedLine&) const = default;
};

// Every line of a file, empty ones too: split at LF, a CR before it dropped; a last line without a
// terminator is a line. A file that opens with a UTF-16 mark is split as the UTF-8 it holds.
std::vector<NumberedLine> fileLines(std::string_view file);

} // namespace ReferenceLines
