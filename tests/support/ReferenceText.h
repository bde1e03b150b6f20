#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text as a line of a file means it, computed without the program's own decoders: UTF-8 by the
// table of well-formed byte sequences, Windows-1252 through the C library's iconv (its five unassigned
// bytes as the C1 controls of the same value), case folding by ICU.
namespace ReferenceText {

// The UTF-16 of well-formed UTF-8, or nothing.
std::optional<std::u16string> fromUtf8(std::string_view bytes);

std::u16string fromWindows1252(std::string_view bytes);

// A line's characters: UTF-8 when well-formed, else Windows-1252.
std::u16string lineText(std::string_view bytes);

// Unicode simple case folding, a code point at a time.
std::u16string folded(const std::u16string& text);

std::string toUtf8(const std::u16string& text);

} // namespace ReferenceText
