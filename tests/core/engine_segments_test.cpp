#include "counting/engine/LineFilter.h"
#include "counting/engine/ResultStore.h"
#include "counting/engine/ResultTable.h"
#include "counting/engine/RowAppender.h"
#include "counting/engine/TextFileLines.h"
#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "support/FailingRead.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct Line {
    std::string text;
    std::uint32_t number = 0;
    bool operator==(const Line&) const = default;
};

// The non-empty lines of `bytes` with their numbers, split afresh: a line ends at LF, a CR before it
// is no part of it.
std::vector<Line> referenceLines(const std::string& bytes) {
    std::vector<Line> lines;
    std::uint32_t number = 1;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t feed = bytes.find('\n', at);
        const std::size_t stop = feed == std::string::npos ? bytes.size() : feed;
        std::string line = bytes.substr(at, stop - at);
        if (feed != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back({line, number});
        ++number;
        at = stop + 1;
    }
    return lines;
}

std::vector<Line> keeping(const std::vector<Line>& lines, const std::string& text, bool containing) {
    std::vector<Line> kept;
    for (const Line& line : lines)
        if ((line.text.find(text) != std::string::npos) == containing) kept.push_back(line);
    return kept;
}

// Lines of `shortest` to `longest` letters (some of them none), CR LF or LF, until `size` bytes.
std::string madeLines(unsigned seed, std::size_t size, std::size_t shortest, std::size_t longest) {
    std::mt19937 random(seed);
    const std::string letters = "abcxyz ";
    std::string bytes;
    while (bytes.size() < size) {
        const std::size_t length = random() % 9 == 0 ? 0 : shortest + random() % (longest - shortest + 1);
        for (std::size_t i = 0; i < length; ++i)
            bytes += letters[random() % letters.size()];
        bytes += random() % 2 == 0 ? "\r\n" : "\n";
    }
    return bytes;
}

// Every row of the table, read each way it can be: looked up alone, and walked forwards and
// backwards carrying the segment of the row before.
void expectTableRows(const ResultTable& table, const std::vector<Line>& expected) {
    ASSERT_EQ(table.size(), expected.size());
    std::size_t forwards = 0;
    std::size_t backwards = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t back = table.size() - 1 - i;
        ASSERT_EQ(table.line(i), expected[i].text) << "row " << i;
        ASSERT_EQ(table.lineNumbers[i], expected[i].number) << "row " << i;
        ASSERT_EQ(table.line(i, forwards), expected[i].text) << "row " << i;
        ASSERT_EQ(table.line(back, backwards), expected[back].text) << "row " << back;
    }
}

// Ranges of whole lines of about `rangeBytes` each, as a reader hands them on.
std::vector<std::pair<std::size_t, std::size_t>> rangesOf(const std::string& bytes, std::size_t rangeBytes) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        const std::size_t feed = bytes.find('\n', std::min(bytes.size() - 1, begin + rangeBytes - 1));
        const std::size_t end = feed == std::string::npos ? bytes.size() : feed + 1;
        ranges.emplace_back(begin, end);
        begin = end;
    }
    return ranges;
}

struct ReachCase {
    const char* name;
    std::uint64_t reach;
    std::size_t rangeBytes;
    bool copying;
    LineFilter::Keep keep;
    std::size_t fewestSegments;
    std::size_t mostSegments;
};

void PrintTo(const ReachCase& c, std::ostream* out) {
    *out << c.name;
}

class SegmentReach : public testing::TestWithParam<ReachCase> {};

// Rows keep their bytes whatever the segments they fall in: many a range, a range of many, one for
// a whole buffer, copies in blocks of a megabyte with lines that do not fit the block's end.
TEST_P(SegmentReach, RowsReadBackWholeWhereverTheirSegmentsStart) {
    const ReachCase& c = GetParam();
    const std::string bytes = madeLines(11, 2600000, 1, 300);
    const bool containing = c.keep != LineFilter::Keep::NotContaining;
    const std::vector<Line> expected =
        c.keep == LineFilter::Keep::All ? referenceLines(bytes) : keeping(referenceLines(bytes), "a", containing);
    ResultTable table;
    {
        RowAppender rows(table, c.copying, c.reach);
        const LineFilter filter(c.keep, QByteArrayLiteral("a"), true);
        // Copied rows must not read the range's buffer, which is written over for the next range.
        std::string reused;
        for (const auto& [begin, end] : rangesOf(bytes, c.rangeBytes)) {
            const char* from = bytes.data() + begin;
            if (c.copying) {
                reused.assign(bytes, begin, end - begin);
                from = reused.data();
            }
            const char* to = from + (end - begin);
            rows.beginRange(from, to);
            filter.run(from, to, rows);
            rows.endRange(to);
            if (c.copying) reused.assign(reused.size(), '#');
        }
    }
    expectTableRows(table, expected);
    ASSERT_GE(table.segments.size(), c.fewestSegments);
    ASSERT_LE(table.segments.size(), c.mostSegments);
    EXPECT_EQ(table.segments[0].firstRow, 0u);
    for (std::size_t s = 1; s < table.segments.size(); ++s)
        EXPECT_LE(table.segments[s - 1].firstRow, table.segments[s].firstRow) << "segment " << s;
    for (std::size_t i = 0; i < table.size(); ++i)
        ASSERT_LT(table.offsets[i], c.reach) << "row " << i;
}

using Keep = LineFilter::Keep;
constexpr std::uint64_t kFull = ResultTable::kSegmentReach;
constexpr std::size_t kMany = 1 << 30;

INSTANTIATE_TEST_SUITE_P(
    Segments, SegmentReach,
    testing::Values(ReachCase{"OneBufferOneSegment", kFull, 65536, false, Keep::All, 1, 1},
                    ReachCase{"RangesWithinTheReachShareSegments", 200000, 50000, false, Keep::All, 13, 60},
                    ReachCase{"RangesPastTheReachGoALineAtATime", 256, 4096, false, Keep::All, 5000, kMany},
                    ReachCase{"EveryRowItsOwnSegment", 1, 4096, false, Keep::NotContaining, 1000, kMany},
                    ReachCase{"CopiesInBlocksOfAMegabyte", kFull, 65536, true, Keep::Containing, 2, 3},
                    ReachCase{"CopiesWithinBlocksPastTheReach", 1000, 65536, true, Keep::Containing, 1000, kMany}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Where segments start at the edge of the reach: a row starting reach - 1 bytes past the base
// stays, one starting reach bytes past it starts the next; a range starts one when its end would not
// fit, and goes a line at a time when it is longer than the reach.
struct EdgeCase {
    std::uint64_t reach;
    std::size_t rangeBytes;
    bool lineByLine;
    std::vector<std::size_t> firstRows;
    std::string bytes = "a\na\na\na\na\na\na\na\n"; // rows 2 bytes apart
};

TEST(SegmentEdge, ARowThatWouldStartAtTheReachStartsTheNextSegment) {
    const std::vector<EdgeCase> cases = {
        {kFull, 2, true, {0}},
        {kFull, 16, false, {0}},
        {1, 2, true, {0, 1, 2, 3, 4, 5, 6, 7}},
        {4, 2, true, {0, 2, 4, 6}},
        {5, 2, true, {0, 3, 6}},
        {7, 2, true, {0, 4}},
        {8, 4, false, {0, 4}},
        {7, 4, false, {0, 2, 4, 6}},
        {3, 4, false, {0, 2, 4, 6}},
        {16, 16, false, {0}},
        {15, 16, false, {0}},
        {14, 16, false, {0, 7}},
        // The last line, one byte without a line feed, starts at the range's last byte.
        {3, 3, false, {0}, "a\na"},
        {2, 3, false, {0, 1}, "a\na"},
    };
    for (const EdgeCase& c : cases) {
        ResultTable table;
        RowAppender rows(table, false, c.reach);
        for (const auto& [begin, end] : rangesOf(c.bytes, c.rangeBytes)) {
            const char* from = c.bytes.data() + begin;
            const char* to = c.bytes.data() + end;
            rows.beginRange(from, to);
            if (c.lineByLine)
                forEachLineIn(from, to, [&](std::string_view line) { rows.add(line); });
            else
                rows.addNonEmptyLines(from, to);
            rows.endRange(to);
        }
        std::vector<std::size_t> firstRows;
        for (const ResultTable::Segment& segment : table.segments)
            firstRows.push_back(segment.firstRow);
        EXPECT_EQ(firstRows, c.firstRows) << "reach " << c.reach << ", ranges of " << c.rangeBytes;
        expectTableRows(table, referenceLines(c.bytes));
    }
}

struct StoredRow {
    std::string text;
    std::uint32_t number = 0;
    int listIndex = 0;
    QString path;
    bool operator==(const StoredRow&) const = default;
};

void PrintTo(const StoredRow& row, std::ostream* out) {
    *out << row.listIndex << ':' << row.number << ' ' << row.text.substr(0, 40);
}

// Files whose rows take every way into the store: a buffer taken over whole, rows compacted out of
// a buffer they hold little of, copies over several blocks with long lines, a file with no rows.
class SeveralFiles : public testing::Test {
protected:
    struct Source {
        QString path;
        LineFilter filter;
        std::vector<Line> rows;
    };

    void SetUp() override {
        const std::string whole = madeLines(1, 300000, 1, 80);
        // Lines holding an "x" nearly all: the few without it are under a quarter of the file.
        std::string sparse = madeLines(2, 1500000, 1, 60);
        std::mt19937 random(3);
        for (std::size_t at = 0; at < sparse.size(); ++at)
            if (sparse[at] == '\n' && random() % 10 != 0) sparse.insert(at++, 1, 'x');
        const std::string copied = madeLines(4, 3000000, 500, 3000);
        const std::string tail = "last\r\nlines\n\nno end";
        add(QStringLiteral("whole.txt"), whole, {LineFilter::Keep::All, {}, true}, referenceLines(whole));
        add(QStringLiteral("sparse.txt"), sparse, {LineFilter::Keep::NotContaining, QByteArrayLiteral("x"), true},
            keeping(referenceLines(sparse), "x", false));
        add(QStringLiteral("copied.txt"), copied, {LineFilter::Keep::Containing, QByteArrayLiteral("a"), true},
            keeping(referenceLines(copied), "a", true));
        add(QStringLiteral("blank.txt"), "\n\r\n\n", {LineFilter::Keep::All, {}, true}, {});
        add(QStringLiteral("tail.txt"), tail, {LineFilter::Keep::All, {}, true}, referenceLines(tail));
    }

    void add(const QString& name, const std::string& bytes, LineFilter filter, std::vector<Line> rows) {
        sources.push_back({work.write(name, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))),
                           std::move(filter), std::move(rows)});
    }

    // Counts source `i` into the store as row `i + 1` of the file list, and expects its rows.
    void count(std::size_t i, const FileSystem& files) {
        const Source& source = sources[i];
        ASSERT_FALSE(store.addFile(files, source.path, static_cast<int>(i + 1), source.filter));
        for (const Line& line : source.rows)
            expected.push_back({line.text, line.number, static_cast<int>(i + 1), source.path});
    }

    std::vector<StoredRow> stored() const {
        std::vector<StoredRow> rows;
        for (std::size_t i = 0; i < store.size(); ++i) {
            const ResultStore::RowSource source = store.source(i);
            rows.push_back({std::string(store.line(i)), source.lineNumber, source.listIndex, source.path});
        }
        return rows;
    }

    // The rows as a save reads them, one after the other.
    static std::vector<std::string> walked(const ResultsSnapshot& rows) {
        std::vector<std::string> lines;
        std::size_t segment = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            lines.emplace_back(rows.line(i, segment));
        return lines;
    }

    std::vector<std::string> expectedLines() const {
        std::vector<std::string> lines;
        for (const StoredRow& row : expected)
            lines.push_back(row.text);
        return lines;
    }

    // Where each source's rows begin and end in the store, by its row in the file list.
    std::size_t firstRowOf(int listIndex) const {
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (expected[i].listIndex == listIndex) return i;
        return expected.size();
    }
    std::size_t lastRowOf(int listIndex) const {
        for (std::size_t i = expected.size(); i-- > 0;)
            if (expected[i].listIndex == listIndex) return i;
        return expected.size();
    }

    void remove(std::size_t row) {
        store.remove(row);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(row));
    }

    TempFolder work;
    std::vector<Source> sources;
    ResultStore store;
    std::vector<StoredRow> expected;
};

TEST_F(SeveralFiles, EveryRowReadsBackWithItsFileAndLine) {
    const FileSystem files;
    for (std::size_t i = 0; i < sources.size(); ++i)
        count(i, files);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(walked(store.snapshot(store.size())), expectedLines());
}

// Removing rows where a file's segment starts, the row after it, a file's last row and a whole block
// of copies leaves every other row readable, and a snapshot taken before still reads the rows it
// was taken with.
TEST_F(SeveralFiles, RemovingRowsAtSegmentEdgesKeepsTheRest) {
    const FileSystem files;
    for (std::size_t i = 0; i < sources.size(); ++i)
        count(i, files);
    const ResultsSnapshot before = store.snapshot(store.size());
    const std::vector<std::string> linesBefore = expectedLines();
    store.detach();
    for (int listIndex : {1, 2, 3, 5}) {
        const std::size_t first = firstRowOf(listIndex);
        remove(first);
        remove(first); // the row that followed it
        remove(lastRowOf(listIndex));
    }
    // More than a megabyte of copies: the first block's segment loses every row.
    const std::size_t copies = firstRowOf(3);
    for (std::size_t removed = 0; removed <= (1 << 20);) {
        removed += expected[copies].text.size();
        remove(copies);
    }
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(walked(store.snapshot(store.size())), expectedLines());
    EXPECT_EQ(walked(before), linesBefore);
}

struct FailedCase {
    const char* name;
    std::size_t source; // which of SeveralFiles' sources fails
    std::size_t handed; // bytes handed on before the failure
};

void PrintTo(const FailedCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedFile : public SeveralFiles, public testing::WithParamInterface<FailedCase> {};

// A file that fails after some of its rows were added takes them out again with their segments:
// the rows of the files before and after it read back as if it had never been counted.
TEST_P(FailedFile, LeavesNoRowNorSegmentBehind) {
    const FileSystem files;
    const FailingRead failing(sources[GetParam().source].path, GetParam().handed);
    count(0, files);
    EXPECT_THROW(store.addFile(failing, sources[GetParam().source].path, 9, sources[GetParam().source].filter),
                 Failure);
    EXPECT_EQ(stored(), expected);
    count(4, files);
    count(2, files);
    count(1, files);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(walked(store.snapshot(store.size())), expectedLines());
}

INSTANTIATE_TEST_SUITE_P(Segments, FailedFile,
                         testing::Values(FailedCase{"CopiesOverSeveralBlocks", 2, 2500000},
                                         FailedCase{"RowsInTheFilesBuffer", 0, 200000},
                                         FailedCase{"RowsToBeCompacted", 1, 1400000}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
