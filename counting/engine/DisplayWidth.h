#pragma once

#include <cstdint>
#include <string_view>

// The columns a line takes on a screen in a fixed-width font. A TAB advances to the next multiple
// of the tab width; East Asian Wide and Fullwidth characters take two columns; combining marks
// (non-spacing and enclosing), format characters and default-ignorable ones (ZWJ, ZWNJ, variation
// selectors, U+FEFF) take none; every other character takes one. The widths come from ICU's
// Unicode data rather than the C library's wcwidth: they do not depend on the locale the program
// runs in, and follow the Unicode version ICU brings instead of whatever the C library was built
// with. A line that is not UTF-8 is read in the fallback code page, whose characters' widths on a
// screen are unknown: one column each, a TAB still advancing to its stop.
namespace DisplayWidth {

inline constexpr unsigned kDefaultTabWidth = 8;
inline constexpr unsigned kMostTabWidth = 32;

// The columns of the code point `c` (not a TAB): 0, 1 or 2.
unsigned of(char32_t c);

// The columns of a line's bytes (without its terminator), with tab stops every `tabWidth`
// columns (1 to kMostTabWidth); past 2^32 - 1 it stays there.
std::uint32_t columns(std::string_view line, unsigned tabWidth);

// The same for a line known to be plain ASCII: one column a byte, a TAB to its stop.
std::uint32_t asciiColumns(std::string_view line, unsigned tabWidth);

} // namespace DisplayWidth
