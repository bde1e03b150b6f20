#pragma once

#include <QCursor>
#include <QString>

// Reads a Windows cursor (.cur) or icon (.ico) file into a pointer image. A cursor keeps the
// hotspot stored in the file (moved onto the picture when it lies off it); an icon's hotspot is its
// centre. Handles PNG images and 1, 4, 8, 24 and 32 bit bitmaps with their transparency mask. Fails with 53 for a
// missing file, 70 for one that may not be read, 75 for a named pipe, a device or anything but a regular file (never
// opened for a read that could block) and 481 for anything it cannot read as a picture.
class FileSystem;

namespace CursorFile {
QCursor load(const FileSystem& files, const QString& path);
QCursor fromBytes(const QByteArray& bytes);
} // namespace CursorFile
