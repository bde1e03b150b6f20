/*
 * Builds failures that carry a number, a description and that description's UTF-8 bytes, which
 * what() returns. about copies a failure with the path added to its description. describe gives
 * the fixed text of each known number and a generic text for any other.
 */
#include "platform/system/Failure.h"

#include "platform/system/NativeText.h"

Failure::Failure(int number) : Failure(number, describe(number)) {}

Failure::Failure(int number, QString description)
    : number_(number), description_(std::move(description)), utf8_(description_.toUtf8()) {}

Failure Failure::about(const QString& path) const {
    // A failure that already names a path, or an empty path, returns the failure unchanged. Thus
    // about("/a").about("/b") names only /a.
    if (!path_.isEmpty() || path.isEmpty()) return *this;
    // The path is written as NativeText::shown gives it, so bad bytes appear as \xHH in the
    // description while path_ keeps the path itself.
    Failure named(number_, description_ + QStringLiteral(": ") + NativeText::shown(path));
    named.path_ = path;
    return named;
}

QString Failure::describe(int number) {
    switch (number) {
    case InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("Overflow");
    case OutOfMemory:
        return QStringLiteral("Out of memory");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case BadFileName:
        return QStringLiteral("Bad file name or number");
    case FileNotFound:
        return QStringLiteral("File not found");
    case DeviceError:
        return QStringLiteral("Device I/O error");
    case DiskFull:
        return QStringLiteral("Disk full");
    case PermissionDenied:
        return QStringLiteral("Permission denied");
    case PathFileAccessError:
        return QStringLiteral("Path/File access error");
    case PathNotFound:
        return QStringLiteral("Path not found");
    case InvalidPicture:
        return QStringLiteral("Invalid picture");
    case BufferTooSmall:
        return QStringLiteral("The FileName buffer is too small to store the selected file name(s).");
    case IndexOutOfBounds:
        return QStringLiteral("Index out of bounds");
    // An unknown number, such as 0 or 9999, gets the generic text rather than failing.
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}
