#include "counting/engine/TextFileReader.h"
#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "support/LargeFileReads.h"
#include "support/TempFolder.h"
#include "support/TinyParts.h"

#include <QFile>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The lines as the count sees them: ranges of whole lines as they arrive, in the file's buffer or
// (`through`) in a small one used again.
Lines streamed(const FileSystem& files, const QString& path, bool through = false) {
    Lines lines;
    const auto take = [&](const char* begin, const char* end) {
        forEachLineIn(begin, end, [&](std::string_view line) { lines.emplace_back(line); });
    };
    const std::size_t size =
        through ? streamTextFileLines(files, path, take) : ReadTextFileLines(files, path, take).size;
    if (size == 0) lines.emplace_back(); // an empty file's one line
    return lines;
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

const std::vector<ReaderCase> kCases = {
    {"Empty", "", {""}},
    {"CrLfOnly", "\r\n", {""}},
    {"NoFinalTerminator", "abc", {"abc"}},
    {"FinalCrLfAddsNoLine", "abc\r\n", {"abc"}},
    {"BlankMiddleLine", "abc\r\n\r\ndef", {"abc", "", "def"}},
    {"LoneLf", "a\nb", {"a", "b"}},
    {"LoneCrStaysInTheLine", "a\rb\r\nc\r", {"a\rb", "c\r"}},
    {"CrCrLfKeepsOneCr", "a\r\r\nb", {"a\r", "b"}},
    {"BomBytesAreCharacters", "\xEF\xBB\xBFx\r\n", {"\xEF\xBB\xBFx"}},
    {"NulBytesAreCharacters", std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string("\0", 1)}},
    {"LfOnlyLines", "\n\n", {"", ""}},
    {"LongLineOverManyParts",
     std::string(1000, 'x') + "\r\n" + std::string(70, 'y'),
     {std::string(1000, 'x'), std::string(70, 'y')}},
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

class ReaderLines : public ::testing::TestWithParam<ReaderCase> {
protected:
    TempFolder folder;
};

TEST_P(ReaderLines, SplitsAtCrLfAndLoneLf) {
    const ReaderCase& c = GetParam();
    const QString path = folder.write(QStringLiteral("in.txt"), QByteArray::fromStdString(c.bytes));
    const FileSystem files;
    for (bool through : {false, true}) {
        EXPECT_EQ(streamed(files, path, through), c.lines);
        for (std::size_t part : {1u, 2u, 3u, 7u})
            EXPECT_EQ(streamed(TinyParts(part), path, through), c.lines) << "parts of " << part;
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, ReaderLines, ::testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct SplitCase {
    const char* name;
    std::string bytes;
    std::vector<std::size_t> parts;
};

// Many lines of every kind of end, so that parts of any size end everywhere.
std::string mixedLines() {
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes +=
            std::string(static_cast<std::size_t>(i % 17), static_cast<char>('a' + i % 26)) + (i % 3 == 0   ? "\r\n"
                                                                                              : i % 3 == 1 ? "\n"
                                                                                                           : "\r\r\n");
    return bytes + "last";
}

const std::vector<SplitCase> kSplitCases = {
    {"PartEndsInsideCrLf", "abc\r\ndef\r\nghi", {4, 9}},
    {"PartEndsInsideALine", "abc\r\ndef\r\nghi", {2, 7, 12}},
    {"PartEndsOnALineEnd", "abc\r\ndef\r\nghi\n", {5, 10}},
    {"LineLongerThanManyParts", std::string(5000, 'x') + "\r\ny", {3, 64}},
    {"ManyPartsEverywhere", mixedLines(), {1, 2, 5, 13, 64, 4096}},
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

class SplitRead : public ::testing::TestWithParam<SplitCase> {
protected:
    TempFolder folder;
};

TEST_P(SplitRead, GivesTheLinesAndBytesOfASingleRead) {
    const SplitCase& c = GetParam();
    const QString path = folder.write(QStringLiteral("in.txt"), QByteArray::fromStdString(c.bytes));
    const Lines single = streamed(FileSystem(), path);
    for (std::size_t part : c.parts) {
        const LargeFileReads files(part);
        for (bool through : {false, true})
            EXPECT_EQ(streamed(files, path, through), single) << "parts of " << part << (through ? ", streamed" : "");
        const FileBytes bytes = files.readAll(path, [](const char*, const char*) {});
        ASSERT_EQ(bytes.size, c.bytes.size());
        EXPECT_EQ(std::string(bytes.data.get(), bytes.size), c.bytes) << "parts of " << part;
        std::string parts;
        EXPECT_EQ(files.readParts(path, [&](const char* begin, const char* end) { parts.append(begin, end); }),
                  c.bytes.size());
        EXPECT_EQ(parts, c.bytes) << "streamed parts of " << part;
    }
}

TEST_P(SplitRead, StoppedAfterAPartKeepsTheWholeLinesBeforeIt) {
    const SplitCase& c = GetParam();
    const QString path = folder.write(QStringLiteral("in.txt"), QByteArray::fromStdString(c.bytes));
    const Lines all = streamed(FileSystem(), path);
    for (std::size_t part : c.parts) {
        for (bool through : {false, true}) {
            Lines lines;
            int ranges = 0;
            const LineRangeSink take = [&](const char* begin, const char* end) {
                forEachLineIn(begin, end, [&](std::string_view line) { lines.emplace_back(line); });
                if (++ranges == 2) throw StopReading();
            };
            if (through)
                streamTextFileLines(LargeFileReads(part), path, take);
            else
                ReadTextFileLines(LargeFileReads(part), path, take);
            ASSERT_LE(lines.size(), all.size());
            EXPECT_EQ(lines, Lines(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(lines.size())))
                << "parts of " << part << (through ? ", streamed" : "");
        }
    }
}

// A failure thrown by the sink passes on, whichever part it comes in, and the reader thread ahead
// of it is stopped and waited for (a thread left running would end the program).
TEST(ReadAhead, FailureInTheSinkPassesOnAndStopsTheReader) {
    TempFolder folder;
    const std::string bytes = mixedLines();
    const QString path = folder.write(QStringLiteral("in.txt"), QByteArray::fromStdString(bytes));
    for (int failAt : {1, 2, 50}) {
        int parts = 0;
        try {
            LargeFileReads(64).readParts(path, [&](const char*, const char*) {
                if (++parts == failAt) throw Failure(Failure::OutOfMemory);
            });
            ADD_FAILURE() << "no failure at part " << failAt;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), Failure::OutOfMemory);
            EXPECT_EQ(parts, failAt);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SplitRead, ::testing::ValuesIn(kSplitCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The lines of a file as a plain stream reads them to its end, whatever size the file reports.
std::optional<Lines> referenceLines(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Lines lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t feed = std::min(bytes.find('\n', at), bytes.size());
        const std::size_t stop = feed > at && bytes[feed - 1] == '\r' ? feed - 1 : feed;
        lines.push_back(bytes.substr(at, stop - at));
        at = feed + 1;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// Files whose content is not what their size says: pseudo-files report none (or a page) and are
// read to their end all the same, a small one and one of megabytes whose buffer has to grow.
class ReaderPseudoFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(ReaderPseudoFiles, AreReadToTheirEnd) {
    const std::optional<Lines> expected = referenceLines(GetParam());
    if (!expected || expected->size() < 1 || expected->front().empty()) GTEST_SKIP() << "not on this system";
    const QString path = QString::fromLatin1(GetParam());
    const FileSystem files;
    EXPECT_EQ(streamed(files, path, false), *expected);
    EXPECT_EQ(streamed(files, path, true), *expected);
}

INSTANTIATE_TEST_SUITE_P(System, ReaderPseudoFiles,
                         ::testing::Values("/proc/version", "/proc/sys/kernel/osrelease", "/proc/kallsyms",
                                           "/sys/kernel/mm/transparent_hugepage/enabled"),
                         [](const auto& tested) {
                             std::string name = tested.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// One line of several megabytes arrives whole, either way of reading, also through parts of a
// size that never meets a line's edge.
TEST(ReaderLongLine, ALineOfSeveralMegabytesArrivesWhole) {
    TempFolder folder;
    std::string line(6 << 20, '\0');
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i] = static_cast<char>(i % 251 == 0 ? '\r' : 32 + i % 223);
    const QString path = folder.write(QStringLiteral("min.js"), QByteArray::fromStdString(line) + "\r\n");
    for (bool through : {false, true}) {
        EXPECT_EQ(streamed(FileSystem(), path, through), Lines{line});
        EXPECT_EQ(streamed(TinyParts(4093), path, through), Lines{line});
    }
}

constexpr std::size_t kMostCharacters = std::numeric_limits<std::int32_t>::max();

// A file of gigabytes without a disk or memory: an untouched mapping reads as NUL bytes (one
// character each) from the system's one zero page, with the few bytes a case places written in.
// It counts the bytes it has handed on, to show where a read was stopped.
class VirtualFile : public FileSystem {
public:
    VirtualFile(std::size_t size, std::vector<std::pair<std::size_t, std::string>> placed)
        : size_(size), placed_(std::move(placed)) {}

    FileBytes readAll(const QString&, const FilePartSink& arrived) const override {
        void* pages =
            ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (pages == MAP_FAILED) throw Failure(Failure::OutOfMemory);
        // Where the system allows, one zero page of two megabytes serves instead of 4 KiB ones: far
        // fewer faults, so a case takes a fraction of a second.
        ::madvise(pages, size_, MADV_HUGEPAGE);
        const std::size_t size = size_;
        std::shared_ptr<char[]> bytes(static_cast<char*>(pages), [size](char* at) { ::munmap(at, size); });
        for (const auto& [at, text] : placed_)
            std::memcpy(bytes.get() + at, text.data(), text.size());
        constexpr std::size_t kPart = 1 << 20;
        for (std::size_t at = 0; at < size_; at += kPart) {
            const std::size_t end = std::min(size_, at + kPart);
            arrived(bytes.get() + at, bytes.get() + end);
            handed = end;
        }
        return FileBytes{std::move(bytes), size_};
    }

    mutable std::size_t handed = 0;

private:
    std::size_t size_;
    std::vector<std::pair<std::size_t, std::string>> placed_;
};

struct LimitCase {
    const char* name;
    std::size_t size;
    std::vector<std::pair<std::size_t, std::string>> placed;
    std::vector<std::size_t> lengths; // of the lines, when the read succeeds
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<LimitCase> kLimitCases = {
    // The part before the feed ends in the CR: it may not be taken for a character too many.
    {"TheLongestLineThenCrLf", kMostCharacters + 3, {{kMostCharacters, "\r\nb"}}, {kMostCharacters, 1}},
    {"TheLongestLineAtTheEnd", kMostCharacters, {}, {kMostCharacters}},
    {"OneCharacterTooMany", kMostCharacters + 3, {{kMostCharacters + 1, "\nb"}}, {}},
    {"OneTooManyBeforeCrLf", kMostCharacters + 4, {{kMostCharacters + 1, "\r\nb"}}, {}},
    {"OneTooManyAtTheEnd", kMostCharacters + 1, {}, {}},
    // Three gigabytes in one line: the read stops right after the limit, never reading the rest.
    {"FarTooMany", std::size_t{3} << 30, {}, {}},
};

class ReaderLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ReaderLimit, ALineLongerThanACountCanHoldOverflowsAsSoonAsTheReadPassesIt) {
    const LimitCase& c = GetParam();
    VirtualFile file(c.size, c.placed);
    std::vector<std::size_t> lengths;
    try {
        ReadTextFileLines(file, QStringLiteral("virtual.txt"), [&](const char* begin, const char* end) {
            forEachLineIn(begin, end, [&](std::string_view line) { lengths.push_back(line.size()); });
        });
        EXPECT_FALSE(c.lengths.empty()) << "no overflow";
        EXPECT_EQ(lengths, c.lengths);
    } catch (const Failure& failure) {
        EXPECT_TRUE(c.lengths.empty()) << "overflow of a line that fits";
        EXPECT_EQ(failure.number(), Failure::Overflow);
        EXPECT_TRUE(lengths.empty());
        EXPECT_LE(file.handed, kMostCharacters + 1 + (1 << 20));
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, ReaderLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// One long line handed a part at a time through one buffer, on a system that can give the reader
// only so much memory. Counts the bytes it has handed on.
class ScarceMemory : public FileSystem {
public:
    ScarceMemory(std::size_t lineLength, std::size_t available) : length_(lineLength), available_(available) {}

    std::size_t readParts(const QString&, const FilePartSink& arrived) const override {
        std::string part(128 * 1024, 'x');
        for (handed = 0; handed < length_ + 2;) {
            const std::size_t size = std::min(part.size(), length_ + 2 - handed);
            if (handed + size == length_ + 2) part.replace(size - 2, 2, "\r\n");
            arrived(part.data(), part.data() + size);
            handed += size;
        }
        return handed;
    }
    std::size_t availableMemory() const override { return available_; }

    mutable std::size_t handed = 0;

private:
    std::size_t length_;
    std::size_t available_;
};

// A filter's read holds a line until its end; it stops with 7 once the line outgrows the memory the
// system can give, and not after reading the rest of it.
TEST(ReaderStreamMemory, ALineThatOutgrowsTheMemoryAtHandFailsEarly) {
    constexpr std::size_t kMegabyte = 1 << 20;
    const ScarceMemory fits(5 * kMegabyte, 16 * kMegabyte);
    EXPECT_EQ(streamed(fits, QStringLiteral("fits.txt"), true), Lines{std::string(5 * kMegabyte, 'x')});

    const ScarceMemory tooLong(256 * kMegabyte, 16 * kMegabyte);
    try {
        streamed(tooLong, QStringLiteral("long.txt"), true);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), Failure::OutOfMemory);
        EXPECT_LE(tooLong.handed, 48 * kMegabyte);
    }
}

// A file larger than the platform's read part still arrives as whole lines, none lost or split.
TEST(ReaderParts, ALargeFileArrivesAsRangesOfWholeLinesEitherWay) {
    TempFolder folder;
    std::string bytes;
    Lines expected;
    for (int i = 0; bytes.size() < 1500000; ++i) {
        expected.push_back(std::string(static_cast<std::size_t>(i % 997), static_cast<char>('a' + i % 26)));
        bytes += expected.back() + (i % 3 == 0 ? "\n" : "\r\n");
    }
    const QString path = folder.write(QStringLiteral("big.txt"), QByteArray::fromStdString(bytes));
    int ranges = 0;
    Lines lines;
    ReadTextFileLines(FileSystem(), path, [&](const char* begin, const char* end) {
        ++ranges;
        EXPECT_EQ(end[-1], '\n'); // the file ends with a terminator, so every range does
        forEachLineIn(begin, end, [&](std::string_view line) { lines.emplace_back(line); });
    });
    EXPECT_GT(ranges, 1);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(streamed(FileSystem(), path, true), expected);
}

struct FailureCase {
    const char* name;
    int number;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class ReaderFailures : public ::testing::TestWithParam<FailureCase> {
protected:
    // The path for each case, made in the folder.
    QString pathFor(const std::string& name) {
        if (name == "MissingFile") return folder.file(QStringLiteral("absent.txt"));
        if (name == "MissingFolder") return folder.file(QStringLiteral("absent/in.txt"));
        if (name == "Folder") return folder.makeFolder(QStringLiteral("sub"));
        if (name == "Device") return QStringLiteral("/dev/zero"); // endless if it were read
        const QString fifo = folder.file(QStringLiteral("pipe"));
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        return fifo;
    }
    TempFolder folder;
};

TEST_P(ReaderFailures, FailWithThePlatformNumberAndCreateNothing) {
    const QString path = pathFor(GetParam().name);
    bool sawLines = false;
    const auto saw = [&](const char*, const char*) { sawLines = true; };
    for (bool through : {false, true}) {
        try {
            // A pipe with no writer would block a reader that opened it plainly; this must return.
            if (through)
                streamTextFileLines(FileSystem(), path, saw);
            else
                ReadTextFileLines(FileSystem(), path, saw);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), GetParam().number);
        }
    }
    EXPECT_FALSE(sawLines);
    if (GetParam().number == Failure::FileNotFound) {
        EXPECT_FALSE(QFile::exists(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ReaderFailures,
                         ::testing::Values(FailureCase{"MissingFile", Failure::FileNotFound},
                                           FailureCase{"MissingFolder", Failure::PathNotFound},
                                           FailureCase{"Folder", Failure::PathFileAccessError},
                                           FailureCase{"Fifo", Failure::PathFileAccessError},
                                           FailureCase{"Device", Failure::PathFileAccessError}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
