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

// True when the line's characters hold `text`, typed in UTF-8: equal, or both folded unless case is
// matched.
bool contains(std::string_view line, std::string_view text, bool matchCase);

// The UTF-8 of a file's UTF-16 after its two-byte mark: a surrogate without its pair and an odd
// last byte become U+FFFD.
std::string utf8OfUtf16(std::string_view bytes, bool bigEndian);

} // namespace ReferenceText
