#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The reversible scrambling the stored sample list is kept in. A code c and the key's code k give
// c + k, less 255 when above 255 (not modulo 256, so no code becomes 0); unscrambling takes k off
// again and adds 255 below 1. The key is used from its first character and starts again after its
// last. Pending window events are handled at every code. A text of 32767 codes or more fails with
// overflow (6), as does an empty key (5) for a text that is not empty.
namespace TextScrambler {

// Longest text, in codes, that can be walked.
inline constexpr qsizetype kLongestText = 32766;

QByteArray scrambleCodes(QByteArrayView codes, const QString& key);
QByteArray unscrambleCodes(QByteArrayView codes, const QString& key);

} // namespace TextScrambler

// The codes of the plain text are its bytes in the file-name encoding (UTF-8), so that any path
// survives; the scrambled codes (1 to 255) come back as characters of the code page, one each.
QString ScrambleText(const QString& text, const QString& key);

// The reverse: the code page's codes of the stored characters, unscrambled and read as UTF-8.
QString UnscrambleText(const QString& text, const QString& key);
