#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string_view>

// The characters of a line read from a file. A line whose bytes are valid UTF-8 (the text of
// nearly every file on this platform) is UTF-8; any other line is read in the fallback code page,
// Windows-1252 in the form that gives every byte a character unless another was chosen, so that
// no byte is lost or replaced. The choice is made a line at a time: one damaged line leaves the
// others right.
namespace LineText {

// True when the bytes are valid UTF-8: no overlong form, no encoded surrogate, nothing past
// U+10FFFF, no sequence cut short.
bool isUtf8(std::string_view bytes);

// The line's length in characters, counted as UTF-16 code units (a character outside the basic
// plane counts two), without making its text.
std::uint32_t length(std::string_view bytes);

// The same for a line whose first `ascii` bytes are known to be ASCII: a line of another code page
// mostly shows it at its first byte past ASCII, and is told there, without a look at the rest.
std::uint32_t length(std::string_view bytes, std::size_t ascii);

// The line's characters.
QString decode(std::string_view bytes);

// The characters of a line, or of its first bytes, whose length is known: `sameLength` when it has
// as many characters as bytes (plain ASCII, or a line of a single-byte fallback), `whole` when the
// bytes are all of the line. A head ends before a character it cuts.
QString decodeCounted(std::string_view bytes, bool sameLength, bool whole);

// The characters of a line that is not UTF-8, in the fallback code page.
QString decodeFallback(std::string_view bytes);

// Writes the UTF-8 of a line that is not UTF-8, read in the fallback code page while it has one
// byte a character (see fallbackIsSingleByte), from `out` on, which has room for three bytes a
// byte; returns the end. Straight through the page's table, without a QString: a check can report
// hundreds of thousands of such lines.
char* singleByteFallbackToUtf8(std::string_view bytes, char* out);

// The text in the fallback code page's bytes, or nothing when the code page lacks a character of
// it (so that such a text is found in no line of that code page).
std::optional<QByteArray> encodeFallback(QStringView text);

// Chooses the fallback code page by a name the C library's iconv knows ("WINDOWS-1251", "KOI8-R",
// "SHIFT_JIS", "GB18030"...), letter case ignored. False, and nothing changes, for a name it does
// not know, or a code page that does not keep ASCII's bytes (a line ends at the byte of LF).
// Chosen at start-up, before any line is read.
bool setFallback(const QString& name);

// The name of the fallback code page in use.
QString fallbackName();

// True while the fallback code page has one byte a character.
bool fallbackIsSingleByte();

} // namespace LineText
