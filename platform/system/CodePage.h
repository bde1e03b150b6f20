#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <string_view>

// The program's narrow code page: input files are decoded with it, the results file is written
// with it, names are checked with it. On Linux it is Windows-1252 in the form that maps every byte
// to a character and back, so no byte is ever lost; a Windows build could take the system's ANSI
// page here instead.
namespace CodePage {

// The character a byte stands for.
char16_t toUnicode(std::uint8_t byte);

// The byte of a character, or 63 ("?") for a character the code page lacks.
std::uint8_t fromUnicode(char16_t ch);

QString decode(std::string_view bytes);
QByteArray encode(QStringView text);

// Lower-case byte for a case-blind compare: A-Z, the accented capitals and the four capitals of
// 0x8A..0x9F fold to their small letters; every other byte maps to itself.
const std::array<std::uint8_t, 256>& foldTable();

} // namespace CodePage
