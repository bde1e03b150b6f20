/*
 * Compares the text handling against the independent code in ReferenceText. It covers how LineText
 * measures and decodes single lines, fixed and random, and how both Utf8Units counters handle
 * faults at every offset. It also checks each code point of the basic plane against Qt's and ICU's
 * case folding. Last, it checks the rows that ResultStore keeps from whole files in UTF-8,
 * Windows-1252, damaged UTF-8 and UTF-16. Each file is read through several FileSystem variants,
 * some of which hand over tiny parts, and under two filters, and the bytes written by SavedRow
 * must match the expected text.
 */
#include "counting/engine/LineFilter.h"
#include "counting/engine/ResultStore.h"
#include "counting/engine/SavedRow.h"
#include "platform/system/CaseFolding.h"
#include "platform/system/LineText.h"
#include "platform/system/Utf8Units.h"
#include "support/LargeFileReads.h"
#include "support/ReferenceText.h"
#include "support/TempFolder.h"
#include "support/TinyParts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unicode/uchar.h>
#include <vector>

namespace {

// Copies the QString's UTF-16 code units into a std::u16string so they compare directly with the
// reference. A surrogate pair counts as two units.
std::u16string utf16Of(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

struct LineCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

// These cover valid UTF-8 of one to four bytes a character, a byte order mark, and each kind of
// broken sequence. They also cover Windows-1252 text and a NUL byte. A literal is split where a
// hex escape is followed by a hex digit such as "c", "d", "f" or "b", because otherwise the escape
// would absorb those digits.
const std::vector<LineCase> kLines = {
    {"Ascii", "plain text, 42"},
    {"TwoByte", "café au lait"},
    {"ThreeByte", "日本語のテキスト"},
    {"FourByteCountsTwo", "a 😀 b"},
    {"Cyrillic", "Журнал"},
    {"Utf8MarkIsACharacter", "\xEF\xBB\xBFtext"},
    {"LoneContinuation", "ab\x80"
                         "cd"},
    {"TruncatedAtTheEnd", "caf\xC3"},
    {"TruncatedThreeByte", "\xE6\x97"},
    {"TruncatedInTheMiddle", "\xE6\x97x"},
    {"OverlongSlash", "\xC0\xAF"},
    {"OverlongThreeByte", "\xE0\x80\xAF"},
    {"OverlongFourByte", "\xF0\x80\x80\xAF"},
    {"EncodedSurrogate", "\xED\xA0\x80"},
    {"PastTheLastCodePoint", "\xF4\x90\x80\x80"},
    {"ByteF5", "x\xF5y"},
    {"ByteFF", "\xFF\xFE"},
    {"Windows1252", "na\xEFve r\xE9sum\xE9 \x80 \x81"},
    {"Utf8WithOneStrayByte", "café \xE9"},
    {"Nul", std::string("a\0b", 3)},
};

class LineTexts : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTexts, AgreeWithAnIndependentDecoder) {
    const std::string& bytes = GetParam().bytes;
    const std::u16string expected = ReferenceText::lineText(bytes);
    // A line counts as UTF-8 exactly when the strict reference decoder accepts it.
    EXPECT_EQ(LineText::isUtf8(bytes), ReferenceText::fromUtf8(bytes).has_value());
    EXPECT_EQ(LineText::length(bytes), expected.size());
    // The same, told any number of the ASCII bytes it starts with.
    const std::size_t ascii = static_cast<std::size_t>(
        std::find_if(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; }) - bytes.begin());
    // A hint of known ASCII bytes at the start must not change the count, whether it is zero,
    // partial or complete.
    for (std::size_t known = 0; known <= ascii; ++known)
        EXPECT_EQ(LineText::length(bytes, known), expected.size()) << known << " ASCII bytes known";
    EXPECT_EQ(utf16Of(LineText::decode(bytes)), expected);
    // The second argument tells decodeCounted whether the unit count equals the byte count. For "a
    // 😀 b" that is 5 against 7, so it is false.
    EXPECT_EQ(utf16Of(LineText::decodeCounted(bytes, LineText::length(bytes) == bytes.size(), true)), expected);
}

INSTANTIATE_TEST_SUITE_P(Bytes, LineTexts, ::testing::ValuesIn(kLines),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Bytes drawn from pieces of UTF-8 and bytes that break it, so that valid and invalid lines of every
// kind turn up.
TEST(LineTextRandom, AgreesWithAnIndependentDecoder) {
    // Pieces include lone continuation bytes, lead bytes cut short, the surrogate lead ED, F4 that
    // can join 90 past the last code point, the overlong lead C0, FF and a byte order mark.
    const std::vector<std::string> pieces = {"a",    "é",    "Ж",        "日",       "😀",           "\x80",
                                             "\xBF", "\xC3", "\xE6\x97", "\xF0\x9F", "\xED",        "\xA0",
                                             "\xF4", "\x90", "\xC0",     "\xFF",     "\xEF\xBB\xBF"};
    std::mt19937 random(20);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes;
        // Up to five pieces, so the empty line is drawn too.
        const int count = static_cast<int>(random() % 6);
        for (int k = 0; k < count; ++k)
            bytes += pieces[random() % pieces.size()];
        const std::u16string expected = ReferenceText::lineText(bytes);
        // ASSERT stops at the first disagreement and prints the bytes, instead of reporting
        // thousands of failures.
        ASSERT_EQ(LineText::length(bytes), expected.size()) << bytes;
        ASSERT_EQ(utf16Of(LineText::decode(bytes)), expected) << bytes;
    }
}

// Lines long enough to span several 16-byte blocks, a sequence or a fault on every block edge.
TEST(Utf8UnitsRandom, CountAsTheReferenceWhereverASequenceOrAFaultFalls) {
    // The first five pieces are whole characters. The rest each break UTF-8.
    const std::vector<std::string> pieces = {"a",
                                             "é",
                                             "Ж",
                                             "日",
                                             "😀",
                                             "\x80",
                                             "\xC3",
                                             "\xE6\x97",
                                             "\xF0\x9F\x98",
                                             "\xED\xA0\x80",
                                             "\xF4\x90\x80\x80",
                                             "\xE0\x80\xAF",
                                             "\xFF"};
    const auto expectAgreement = [](const std::string& bytes) {
        const std::optional<std::u16string> reference = ReferenceText::fromUtf8(bytes);
        // kNotUtf8 is what both counters must return for any input the strict reference rejects.
        const std::size_t expected = reference ? reference->size() : Utf8Units::kNotUtf8;
        ASSERT_EQ(Utf8Units::ofScalar(bytes), expected) << bytes;
        ASSERT_EQ(Utf8Units::of(bytes), expected) << bytes;
    };
    std::mt19937 random(21);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes;
        const std::size_t size = random() % 200;
        // Mostly valid text, so that the rare fault is the one thing that decides.
        while (bytes.size() < size)
            bytes += pieces[random() % 100 < 97 ? random() % 5 : random() % pieces.size()];
        expectAgreement(bytes);
    }
    // Over 64 bytes of ASCII, CJK, é, emoji and Cyrillic, so faults land inside and between blocks
    // of several sizes.
    const std::string valid = "abcdefghijklmn日本語のテキストé😀xyz, and on past sixty-four bytes: Журнал событий";
    // A fault is inserted at every offset, the end included, and often lands inside a multibyte
    // character. That is why even the valid "😀" breaks the text there.
    for (std::size_t at = 0; at <= valid.size(); ++at)
        for (const char* fault : {"\x80", "\xC3", "\xE6\x97", "\xF0\x9F\x98", "\xF5", "\xED\xA0\x80", "😀"}) {
            std::string bytes = valid;
            bytes.insert(at, fault);
            expectAgreement(bytes);
        }
}

TEST(CaseFoldingTable, EveryCharacterOfTheBasicPlaneFoldsAsQtAndIcuFoldIt) {
    int differences = 0;
    // The loop covers all 65,536 units, surrogates included, and Qt's fold must match for every
    // one.
    for (char32_t ch = 0; ch < 0x10000; ++ch) {
        const char16_t folded = CaseFolding::fold(static_cast<char16_t>(ch));
        EXPECT_EQ(folded, QChar::toCaseFolded(ch)) << std::hex << static_cast<unsigned>(ch);
        // ICU may know characters newer than Qt's data; only those may differ.
        if (static_cast<char32_t>(u_foldCase(static_cast<UChar32>(ch), U_FOLD_CASE_DEFAULT)) != folded &&
            QChar::unicodeVersion(ch) != QChar::Unicode_Unassigned)
            ++differences;
    }
    EXPECT_EQ(differences, 0);
}

// A file of lines, read the two ways a count reads (whole, and through a small buffer when a filter
// keeps few lines) in parts that cut characters apart.
struct FileCase {
    const char* name;
    std::string bytes;
    // The lines as UTF-8, for a file that is not read as its own bytes; otherwise its own lines.
    std::vector<std::string> utf8Lines;
};

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

// The output begins with a byte order mark, FF FE for little-endian or FE FF for big-endian,
// followed by each unit's two bytes in that order. For example, Ж (U+0416) becomes 16 04 in
// little-endian.
std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// A CR is dropped only when an LF follows it, so "ab\nЖ\r" gives "ab" and "Ж\r". A final LF adds
// no empty line. Empty lines in the middle are kept here and removed by the caller.
std::vector<std::string> referenceLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t feed = bytes.find('\n', at);
        std::string line = bytes.substr(at, (feed == std::string::npos ? bytes.size() : feed) - at);
        if (feed != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = feed == std::string::npos ? bytes.size() : feed + 1;
    }
    return lines;
}

// Lines whose first byte past ASCII (of UTF-8, of another code page, or UTF-8 that breaks later)
// falls on every place around the edges of the 64-byte blocks the line split reads, after lines of
// plain ASCII or of other bytes, ended by LF or CR LF.
std::string firstHighBytesEverywhere() {
    const std::vector<std::string> pieces = {"é", "日本", "😀", "\xE9", "\x80", "é and then \xE9", "\xC3"};
    std::string bytes;
    // With 0 to 139 a's before it, the first high byte lands on every offset around the edges at
    // 64 and 128.
    for (std::size_t before = 0; before < 140; ++before) {
        bytes += std::string(before, 'a') + pieces[before % pieces.size()] + "z";
        bytes += before % 3 == 0 ? "\r\n" : "\n";
        // On every fifth line, a padding line of up to 69 bytes shifts where later lines start
        // against the blocks.
        if (before % 5 == 0) bytes += std::string(before % 70, 'p') + "\n";
    }
    return bytes;
}

// The text holds CR LF, LF, an empty line and a surrogate pair. The expected UTF-8 lines leave out
// the empty line.
const std::u16string kUtf16Text = u"hi\r\nJournal Журнал\n\nemoji 😀 two\r\nend";
const std::vector<std::string> kUtf16Lines = {"hi", "Journal Журнал", "emoji 😀 two", "end"};

// For the UTF-16 case with a lone D800 and a stray odd byte "x", each line holds EF BF BD, which
// is U+FFFD in UTF-8, where the broken unit was.
const std::vector<FileCase> kFiles = {
    {"Utf8",
     "French: naïve résumé\r\nJapanese: 日本語のテキスト\nRussian: Журнал\r\nemoji 😀🙂\n",
     {}},
    {"Windows1252", "na\xEFve\r\nr\xE9sum\xE9\r\n\x80uro\n", {}},
    {"DamagedLineAmongGoodOnes", "café\ncaf\xE9\nЖурнал\n", {}},
    {"Utf8Mark",
     "\xEF\xBB\xBF"
     "first\nsecond é\n",
     {}},
    {"WideLastLineWithoutTerminator", "ab\nJournal Журнал", {}},
    {"WideLastLineEndingInCr", "ab\nЖ\r", {}},
    {"WideLineWithALoneCr", "Ж\rЖ\r\r\nx\n", {}},
    {"FirstHighByteOnEveryBlockEdge", firstHighBytesEverywhere(), {}},
    {"Utf16LittleEndian", utf16(kUtf16Text, false), kUtf16Lines},
    {"Utf16BigEndian", utf16(kUtf16Text, true), kUtf16Lines},
    {"Utf16LoneSurrogateAndOddByte",
     utf16(u"a\xD800"
           u"b\n",
           false) +
         "x",
     {"a\xEF\xBF\xBD"
      "b",
      "\xEF\xBF\xBD"}},
};

class TextFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(TextFiles, RowsHoldTheLinesCountedInCharactersAndSaveTheirBytes) {
    const FileCase& c = GetParam();
    TempFolder work;
    const QString path = work.write(QStringLiteral("text.txt"), QByteArray(c.bytes.data(), qsizetype(c.bytes.size())));
    // Files given `utf8Lines` are compared with those lines. Every other file is compared with its
    // own bytes split into lines.
    std::vector<std::string> expected = c.utf8Lines.empty() ? referenceLines(c.bytes) : c.utf8Lines;
    // Empty lines are removed because the store is expected to keep no row for them.
    std::erase(expected, std::string());
    std::string saved;
    for (const std::string& line : expected)
        saved += std::to_string(ReferenceText::lineText(line).size()) + '\t' + line + "\r\n";

    // TinyParts hands over parts of 1, 2, 3 and 5 bytes, so characters and CR LF pairs are cut
    // apart. LargeFileReads runs with 1, 3 and 7, and plain FileSystem serves as the baseline.
    std::vector<std::unique_ptr<FileSystem>> ways;
    for (std::size_t part : {1u, 2u, 3u, 5u})
        ways.push_back(std::make_unique<TinyParts>(part));
    for (std::size_t part : {1u, 3u, 7u})
        ways.push_back(std::make_unique<LargeFileReads>(part));
    ways.push_back(std::make_unique<FileSystem>());
    // Everything, read whole; and lines without a letter no file has, read through a small buffer.
    const LineFilter whole(LineFilter::Keep::All, {}, false);
    // No file holds "фф", so this filter keeps the same rows as `whole` while taking its other
    // reading path.
    const LineFilter streamed(LineFilter::Keep::NotContaining, QStringLiteral("\u0444\u0444"), false);
    for (const auto& files : ways)
        for (const LineFilter* filter : {&whole, &streamed}) {
            ResultStore store;
            // addFile must report nothing for any of these files.
            ASSERT_FALSE(store.addFile(*files, path, 1, *filter));
            std::string got;
            std::vector<std::string> gotLines;
            for (std::size_t row = 0; row < store.size(); ++row) {
                gotLines.emplace_back(store.line(row));
                SavedRow::write(store.line(row), store.count(row),
                                [&](const char* b, std::size_t n) { got.append(b, n); });
                // The row's `wide` flag, passed negated to decodeCounted, must still give the
                // reference text.
                EXPECT_EQ(utf16Of(LineText::decodeCounted(store.line(row), !store.wide(row), true)),
                          ReferenceText::lineText(store.line(row)));
            }
            EXPECT_EQ(gotLines, expected) << (filter == &whole ? "whole" : "streamed");
            // The label says which filter failed, because the two must give identical output.
            EXPECT_EQ(got, saved) << (filter == &whole ? "whole" : "streamed");
        }
}

INSTANTIATE_TEST_SUITE_P(Files, TextFiles, ::testing::ValuesIn(kFiles),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
