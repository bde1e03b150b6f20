#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The columns of text as the tests count them, without the program's code or ICU: a hand table of
// code point ranges (blocks whose every point is assigned) that take two columns or none, every
// other character one, a TAB to the next stop; a line that is not UTF-8 (read as Windows-1252) one
// column a character. Only text of these ranges and plain other characters is measured by it.
namespace ReferenceWidth {

struct Range {
    char32_t first;
    char32_t last;
};

// Marks, format and default-ignorable characters.
const std::vector<Range>& noColumn();
// East Asian Wide and Fullwidth characters.
const std::vector<Range>& twoColumns();

unsigned of(char32_t c);

std::uint64_t columns(const std::string& line, unsigned tabWidth);

} // namespace ReferenceWidth
