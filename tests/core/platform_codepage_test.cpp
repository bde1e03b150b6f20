/*
 * Tests CodePage, a single-byte mapping between bytes and UTF-16 characters. All 256 bytes decode
 * to one character each and encode back again. A set of chosen bytes map to fixed code points in
 * both directions. Characters outside the page encode as '?'. foldTable lowercases the page's
 * letters and leaves other bytes alone.
 */
#include "platform/system/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, EveryByteDecodesToOneCharacterAndBack) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    const QString text = CodePage::decode(bytes);
    // One character per byte, so the byte-for-byte round trip below shows that no two bytes decode
    // to the same character.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(CodePage::encode(text), QByteArray(bytes.data(), 256));
}

TEST(CodePage, KnownMappings) {
    struct Case {
        unsigned char byte;
        char16_t ch;
    };
    for (const Case& c :
         {Case{0x80, 0x20AC}, Case{0x81, 0x0081}, Case{0x8D, 0x008D}, Case{0x8F, 0x008F}, Case{0x90, 0x0090},
          Case{0x9D, 0x009D}, Case{0x9F, 0x0178}, Case{0xE9, 0x00E9}, Case{0x09, 0x0009}}) {
        EXPECT_EQ(CodePage::toUnicode(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(CodePage::fromUnicode(c.ch), c.byte) << int(c.byte);
    }
}

TEST(CodePage, CharactersOutsideThePageBecomeQuestionMarks) {
    // Each unmapped character becomes exactly one '?', so the length is kept: four characters in,
    // four bytes out.
    EXPECT_EQ(CodePage::encode(QStringLiteral(u"a\u0416\u4E2Db")), QByteArray("a??b"));
}

TEST(CodePage, CaseFoldingCoversTheAccentedLettersOfThePage) {
    const auto& fold = CodePage::foldTable();
    struct Case {
        unsigned char upper, lower;
    };
    for (const Case& c : {Case{'A', 'a'}, Case{'Z', 'z'}, Case{0xC9, 0xE9}, Case{0xC0, 0xE0}, Case{0xDE, 0xFE},
                          Case{0x8A, 0x9A}, Case{0x8C, 0x9C}, Case{0x8E, 0x9E}, Case{0x9F, 0xFF}}) {
        EXPECT_EQ(fold[c.upper], c.lower) << int(c.upper);
        // Folding an already lowercase letter leaves it unchanged.
        EXPECT_EQ(fold[c.lower], c.lower) << int(c.lower);
    }
    // Not letters: the multiplication sign and sharp s stay as they are.
    EXPECT_EQ(fold[0xD7], 0xD7);
    EXPECT_EQ(fold[0xDF], 0xDF);
    EXPECT_EQ(fold['@'], '@');
}

} // namespace
