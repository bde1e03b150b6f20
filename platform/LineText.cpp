#include "platform/LineText.h"

#include "platform/CodePage.h"

#include <QByteArrayView>

namespace LineText {

bool isUtf8(std::string_view bytes) {
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8();
}

std::uint32_t length(std::string_view bytes) {
    if (!isUtf8(bytes)) return static_cast<std::uint32_t>(bytes.size());
    // A character takes one code unit a lead byte, and a second for a four-byte sequence.
    std::uint32_t units = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0;
    }
    return units;
}

QString decode(std::string_view bytes) {
    if (isUtf8(bytes)) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return CodePage::decode(bytes);
}

} // namespace LineText
