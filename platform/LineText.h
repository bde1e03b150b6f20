#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

// The characters of a line read from a file. A line whose bytes are valid UTF-8 (the text of
// nearly every file on this platform) is UTF-8; any other line is read in the fallback code page,
// which gives every byte a character, so that no byte is lost or replaced. The choice is made a
// line at a time: one damaged line leaves the others right.
namespace LineText {

// True when the bytes are valid UTF-8: no overlong form, no encoded surrogate, nothing past
// U+10FFFF, no sequence cut short.
bool isUtf8(std::string_view bytes);

// The line's length in characters, counted as UTF-16 code units (a character outside the basic
// plane counts two), without decoding it.
std::uint32_t length(std::string_view bytes);

// The line's characters.
QString decode(std::string_view bytes);

} // namespace LineText
