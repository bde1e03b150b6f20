#include "platform/system/NativeText.h"

#include <gtest/gtest.h>

namespace {

struct BytesCase {
    const char* name;
    QByteArray bytes;
    bool utf8;         // valid UTF-8 as a whole
    const char* shown; // UTF-8 of the text shown
};

void PrintTo(const BytesCase& c, std::ostream* out) {
    *out << c.name;
}

class NativeBytes : public ::testing::TestWithParam<BytesCase> {};

// Every byte comes back; valid UTF-8 reads as Qt reads it; anything else shows as \xHH, byte by byte.
TEST_P(NativeBytes, ComeBackWholeAndShowTheirBadBytes) {
    const BytesCase& c = GetParam();
    const QString text = NativeText::decode(std::string_view(c.bytes.constData(), std::size_t(c.bytes.size())));
    EXPECT_EQ(NativeText::encode(text), c.bytes);
    EXPECT_EQ(NativeText::isFaithful(text), c.utf8);
    if (c.utf8) {
        EXPECT_EQ(text, QString::fromUtf8(c.bytes));
    }
    EXPECT_EQ(NativeText::shown(text), QString::fromUtf8(c.shown));
}

const BytesCase kBytesCases[] = {
    {"Ascii", "notes.txt", true, "notes.txt"},
    {"Latin1Byte", "n\xE9.txt", false, "n\\xE9.txt"},
    {"ReplacementCharacterItself", "n\xEF\xBF\xBD.txt", true, "n\xEF\xBF\xBD.txt"},
    {"ByteFF", "o\xFF.txt", false, "o\\xFF.txt"},
    {"CutSequenceAtTheEnd", "ab\xE2\x82", false, "ab\\xE2\\x82"},
    {"CutSequenceBeforeAscii", "\xE2\x82z", false, "\\xE2\\x82z"},
    {"Overlong", "\xC0\xAF", false, "\\xC0\\xAF"},
    {"EncodedSurrogate", "\xED\xA0\x80", false, "\\xED\\xA0\\x80"},
    {"PastU10FFFF", "\xF4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},
    {"LoneContinuation", "a\x80z", false, "a\\x80z"},
    // U+10080 is the surrogate pair D800 DC80: its low half is no stand-in.
    {"CharacterWhoseLowHalfLooksLikeAStandIn", "\xF0\x90\x82\x80x", true, "\xF0\x90\x82\x80x"},
    {"GoodLettersAroundBadBytes", "\xC3\xA9\xE9\xC3\xA9\xFE\xF0\x9F\x98\x80", false,
     "\xC3\xA9\\xE9\xC3\xA9\\xFE\xF0\x9F\x98\x80"},
    {"Empty", "", true, ""},
};
INSTANTIATE_TEST_SUITE_P(Names, NativeBytes, ::testing::ValuesIn(kBytesCases),
                         [](const auto& named) { return std::string(named.param.name); });

// Every single byte and every pair of bytes comes back whole: no two byte strings share a text.
TEST(NativeText, EveryShortByteStringComesBack) {
    for (int first = 1; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            QByteArray bytes(1, char(first));
            if (second > 0) bytes += char(second);
            const QString text = NativeText::decode(std::string_view(bytes.constData(), std::size_t(bytes.size())));
            ASSERT_EQ(NativeText::encode(text), bytes) << first << ' ' << second;
            ASSERT_EQ(NativeText::isFaithful(text), QString::fromUtf8(bytes).toUtf8() == bytes)
                << first << ' ' << second;
        }
    }
}

} // namespace
