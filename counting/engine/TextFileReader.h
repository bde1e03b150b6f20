#pragma once

#include "counting/engine/TextFileLines.h"
#include "platform/system/FileSystem.h"

#include <QString>
#include <functional>

// Told of a file's lines a range at a time while it is read: [begin, end) starts a line and ends
// just past a line feed or at the end of the file, so it holds whole lines only (split them with
// forEachLineIn). The bytes stay where they are, in the buffer the read returns.
using LineRangeSink = std::function<void(const char* begin, const char* end)>;

// Reads one whole file as lines of the program's code page, handing each range of whole lines to
// `lines` as soon as it has arrived, while it is still in the processor's cache. Returns the file's
// bytes, which the ranges point into. Fails, as the platform does, with 53 (no such file), 76 (no
// such folder), 70 (no permission), 75 (a folder, pipe, device or anything but a regular file:
// never waited on), 7 (too large for memory), or 6 (overflow: 2^31 lines or more, or a line longer
// than a count can hold, as soon as the read passes its limit). A failure can come after some
// ranges were handed on; a failure thrown by `lines` ends the read. StopReading thrown by `lines`
// ends the read too, but as if the file ended after the range it was told of: the bytes read so
// far come back, and the line still open is dropped.
FileBytes ReadTextFileLines(const FileSystem& files, const QString& path, const LineRangeSink& lines);

// The same lines through a small buffer that is used again and again, for a caller that keeps few
// of them: each range is valid only during its call, so whatever is kept must be copied. No file
// is too large for it, but a line is held whole until it ends: one that outgrows the memory the
// system can give fails with 7. Returns the number of bytes read. Fails, and stops, as above.
std::size_t streamTextFileLines(const FileSystem& files, const QString& path, const LineRangeSink& lines);
