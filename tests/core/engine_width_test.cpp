#include "counting/engine/DisplayWidth.h"
#include "counting/engine/LongLineScan.h"
#include "counting/engine/TextFileReader.h"
#include "platform/system/LineText.h"
#include "support/ReferenceText.h"
#include "support/ReferenceWidth.h"
#include "support/TempFolder.h"
#include "support/TinyParts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct WidthCase {
    const char* name;
    std::string bytes;
    unsigned tabWidth;
    std::uint32_t columns; // as a person counts them on a terminal, beside the reference
};

void PrintTo(const WidthCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<WidthCase> kWidths = {
    {"Ascii", "int main() { return 0; }", 8, 24},
    {"Empty", "", 8, 0},
    {"TabAtStart", "\tx", 8, 9},
    {"TabsInARow", "\t\t\tx", 4, 13},
    {"TabAfterFullStop", "12345678\tx", 8, 17},
    {"TabWidthOne", "a\tb\t", 1, 4},
    {"TabWidthThirtyTwo", "ab\tc", 32, 33},
    {"Cjk", "// 日本語のコメント", 8, 19},
    {"CjkBeforeTab", "中\tx", 4, 5},
    {"CjkAcrossAStop", "abc中\tx", 4, 9},
    {"HangulSyllables", "한국어", 8, 6},
    {"FullwidthLatin", "ＡＢＣ１２３", 8, 12},
    {"HalfwidthKatakanaStaysNarrow", "ｱｲｳ", 8, 3},
    {"CombiningAccents", "e\xCC\x81te\xCC\x81", 8, 3},
    {"StackedCombiningMarks", "a\xCC\x81\xCC\x82\xCC\x83z", 8, 2},
    {"PrecomposedAccents", "été", 8, 3},
    {"ZwjFamily", "👨\u200D👩\u200D👧", 8, 6},
    {"SkinToneModifier", "👍🏽", 8, 4},
    {"KeycapSequence", "1\uFE0F\u20E3", 8, 1},
    {"ZeroWidthJoinerAlone", "a\u200Db", 8, 2},
    {"ZeroWidthNonJoiner", "a\u200Cb", 8, 2},
    {"ByteOrderMarkAtStart", "\xEF\xBB\xBFtext", 8, 4},
    {"SoftHyphen", "co\u00ADop", 8, 4},
    {"VariationSelectorSupplement", "葛\U000E0100", 8, 2},
    {"SupplementaryIdeograph", "\U00020BB7野家", 8, 6},
    {"FallbackLineOneColumnACharacter", "caf\xE9 \xE0 la cr\xE8me", 8, 15},
    {"FallbackLineWithTab", "\xE9t\xE9\tx", 8, 9},
    {"FallbackLineOfBytesThatLookLikeCjk", "\xE4\xB8\xAD\xE6\x96", 8, 5},
    {"CarriageReturnInsideTheLine", "a\rb", 8, 3},
};

class Width : public ::testing::TestWithParam<WidthCase> {};

TEST_P(Width, CountsTheColumnsTheReferenceCounts) {
    const WidthCase& c = GetParam();
    ASSERT_EQ(ReferenceWidth::columns(c.bytes, c.tabWidth), c.columns) << "the case disagrees with the reference";
    EXPECT_EQ(DisplayWidth::columns(c.bytes, c.tabWidth), c.columns);
    const bool ascii =
        std::all_of(c.bytes.begin(), c.bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    if (ascii) {
        EXPECT_EQ(DisplayWidth::asciiColumns(c.bytes, c.tabWidth), c.columns);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, Width, ::testing::ValuesIn(kWidths),
                         [](const auto& named) { return std::string(named.param.name); });

TEST(Width, TabReachesTheNextStopFromEveryColumn) {
    // Narrow and wide text before the TAB, at each column of two stops, for several widths.
    for (const unsigned tabWidth : {1u, 2u, 3u, 4u, 8u, 32u})
        for (unsigned before = 0; before <= 2 * tabWidth; ++before) {
            const std::string narrow = std::string(before, 'x') + "\ty";
            EXPECT_EQ(DisplayWidth::columns(narrow, tabWidth), ReferenceWidth::columns(narrow, tabWidth))
                << "tab width " << tabWidth << " after " << before << " narrow";
            std::string wide;
            for (unsigned i = 0; i < before; ++i)
                wide += i % 2 ? "全" : "a"; // wide and narrow in turn, so a wide one straddles stops
            wide += "\t\ty";
            EXPECT_EQ(DisplayWidth::columns(wide, tabWidth), ReferenceWidth::columns(wide, tabWidth))
                << "tab width " << tabWidth << " after " << before << " mixed";
        }
}

TEST(Width, CodePointsOfTheReferenceTableAgree) {
    for (const auto& ranges : {ReferenceWidth::noColumn(), ReferenceWidth::twoColumns()})
        for (const ReferenceWidth::Range& range : ranges)
            for (char32_t c = range.first; c <= range.last; ++c)
                EXPECT_EQ(DisplayWidth::of(c), ReferenceWidth::of(c)) << std::hex << "U+" << static_cast<unsigned>(c);
    for (char32_t c = 0x20; c < 0x7F; ++c)
        EXPECT_EQ(DisplayWidth::of(c), 1u);
}

} // namespace

namespace {

// What a scan should find in `bytes`: "number:measure:line" for each line over the limit.
std::vector<std::string> referenceLongLines(const std::string& bytes, const LineMeasure& measure, std::uint32_t limit) {
    std::vector<std::string> expected;
    std::uint32_t number = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t feed = bytes.find('\n', at);
        const std::size_t next = feed == std::string::npos ? bytes.size() : feed + 1;
        std::string line = bytes.substr(at, (feed == std::string::npos ? bytes.size() : feed) - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++number;
        const std::uint64_t length = measure.kind == LineMeasure::Kind::Columns
                                         ? ReferenceWidth::columns(line, measure.tabWidth)
                                         : ReferenceText::lineText(line).size();
        if (length > limit) expected.push_back(std::to_string(number) + ':' + std::to_string(length) + ':' + line);
        at = next;
    }
    return expected;
}

std::vector<std::string> scanned(const FileSystem& files, const QString& path, const LineMeasure& measure,
                                 std::uint32_t limit) {
    LongLineScan scan(measure, limit);
    std::vector<std::string> found;
    streamTextFileLines(files, path, [&](const char* begin, const char* end) {
        scan.range(begin, end, [&](std::string_view line, std::uint64_t lineNumber, std::uint32_t length, bool) {
            found.push_back(std::to_string(lineNumber) + ':' + std::to_string(length) + ':' + std::string(line));
        });
    });
    return found;
}

// The long lines of a file read in parts of every size from one byte up: the same lines, numbers
// and measures as the reference finds in the whole file, wherever the parts cut lines and CR LF.
TEST(LongLineScan, FindsTheLinesOverTheLimitWhereverPartsEnd) {
    TempFolder work;
    const std::string bytes = "short\r\n\tx\n\n日本語日本語日本語\r\n" + std::string(30, 'a') + "\r\nlast line, no end";
    const QString path = work.write(QStringLiteral("lines.txt"), QByteArray::fromStdString(bytes));
    for (const LineMeasure::Kind kind : {LineMeasure::Kind::Characters, LineMeasure::Kind::Columns}) {
        const LineMeasure measure{kind, 8};
        const std::uint32_t limit = 8;
        const std::vector<std::string> expected = referenceLongLines(bytes, measure, limit);
        ASSERT_EQ(expected.size(), kind == LineMeasure::Kind::Columns ? 4u : 3u); // the TAB counts in columns
        for (std::size_t part = 1; part <= bytes.size(); ++part)
            EXPECT_EQ(scanned(TinyParts(part), path, measure, limit), expected) << "parts of " << part;
    }
}

// Lines of every length around the limit, short ones packed many to a 64-byte block among them,
// with TABs alone or in runs, characters of two to four bytes, a byte of another code page, and
// LF or CR LF: a line is passed over on its bytes and TABs only when it cannot be over.
TEST(LongLineScan, PassesOverOnlyTheLinesThatCannotBeOver) {
    TempFolder work;
    const std::vector<std::string> fills = {"a", "\t", "Ж", "日", "😀", "\xE9", "a\t\t\t", "\u0301"};
    std::string bytes;
    for (std::size_t length = 0; length < 140; ++length)
        for (std::size_t fill = 0; fill < fills.size(); ++fill) {
            std::string line;
            while (line.size() < length)
                line += line.size() % 7 == 3 ? fills[(fill + line.size()) % fills.size()] : fills[fill];
            bytes += line + (length % 2 == 0 ? "\r\n" : "\n");
            for (std::size_t shorts = 0; shorts < fill; ++shorts)
                bytes += std::string(shorts, '\t') + "ok\n";
        }
    bytes += std::string(100, 'x'); // no line feed at the end
    const QString path = work.write(QStringLiteral("lines.txt"), QByteArray::fromStdString(bytes));
    const FileSystem whole;
    const TinyParts parts(4093);
    for (const LineMeasure::Kind kind : {LineMeasure::Kind::Characters, LineMeasure::Kind::Columns})
        for (const unsigned tabWidth : {1u, 4u, 8u})
            for (const std::uint32_t limit : {0u, 40u, 62u, 63u, 64u, 65u, 100u, 127u}) {
                const LineMeasure measure{kind, tabWidth};
                const std::vector<std::string> expected = referenceLongLines(bytes, measure, limit);
                ASSERT_FALSE(expected.empty());
                EXPECT_EQ(scanned(whole, path, measure, limit), expected)
                    << "limit " << limit << ", tab width " << tabWidth;
                EXPECT_EQ(scanned(parts, path, measure, limit), expected)
                    << "in parts, limit " << limit << ", tab width " << tabWidth;
            }
}

} // namespace
