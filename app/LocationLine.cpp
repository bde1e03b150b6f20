/*
 * Builds one location line for a row over the limit: path, line and column, then the measure
 * against the limit, then the text, which is decoded through the fallback code page when it is not
 * UTF-8. The line always ends in a newline.
 */
#include "app/LocationLine.h"

#include "platform/LineText.h"

#include <QString>
#include <charconv>

namespace {

void appendNumber(QByteArray& out, std::uint64_t number) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end - digits);
}

} // namespace

void LocationLine::append(QByteArray& out, const QByteArray& path, std::uint32_t lineNumber, std::uint32_t measure,
                          std::uint32_t limit, std::string_view line) {
    out.append(path);
    out.append(':');
    appendNumber(out, lineNumber);
    out.append(':');
    appendNumber(out, std::uint64_t{limit} + 1);
    out.append(": ");
    appendNumber(out, measure);
    out.append(" > ");
    appendNumber(out, limit);
    out.append(": ");
    if (LineText::isUtf8(line))
        out.append(line.data(), static_cast<qsizetype>(line.size()));
    else
        out.append(LineText::decodeFallback(line).toUtf8());
    out.append('\n');
}
