#include "counting/engine/TextFileReader.h"
#include "platform/Failure.h"
#include "platform/FileSystem.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Hands the file to the reader in parts of a few bytes, so that every line end meets a part's
// edge somewhere: CR and LF in different parts, a line spread over many parts. Streamed parts go
// through one buffer that is overwritten for the next part, as the platform's are.
class TinyParts : public FileSystem {
public:
    explicit TinyParts(std::size_t part) : part_(part) {}
    FileBytes readAll(const QString& path, const FilePartSink& arrived) const override {
        FileBytes whole = FileSystem::readAll(path);
        for (std::size_t at = 0; arrived && at < whole.size; at += part_)
            arrived(whole.data.get() + at, whole.data.get() + std::min(whole.size, at + part_));
        return whole;
    }
    std::size_t readParts(const QString& path, const FilePartSink& arrived) const override {
        const FileBytes whole = FileSystem::readAll(path);
        std::string reused(part_, '\0');
        for (std::size_t at = 0; at < whole.size; at += part_) {
            const std::size_t size = std::min(whole.size - at, part_);
            reused.assign(whole.data.get() + at, size);
            arrived(reused.data(), reused.data() + size);
            reused.assign(part_, '#');
        }
        return whole.size;
    }

private:
    std::size_t part_;
};

// The lines as the count sees them: ranges of whole lines as they arrive, in the file's buffer or
// (`through`) in a small one used again.
Lines streamed(const FileSystem& files, const QString& path, bool through = false) {
    Lines lines;
    const auto take = [&](const char* begin, const char* end) {
        forEachLineIn(begin, end, [&](std::string_view line) { lines.emplace_back(line); });
    };
    const std::size_t size =
        through ? StreamTextFileLines(files, path, take) : ReadTextFileLines(files, path, take).size;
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
    const QString path = folder.write(QStringLiteral("in.txt"), QByteArray(c.bytes.data(), c.bytes.size()));
    const FileSystem files;
    for (bool through : {false, true}) {
        EXPECT_EQ(streamed(files, path, through), c.lines);
        for (std::size_t part : {1u, 2u, 3u, 7u})
            EXPECT_EQ(streamed(TinyParts(part), path, through), c.lines) << "parts of " << part;
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, ReaderLines, ::testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A file larger than the platform's read part still arrives as whole lines, none lost or split.
TEST(ReaderParts, ALargeFileArrivesAsRangesOfWholeLinesEitherWay) {
    TempFolder folder;
    std::string bytes;
    Lines expected;
    for (int i = 0; bytes.size() < 1500000; ++i) {
        expected.push_back(std::string(static_cast<std::size_t>(i % 997), static_cast<char>('a' + i % 26)));
        bytes += expected.back() + (i % 3 == 0 ? "\n" : "\r\n");
    }
    const QString path = folder.write(QStringLiteral("big.txt"), QByteArray(bytes.data(), bytes.size()));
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
                StreamTextFileLines(FileSystem(), path, saw);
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
                                           FailureCase{"Fifo", Failure::PathFileAccessError}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
