#include "platform/widgets/CursorFile.h"

#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"

#include <QImage>
#include <QPixmap>
#include <QtEndian>
#include <algorithm>

namespace {

[[noreturn]] void invalid() {
    throw Failure(Failure::InvalidPicture);
}

quint16 u16(const QByteArray& b, qsizetype at) {
    if (at + 2 > b.size()) invalid();
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray& b, qsizetype at) {
    if (at + 4 > b.size()) invalid();
    return qFromLittleEndian<quint32>(b.constData() + at);
}

bool bit(const uchar* row, int x) {
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

int strideOf(int width, int bits) {
    return ((width * bits + 31) / 32) * 4;
}

// A device-independent bitmap as stored in icon files: height doubled, XOR image then AND mask,
// rows bottom-up.
QImage decodeDib(const QByteArray& dib) {
    const quint32 headerSize = u32(dib, 0);
    const int width = static_cast<qint32>(u32(dib, 4));
    const int height = static_cast<qint32>(u32(dib, 8)) / 2;
    const int bits = u16(dib, 14);
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
    if (headerSize < 40 || width <= 0 || height <= 0 || width > 256 || height > 256 || u32(dib, 16) != 0 || !knownDepth)
        invalid();
    qsizetype at = headerSize;
    QVector<QRgb> palette;
    if (bits <= 8) {
        quint32 colours = u32(dib, 32);
        if (colours == 0) colours = 1u << bits;
        for (quint32 i = 0; i < colours; ++i, at += 4)
            palette << (0xFF000000u | (u32(dib, at) & 0xFFFFFFu));
    } else if (bits != 24 && bits != 32) {
        invalid();
    }
    const int xorStride = strideOf(width, bits);
    const int andStride = strideOf(width, 1);
    const qsizetype andAt = at + qsizetype(xorStride) * height;
    if (andAt > dib.size()) invalid();
    const bool hasMask = andAt + qsizetype(andStride) * height <= dib.size();

    QImage image(width, height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const auto* src =
            reinterpret_cast<const uchar*>(dib.constData() + at + qsizetype(xorStride) * (height - 1 - y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb pixel;
            if (bits == 32) {
                pixel = qRgba(src[4 * x + 2], src[4 * x + 1], src[4 * x], src[4 * x + 3]);
                anyAlpha = anyAlpha || src[4 * x + 3] != 0;
            } else if (bits == 24) {
                pixel = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            } else {
                const int index = bits == 8 ? src[x] : bits == 4 ? (src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF : bit(src, x);
                if (index >= palette.size()) invalid();
                pixel = palette[index];
            }
            out[x] = pixel;
        }
    }
    // Without an alpha channel of its own the AND mask says which pixels are transparent.
    if (hasMask && !(bits == 32 && anyAlpha)) {
        for (int y = 0; y < height; ++y) {
            const auto* mask =
                reinterpret_cast<const uchar*>(dib.constData() + andAt + qsizetype(andStride) * (height - 1 - y));
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] = bit(mask, x) ? qRgba(0, 0, 0, 0) : (out[x] | 0xFF000000u);
        }
    } else if (bits != 32 || !anyAlpha) {
        for (int y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] |= 0xFF000000u;
        }
    }
    return image;
}

} // namespace

namespace CursorFile {

QCursor fromBytes(const QByteArray& bytes) {
    const quint16 type = u16(bytes, 2);
    if (u16(bytes, 0) != 0 || (type != 1 && type != 2) || u16(bytes, 4) == 0) invalid();
    // The first image of the file is the one used.
    const quint32 size = u32(bytes, 6 + 8);
    const quint32 offset = u32(bytes, 6 + 12);
    if (offset > quint32(bytes.size()) || size > quint32(bytes.size()) - offset) invalid();
    const QByteArray data = bytes.mid(offset, size);
    QImage image;
    if (data.startsWith("\x89PNG")) {
        if (!image.loadFromData(data, "PNG")) invalid();
    } else {
        image = decodeDib(data);
    }
    int hotX = image.width() / 2, hotY = image.height() / 2;
    if (type == 2) {
        // A hotspot off the picture (a damaged file) is taken at the picture's nearest edge: Qt
        // would otherwise move it to the centre on some platforms and keep it on others.
        hotX = std::min<int>(u16(bytes, 6 + 4), image.width() - 1);
        hotY = std::min<int>(u16(bytes, 6 + 6), image.height() - 1);
    }
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

QCursor load(const FileSystem& files, const QString& path) {
    // A named pipe or a device in the file's place is refused by the file system, never waited on.
    const FileBytes file = files.readAll(path);
    return fromBytes(QByteArray(file.data.get(), static_cast<qsizetype>(file.size)));
}

} // namespace CursorFile
