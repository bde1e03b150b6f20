/*
 * Scrambles and unscrambles byte codes with a repeating key through one shared walk, which checks
 * the limits, steps through the key and handles pending events at each code. The two public
 * functions differ only in the lambda that combines a code with a key code. ScrambleText and
 * UnscrambleText wrap them with the conversions between UTF-8 and the code page.
 */
#include "app/TextScrambler.h"

#include "platform/system/CodePage.h"
#include "platform/system/Events.h"
#include "platform/system/Failure.h"

#include <cstdint>

namespace {

template <typename Step> QByteArray walk(QByteArrayView codes, const QString& key, Step step) {
    // The positions were counted in a signed 16-bit number that also steps past the last one.
    if (codes.size() > TextScrambler::kLongestText) throw Failure(Failure::Overflow);
    // Without this, the modulo by key.size() below would divide by zero. An empty text with an
    // empty key still returns an empty result.
    if (key.isEmpty() && !codes.isEmpty()) throw Failure(Failure::InvalidProcedureCall);
    QByteArray result(codes.size(), Qt::Uninitialized);
    qsizetype keyPosition = 0;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        Events::process();
        const int c = static_cast<std::uint8_t>(codes[i]);
        const int k = CodePage::fromUnicode(key[keyPosition].unicode());
        // A key "ab" over five codes gives a, b, a, b, a.
        keyPosition = (keyPosition + 1) % key.size();
        result[i] = static_cast<char>(step(c, k));
    }
    return result;
}

} // namespace

namespace TextScrambler {

QByteArray scrambleCodes(QByteArrayView codes, const QString& key) {
    return walk(codes, key, [](int c, int k) {
        const int v = c + k;
        // Example: c 200 and k 100 give 300, which is stored as 45. Unscrambling gives 45 − 100 =
        // −55, plus 255 = 200.
        return v > 255 ? v - 255 : v;
    });
}

QByteArray unscrambleCodes(QByteArrayView codes, const QString& key) {
    return walk(codes, key, [](int c, int k) {
        const int v = c - k;
        return v < 1 ? v + 255 : v;
    });
}

} // namespace TextScrambler

QString ScrambleText(const QString& text, const QString& key) {
    // Each scrambled code comes back as one code page character, so the stored text has as many
    // characters as the plain text has UTF-8 bytes.
    const QByteArray scrambled = TextScrambler::scrambleCodes(text.toUtf8(), key);
    return CodePage::decode(std::string_view(scrambled.constData(), static_cast<std::size_t>(scrambled.size())));
}

QString UnscrambleText(const QString& text, const QString& key) {
    return QString::fromUtf8(TextScrambler::unscrambleCodes(CodePage::encode(text), key));
}
