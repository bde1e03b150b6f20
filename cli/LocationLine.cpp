#include "cli/LocationLine.h"

#include "platform/system/LineText.h"

#include <QString>
#include <charconv>
#include <cstring>

namespace {

char* putNumber(char* at, std::uint64_t number) {
    return std::to_chars(at, at + 20, number).ptr;
}

char* put(char* at, const char* bytes, std::size_t size) {
    std::memcpy(at, bytes, size);
    return at + size;
}

} // namespace

void LocationLine::append(QByteArray& out, const QByteArray& path, std::uint32_t lineNumber, std::uint32_t measure,
                          std::uint32_t limit, std::string_view line, bool plain) {
    // Written in place in one piece: a check may report hundreds of thousands of lines.
    bool decoded = !plain && !LineText::isUtf8(line);
    QByteArray multiByte; // a line of a multi-byte page, decoded apart
    if (decoded && !LineText::fallbackIsSingleByte()) {
        multiByte = LineText::decodeFallback(line).toUtf8();
        line = std::string_view(multiByte.constData(), static_cast<std::size_t>(multiByte.size()));
        decoded = false;
    }
    constexpr std::size_t kNumbers = 4 * 20 + 10; // four numbers and the separators between them
    const qsizetype start = out.size();
    // A decoded line takes three bytes a byte at most.
    out.resize(start + path.size() + static_cast<qsizetype>(kNumbers + line.size() * (decoded ? 3 : 1)));
    char* at = out.data() + start;
    at = put(at, path.constData(), static_cast<std::size_t>(path.size()));
    *at++ = ':';
    at = putNumber(at, lineNumber);
    *at++ = ':';
    at = putNumber(at, std::uint64_t{limit} + 1);
    at = put(at, ": ", 2);
    at = putNumber(at, measure);
    at = put(at, " > ", 3);
    at = putNumber(at, limit);
    at = put(at, ": ", 2);
    at = decoded ? LineText::singleByteFallbackToUtf8(line, at) : put(at, line.data(), line.size());
    *at++ = '\n';
    out.resize(at - out.constData());
}
