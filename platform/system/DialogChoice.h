#pragma once

#include <QString>

class FileSystem;

// A path a Qt dialog hands back. Qt shows a name that is not UTF-8 with U+FFFD in place of each
// bad byte and returns that text, which names another file or none: never the one picked. Fails
// with 52 (bad file name), naming the picked file with its bytes as \xHH, when a part of `path`
// that holds U+FFFD may be such a name: its folder holds a name that is not UTF-8 and reads the
// same with U+FFFD for its bad bytes. Any other path passes, and a path without U+FFFD costs nothing.
void requireUnambiguousChoice(const FileSystem& files, const QString& path);
