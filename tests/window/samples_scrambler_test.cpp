/*
 * Tests TextScrambler with the sample-snapshot key. It checks the byte-level scrambleCodes and
 * unscrambleCodes against hand-worked codes and a full round trip. It then checks ScrambleText and
 * UnscrambleText, which carry text as UTF-8 bytes mapped one-to-one onto code-page characters. It
 * also pins the length limit, where 32767 codes or stored characters raise Failure::Overflow, and
 * checks that both text calls let pending Qt events run.
 */
#include "app/SampleFiles.h"
#include "app/TextScrambler.h"
#include "platform/system/CodePage.h"
#include "platform/system/Events.h"
#include "platform/system/Failure.h"

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString& key() {
    return SampleFiles::kSnapshotKey;
}

QByteArray codes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// Returns the number of the Failure that work throws, or 0 when work finishes; other exceptions
// pass through.
int failureNumber(const std::function<void()>& work) {
    try {
        work();
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}

// Worked by hand from the key "tamberlo" (t=116 a=97 m=109 b=98 e=101 r=114 l=108 o=111).
struct KnownCase {
    const char* name;
    QByteArray plain;
    QByteArray scrambled;
};
void PrintTo(const KnownCase& c, std::ostream* out) {
    *out << c.name;
}

class ScramblerKnownTest : public ::testing::TestWithParam<KnownCase> {};

TEST_P(ScramblerKnownTest, ScramblesAndUnscramblesToTheWorkedCodes) {
    const KnownCase& c = GetParam();
    EXPECT_EQ(TextScrambler::scrambleCodes(c.plain, key()), c.scrambled);
    EXPECT_EQ(TextScrambler::unscrambleCodes(c.scrambled, key()), c.plain);
}

// Each output code is the plain byte plus the key letter at the same position. Nine 'a's therefore
// give 97 plus t, a, m, b, e, r, l, o in turn, and then 97 + 116 = 213 once more.
INSTANTIATE_TEST_SUITE_P(
    Codes, ScramblerKnownTest,
    ::testing::Values(KnownCase{"plainSum", codes({'a'}), codes({97 + 116})},
                      // 139 + 116 is 255 exactly: not above 255, so it stays.
                      KnownCase{"sumOf255Stays", codes({139}), codes({255})},
                      // Above 255 the sum loses 255, not 256: 256 becomes 1 (never 0) and 371 becomes 116.
                      KnownCase{"sumOf256BecomesOne", codes({140}), codes({1})},
                      KnownCase{"highestCode", codes({255}), codes({116})},
                      // The key starts again at "t" after its eighth letter "o".
                      KnownCase{"keyWrapsAfterEight", QByteArray(9, 'a'),
                                codes({213, 194, 206, 195, 198, 211, 205, 208, 213})}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Each code from 1 to 255 is repeated key-length times, so it meets every key letter once. A sum
// that wraps is at least 256 - 255 = 1, so code 0 can't come out.
TEST(ScramblerTest, EveryCodeWithEveryKeyLetterComesBackAndNeverScramblesToZero) {
    QByteArray plain;
    for (int c = 1; c <= 255; ++c)
        plain.append(QByteArray(static_cast<qsizetype>(key().size()), static_cast<char>(c)));
    const QByteArray scrambled = TextScrambler::scrambleCodes(plain, key());
    ASSERT_EQ(scrambled.size(), plain.size());
    EXPECT_FALSE(scrambled.contains('\0'));
    EXPECT_EQ(TextScrambler::unscrambleCodes(scrambled, key()), plain);
}

TEST(ScramblerTest, EmptyTextStaysEmpty) {
    EXPECT_EQ(ScrambleText(QString(), key()), QString());
    EXPECT_EQ(UnscrambleText(QString(), key()), QString());
}

TEST(ScramblerTest, StoredTextHasOneCodePageCharacterPerCodeAndNoCodeZero) {
    // Cyrillic letters, an accented letter, a tilde and a space give multi-byte and unusual UTF-8
    // that must come back intact.
    const QString plain = QStringLiteral("/home/Иван/Программа/Samples/a.txt|/home/Иван/Программа/Samples/~b é.txt");
    const QString stored = ScrambleText(plain, key());
    // The stored length equals the UTF-8 byte count, one code-page character for each scrambled
    // byte.
    ASSERT_EQ(stored.size(), plain.toUtf8().size());
    for (QChar ch : stored) {
        const std::uint8_t code = CodePage::fromUnicode(ch.unicode());
        EXPECT_NE(code, 0);
        EXPECT_EQ(CodePage::toUnicode(code), ch.unicode()) << "not a character of the code page: " << int(ch.unicode());
    }
    EXPECT_EQ(UnscrambleText(stored, key()), plain);
}

struct LengthCase {
    const char* name;
    QString text;
    bool fits;
};
void PrintTo(const LengthCase& c, std::ostream* out) {
    *out << c.name;
}

class ScramblerLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ScramblerLengthTest, LongestTextIs32766Codes) {
    const LengthCase& c = GetParam();
    const int scrambleFailure =
        failureNumber([&] { EXPECT_EQ(UnscrambleText(ScrambleText(c.text, key()), key()), c.text); });
    EXPECT_EQ(scrambleFailure, c.fits ? 0 : int(Failure::Overflow));
}

INSTANTIATE_TEST_SUITE_P(Limits, ScramblerLengthTest,
                         ::testing::Values(LengthCase{"codes32766", QString(32766, u'a'), true},
                                           LengthCase{"codes32767", QString(32767, u'a'), false},
                                           // 16384 letters of two UTF-8 bytes each are 32768 codes.
                                           LengthCase{"twoByteLetters16383", QString(16383, u'И'), true},
                                           LengthCase{"twoByteLetters16384", QString(16384, u'И'), false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(ScramblerTest, UnscramblingAStoredTextOf32767CharactersOverflows) {
    // 32766 stored characters unscramble, and one more overflows, which is the limit the button
    // test relies on.
    EXPECT_EQ(failureNumber([] { UnscrambleText(QString(32766, u'x'), key()); }), 0);
    EXPECT_EQ(failureNumber([] { UnscrambleText(QString(32767, u'x'), key()); }), int(Failure::Overflow));
}

TEST(ScramblerTest, PendingEventsRunWhileScrambling) {
    // The test starts from a reset Events state before checking that each call runs queued events.
    Events::resetForTests();
    QObject context; // drops a call that never ran
    bool ran = false;
    // A zero-time single shot fires only when the event loop gets a turn, so ran becomes true only
    // if ScrambleText processes pending events.
    QTimer::singleShot(0, &context, [&] { ran = true; });
    ScrambleText(QStringLiteral("x"), key());
    EXPECT_TRUE(ran);
    ran = false;
    QTimer::singleShot(0, &context, [&] { ran = true; });
    UnscrambleText(QStringLiteral("x"), key());
    EXPECT_TRUE(ran);
}

} // namespace
