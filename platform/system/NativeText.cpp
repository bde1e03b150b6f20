#include "platform/system/NativeText.h"

#include "platform/system/LineText.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

constexpr char16_t kFirstStandIn = 0xDC80;
constexpr char16_t kLastStandIn = 0xDCFF;

// The byte a stand-in keeps, or -1 when the unit at `i` is no stand-in. A low surrogate right after
// a high one is half of a real character, not a stand-in.
int standInByte(QStringView text, qsizetype i) {
    const char16_t unit = text[i].unicode();
    if (unit < kFirstStandIn || unit > kLastStandIn) return -1;
    if (i > 0 && QChar::isHighSurrogate(text[i - 1].unicode())) return -1;
    // For example, unit 0xDCE9 gives back byte 0xE9.
    return unit - 0xDC00;
}

// Bytes a character takes in UTF-8, from its first byte; 0 for a byte no character begins with.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0, 0xC1 and 0xF5 to 0xFF fall through to 0, since UTF-8 begins no character with them.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

} // namespace

namespace NativeText {

QString decode(std::string_view bytes) {
    if (LineText::isUtf8(bytes)) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(bytes[i]));
        const std::string_view character = bytes.substr(i, length);
        if (length > 0 && character.size() == length && LineText::isUtf8(character)) {
            text += QString::fromUtf8(character.data(), static_cast<qsizetype>(length));
            i += length;
        } else {
            text += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return text;
}

bool isFaithful(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (standInByte(text, i) >= 0) return false;
    return true;
}

QByteArray encode(QStringView text) {
    if (isFaithful(text)) return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    qsizetype start = 0; // of the run of real characters not yet encoded
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = standInByte(text, i);
        if (byte < 0) continue;
        bytes += text.mid(start, i - start).toUtf8();
        bytes += static_cast<char>(byte);
        start = i + 1;
    }
    bytes += text.mid(start).toUtf8();
    return bytes;
}

QString shown(QStringView text) {
    if (isFaithful(text)) return text.toString();
    QString result;
    result.reserve(text.size() * 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = standInByte(text, i);
        if (byte < 0)
            result += text[i];
        else
            result += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
    }
    return result;
}

QStringList arguments(int argc, const char* const* argv) {
    QStringList decoded;
    for (int i = 0; i < argc; ++i)
        decoded << decode(argv[i]);
    return decoded;
}

QString workingFolder() {
    std::vector<char> path(PATH_MAX);
    while (::getcwd(path.data(), path.size()) == nullptr) {
        // Any error other than a buffer too small, such as a removed folder, gives the empty
        // string.
        if (errno != ERANGE) return {};
        path.resize(path.size() * 2);
    }
    return decode(std::string_view(path.data(), std::strlen(path.data())));
}

} // namespace NativeText
