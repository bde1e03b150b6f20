/*
 * Checks LineFilter and NeedleSearch against a reference written apart from them. expectedRows
 * splits bytes at LF, drops a CR before the LF, skips empty lines and keeps lines by
 * ReferenceText::contains. filtered runs the real LineFilter over the same bytes into a
 * ResultTable through a RowAppender. Parameterised cases and a random test compare the two for
 * each keep mode and case setting. The NeedleSearch tests check its switch to a linear search and
 * compare its hits with std::string::find over byte-wise folded text.
 */
#include "counting/engine/LineFilter.h"
#include "counting/engine/NeedleSearch.h"
#include "counting/engine/RowAppender.h"
#include "counting/engine/TextFileLines.h"
#include "support/ReferenceText.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Written afresh, independent of the program's scanning: split, decode, fold, find.
unsigned char fold(unsigned char c) {
    // A-Z and 0xC0..0xDE (except 0xD7) move up by 0x20, so 'A' (0x41) becomes 0x61 and 0xC9
    // becomes 0xE9. 0x8A, 0x8C and 0x8E move up by 0x10, 0x9F becomes 0xFF, and every other byte
    // is unchanged.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 0x10);
    return c == 0x9F ? 0xFF : c;
}

// Both haystack and needle of the plain reference search are folded this way, so bytes of
// multi-byte sequences change consistently on both sides.
std::string folded(std::string text) {
    for (char& c : text)
        c = static_cast<char>(fold(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> expectedRows(const std::string& bytes, LineFilter::Keep keep, const std::string& text,
                                      bool matchCase) {
    std::vector<std::string> rows;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Only LF ends a line here. "ab\r\nab\rc\nab" gives "ab", "ab\rc" and "ab": a lone CR
        // stays inside its line.
        std::size_t feed = bytes.find('\n', at);
        const bool terminated = feed != std::string::npos;
        std::string line = bytes.substr(at, (terminated ? feed : bytes.size()) - at);
        // The CR is dropped only before an LF, so a last line "x\r" without a feed keeps its CR.
        if (terminated && !line.empty() && line.back() == '\r') line.pop_back();
        at = terminated ? feed + 1 : bytes.size();
        // Empty lines never become rows in any keep mode, so "a\n\nb\n" under Keep::All gives two
        // rows, and the real filter must skip them as well.
        if (line.empty()) continue;
        const bool has = ReferenceText::contains(line, text, matchCase);
        // Keep::None matches no branch here and keeps nothing, as FilterNone checks.
        if (keep == LineFilter::Keep::All || (keep == LineFilter::Keep::Containing && has) ||
            (keep == LineFilter::Keep::NotContaining && !has))
            rows.push_back(line);
    }
    return rows;
}

std::vector<std::string> filtered(const std::string& bytes, LineFilter::Keep keep, const std::string& text,
                                  bool matchCase) {
    ResultTable table;
    RowAppender rows(table);
    // The appender gets the same byte range that run scans, before the run.
    rows.beginRange(bytes.data(), bytes.data() + bytes.size());
    // The dereference assumes the text is valid UTF-8; the random test checks this before calling.
    const std::u16string typed = *ReferenceText::fromUtf8(text); // a mark at the start stays
    LineFilter(keep, QString(reinterpret_cast<const QChar*>(typed.data()), static_cast<qsizetype>(typed.size())),
               matchCase)
        .run(bytes.data(), bytes.data() + bytes.size(), rows);
    std::vector<std::string> lines;
    // Rows are read back in table order, so order must match the reference too.
    for (std::size_t i = 0; i < table.size(); ++i)
        lines.emplace_back(table.line(i));
    return lines;
}

struct FilterBytesCase {
    const char* name;
    std::string bytes;
    std::string text;
};

// Failure messages name the case instead of printing its bytes.
void PrintTo(const FilterBytesCase& c, std::ostream* out) {
    *out << c.name;
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Each name becomes a test name through the INSTANTIATE lambda and must be a valid identifier. In
// RepetitiveTextAndText, no 39-byte line holds the 40-'a' text; only the 41-'a' line does, and the
// 40-'A' line matches too when case is ignored.
const std::vector<FilterBytesCase> kCases = {
    {"MatchInTheLastBytes", "abc\r\nxyz", "yz"},
    {"MatchAtTheVeryStart", "yzab\nq", "yz"},
    {"TextEndingInCrDoesNotMatchTheTerminator", "ab\r\nab\rc\nab", "b\r"},
    {"TextWithALineFeedMatchesNoLine", "a\nb\n", "a\nb"},
    {"OneByteText", "x\n\nyXy\n\xC9\n", "x"},
    // Lines of Windows-1252 (not UTF-8) and the text as typed.
    {"AccentsAndCarons", "\xC9t\xE9\n\x8A\x9A\n\x9F\xFF\n\xD7\xF7\n", "éT"},
    {"YDiaeresisPair", "\x9F\n\xFFz\nY\n", "ÿ"},
    {"TimesAndDivideDoNotFold", "\xD7\n\xF7\n", "÷"},
    {"MicroSignFoldsToMu", "\xB5m\nmu\n", "μM"},
    // UTF-8 lines, and a damaged one beside them, which stays Windows-1252.
    {"AccentedLatin", "Café au lait\nCAFÉ\ncafe\ncaf\xE9 cr\xE8me\n", "é"},
    {"Cyrillic", "Журнал событий\nжурнал\nЖУРНАЛ\nzhurnal\n", "журнал"},
    {"GreekFinalSigma", "ΟΔΟΣ\nοδος\nοδοσ\n", "οδος"},
    {"KelvinSignAndLongS", "2 K\nk\nſun\nSUN\n", "k"},
    {"LongSFindsS", "ſun\nSUN\nrun\n", "sun"},
    {"Cjk", "日本語のテキスト\nテキスト\n日本\n", "テキスト"},
    {"EmojiOutsideTheBasicPlane", "a 😀 b\n😀\n🙂\n", "😀"},
    {"DeseretCapitalAndSmall", "𐐀\n𐐨\nx\n", "𐐨"},
    {"TypedCharacterAFallbackLineCannotHold", "a?b\nж\n\xE9\xFF\n", "ж"},
    {"Utf8MarkIsACharacter", "\xEF\xBB\xBFtext\ntext\n", "\xEF\xBB\xBFt"},
    {"NulBytes", std::string("a\0b\nab\n", 7), std::string("\0b", 2)},
    {"LongLinesOverTheScanWidth",
     repeated("0123456789abcdef", 40) + "NEEDLE" + repeated("z", 100) + "\n" + repeated("q", 700) + "\r\n", "needle"},
    // Every place is a candidate that fails late: the search must turn linear and stay right.
    {"RepetitiveTextAndText",
     repeated(repeated("a", 39) + "\n", 40000) + repeated("a", 41) + "\r\n" +
         repeated(repeated("A", 39) + "\n", 40000) + repeated("A", 40) + "\n",
     repeated("a", 40)},
};

class FilterBytes : public ::testing::TestWithParam<FilterBytesCase> {};

TEST_P(FilterBytes, EveryKeepAndCaseModeMatchesTheReference) {
    const FilterBytesCase& c = GetParam();
    // Three keep modes times two case settings make six comparisons per case. EXPECT reports all
    // of them rather than stopping at the first.
    for (LineFilter::Keep keep : {LineFilter::Keep::All, LineFilter::Keep::Containing, LineFilter::Keep::NotContaining})
        for (bool matchCase : {false, true})
            EXPECT_EQ(filtered(c.bytes, keep, c.text, matchCase), expectedRows(c.bytes, keep, c.text, matchCase))
                << "keep " << static_cast<int>(keep) << (matchCase ? " matching case" : " ignoring case");
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterBytes, ::testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Typed texts of characters that fold across byte lengths (the Kelvin sign, the long s, final
// sigma, Deseret beyond the basic plane) and lines that hold them whole, in part, or damaged: the
// text's characters are looked for wherever they stand in a line.
TEST(FilterRandom, TypedTextsAgreeWithTheReferenceWhereverTheyFall) {
    // Stray single bytes among the pieces break UTF-8 in some lines, and "\r" lands both mid-line
    // and right before an LF.
    const std::vector<std::string> pieces = {"k",  "K",  "\u212A", "s",    "S",  "ſ", "Σ",        "σ",           "ς",
                                             "Ж",  "ж",  "é",      "É",    "𐐀",  "𐐨", "😀",        "a",           " ",
                                             "ab", "日", "\xE9",   "\x80", "\r", "x", "\xF0\x9F", "\xEF\xBB\xBF"};
    // A fixed seed makes every failing round repeat.
    std::mt19937 random(24);
    const auto piecesOf = [&](std::size_t most) {
        std::string text;
        // count lies in 0..most-1, so piecesOf(4) yields up to three pieces, possibly none.
        const std::size_t count = random() % most;
        for (std::size_t i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        for (int line = 0; line < 30; ++line)
            bytes += piecesOf(12) + (random() % 2 ? "\n" : "\r\n");
        // Texts of whole characters only, as typed.
        std::string text = piecesOf(4);
        // The typed text never holds a CR.
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r'; }), text.end());
        // Texts made invalid by the stray-byte pieces are skipped, since filtered dereferences
        // fromUtf8.
        if (!ReferenceText::fromUtf8(text)) continue;
        for (bool matchCase : {false, true})
            for (LineFilter::Keep keep : {LineFilter::Keep::Containing, LineFilter::Keep::NotContaining})
                ASSERT_EQ(filtered(bytes, keep, text, matchCase), expectedRows(bytes, keep, text, matchCase))
                    << "text " << text << (matchCase ? " matching case" : " ignoring case");
    }
}

TEST(FilterNone, NoOptionKeepsNothing) {
    EXPECT_TRUE(filtered("a\nb\n", LineFilter::Keep::None, "", false).empty());
}

TEST(NeedleSearchFallback, RepetitiveTextTurnsLinearAndFindsEveryMatch) {
    for (bool matchCase : {false, true}) {
        // The bytes are 50,000 blocks of 39 'a' and a 'b', then 40 'a' and a 'b': 2,000,041 bytes.
        // The only match starts at 2,000,000, and every earlier start fails only at a 'b', which
        // drives the search linear.
        const std::string bytes = repeated(repeated("a", 39) + "b", 50000) + repeated("a", 40) + "b";
        const QByteArray needle(40, 'a');
        NeedleSearch search(bytes.data(), bytes.data() + bytes.size(), needle, matchCase);
        const char* hit = search.find(bytes.data());
        EXPECT_TRUE(search.linear());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(static_cast<std::size_t>(hit - bytes.data()), bytes.size() - 41);
    }
}

// Texts whose least common letters stand first, last, in the middle or nowhere in particular, in
// random bytes of few kinds, so that matches and near misses fall everywhere, the last bytes too.
TEST(NeedleSearchFallback, RandomTextAgreesWithAPlainSearchFromEveryStart) {
    struct Case {
        const char* alphabet;
        std::string text;
    };
    // Small alphabets make the text's letters recur constantly, so near misses are everywhere.
    const Case cases[] = {
        {"aAbB\xE9\xC9", "ab\xE9"}, {"etxETX \n", "text"}, {"etxETX \n", "x"}, {"etxETX \n", "ee"},
        {"etxETX \n", "tex"},       {"etxETX \n", "e x"},  {"qeEQ", "eqe"},    {"aaaaz", "za"},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        std::string bytes;
        const std::size_t kinds = std::strlen(c.alphabet);
        for (int i = 0; i < 3000; ++i)
            bytes += c.alphabet[random() % kinds];
        // The appended text guarantees a match ending on the last byte.
        bytes += c.text; // a match ending the bytes
        for (bool matchCase : {false, true}) {
            // Ignoring case, the reference folds both sides and searches plainly; matching case,
            // it searches the bytes as they are.
            const std::string haystack = matchCase ? bytes : folded(bytes);
            const std::string needle = matchCase ? c.text : folded(c.text);
            NeedleSearch search(bytes.data(), bytes.data() + bytes.size(),
                                QByteArray(c.text.data(), static_cast<qsizetype>(c.text.size())), matchCase);
            // Every seventh start is tried, so starts fall before, inside and after matches.
            for (std::size_t from = 0; from < bytes.size(); from += 7) {
                const std::size_t expected = haystack.find(needle, from);
                const char* hit = search.find(bytes.data() + from);
                // A null hit must line up with npos from the reference.
                EXPECT_EQ(hit ? static_cast<std::size_t>(hit - bytes.data()) : std::string::npos, expected)
                    << c.text << " from " << from << (matchCase ? " matching case" : "");
            }
        }
    }
}

} // namespace
