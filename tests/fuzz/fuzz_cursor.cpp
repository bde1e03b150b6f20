// Any bytes as the pointer files beside the program (a .cur or .ico): a picture or a refusal as an
// invalid picture, never a crash or a read past the bytes. A picture keeps the hotspot the file
// stores (a cursor) or points with its centre (an icon).
#include "FuzzCheck.h"
#include "platform/system/Failure.h"
#include "platform/widgets/CursorFile.h"

#include <QGuiApplication>
#include <QPixmap>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

int le16(const std::uint8_t* data, std::size_t at) {
    return data[at] | data[at + 1] << 8;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QCursor cursor = CursorFile::fromBytes(bytes);
        const QPixmap picture = cursor.pixmap();
        require(!picture.isNull(), "a pointer that is taken has a picture");
        require(size >= 22, "a pointer's directory was all there");
        if (le16(data, 2) == 2)
            require(cursor.hotSpot() == QPoint(std::min(le16(data, 10), picture.width() - 1),
                                               std::min(le16(data, 12), picture.height() - 1)),
                    "a cursor keeps its hotspot, on its picture");
        else
            require(cursor.hotSpot() == QPoint(picture.width() / 2, picture.height() / 2),
                    "an icon points with its centre");
    } catch (const Failure& failure) {
        require(failure.number() == Failure::InvalidPicture, "a refused pointer is an invalid picture");
    }
    return 0;
}
