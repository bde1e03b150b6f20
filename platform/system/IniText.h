#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The text of an INI settings file that other programs may share, read the way QSettings reads it
// and changed one value at a time: everything else in it (other sections, comments, lines without
// "=", damaged bytes) stays byte for byte as it was.
namespace IniText {

// `text` as the value part of an INI line, escaped as QSettings writes a string, so that QSettings
// reads back exactly `text`.
QByteArray escapedValue(const QString& text);

// The raw value part of the line that a reader of `ini` takes for `key` in `section` (the last of
// several), or nothing when the file holds no such line.
std::optional<QByteArray> rawValue(const QByteArray& ini, const QString& section, const QString& key);

// `ini` with `key` of `section` set to `text`: every line of the key gets the new value, or else one
// line is added after the section's last line (a new section at the end of the file when there is
// none). A file that ends inside a quote or an escape is closed first, so the new line reads as
// one. Nothing when no change makes the value readable (not expected).
std::optional<QByteArray> withValue(const QByteArray& ini, const QString& section, const QString& key,
                                    const QString& text);

} // namespace IniText
