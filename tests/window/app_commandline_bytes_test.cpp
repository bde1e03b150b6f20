#include "support/ChildProgram.h"
#include "support/TempFolder.h"

#include <QFile>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Names and texts given to the count from the command line as bytes, some of them not UTF-8, as
// a shell passes $'n\xe9.txt': the program itself is run.
class CommandLineBytes : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };

    // `@` in an argument stands for the work folder.
    Run run(std::vector<QByteArray> arguments, const QByteArray& workingFolder = {}) {
        for (QByteArray& argument : arguments)
            argument.replace('@', folder);
        ChildProgram program(QUORRELIN_PROGRAM, arguments, workingFolder.isEmpty() ? folder : workingFolder,
                             streams.file(QStringLiteral("out")), streams.file(QStringLiteral("err")),
                             {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"});
        const int status = program.wait(60000);
        Run result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = streams.read(QStringLiteral("out"));
        result.err = streams.read(QStringLiteral("err"));
        return result;
    }

    void make(const QByteArray& name, const QByteArray& content) const {
        const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name.toStdString();
        ASSERT_EQ(::write(fd, content.constData(), std::size_t(content.size())), content.size());
        ::close(fd);
    }

    QByteArray read(const QByteArray& name) const {
        const int fd = ::open((folder + '/' + name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return "<missing>";
        QByteArray content;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            content.append(buffer, got);
        ::close(fd);
        return content;
    }

    // The names in `sub` of the work folder, as bytes.
    std::set<QByteArray> listing(const QByteArray& sub = {}) const {
        std::set<QByteArray> names;
        DIR* dir = ::opendir((sub.isEmpty() ? folder : folder + '/' + sub).constData());
        if (!dir) return names;
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.insert(entry->d_name);
        ::closedir(dir);
        return names;
    }

    TempFolder work;
    TempFolder streams;
    const QByteArray folder = QFile::encodeName(work.path());
};

// The file named is counted, and another file whose name has U+FFFD where the bytes were is not.
TEST_F(CommandLineBytes, AnInputIsTheFileOfItsOwnBytes) {
    make("n\xE9.txt", "aaa\nbb\n");
    make("n\xEF\xBF\xBD.txt", "zzzzzz\n");
    for (const QByteArray& given : {QByteArray("n\xE9.txt"), QByteArray("@/n\xE9.txt")}) {
        const Run counted = run({"--count", given});
        EXPECT_EQ(counted.status, 0) << counted.err.toStdString();
        EXPECT_EQ(counted.out, "3\taaa\r\n2\tbb\r\n");
        EXPECT_EQ(counted.err, "");
    }
    // Missing, it is told missing, with its bytes shown, even though its twin exists.
    make("x\xEF\xBF\xBD.txt", "zzzzzz\n");
    const Run missing = run({"--count", "x\xE9.txt"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "quorrelin: File not found: " + folder + "/x\\xE9.txt (53)\n");
}

TEST_F(CommandLineBytes, AnOutputIsWrittenUnderItsOwnBytes) {
    make("in.txt", "abc\n");
    make("o\xEF\xBF\xBD.txt", "twin");
    for (const QByteArray& option : {QByteArray("--output=o\xFF.txt"), QByteArray("--output=@/p\xFF.txt")}) {
        const Run counted = run({"--count", "in.txt", option});
        EXPECT_EQ(counted.status, 0) << counted.err.toStdString();
        EXPECT_EQ(counted.err, "");
    }
    EXPECT_EQ(listing(), (std::set<QByteArray>{"in.txt", "o\xEF\xBF\xBD.txt", "o\xFF.txt", "p\xFF.txt"}));
    EXPECT_EQ(read("o\xFF.txt"), "3\tabc\r\n");
    EXPECT_EQ(read("p\xFF.txt"), "3\tabc\r\n");
    EXPECT_EQ(read("o\xEF\xBF\xBD.txt"), "twin");

    // An output in a missing folder of such a name is told, not made in the folder's twin.
    ASSERT_EQ(::mkdir((folder + "/d\xEF\xBF\xBD").constData(), 0755), 0);
    const Run refused = run({"--count", "in.txt", "--output", "d\xE9/rows.txt"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "quorrelin: Path not found: " + folder + "/d\\xE9/rows.txt (76)\n");
    EXPECT_TRUE(listing("d\xEF\xBF\xBD").empty());
}

// Relative names are taken from a working folder whose own name is not UTF-8.
TEST_F(CommandLineBytes, AWorkingFolderOfSuchBytesKeepsThem) {
    ASSERT_EQ(::mkdir((folder + "/w\xE9").constData(), 0755), 0);
    ASSERT_EQ(::mkdir((folder + "/w\xEF\xBF\xBD").constData(), 0755), 0);
    make("w\xE9/a.txt", "own\n");
    make("w\xEF\xBF\xBD/a.txt", "twin\n");
    const Run counted = run({"--count", "a.txt", "--output", "rows.txt"}, folder + "/w\xE9");
    EXPECT_EQ(counted.status, 0) << counted.err.toStdString();
    EXPECT_EQ(read("w\xE9/rows.txt"), "3\town\r\n");
    EXPECT_EQ(listing("w\xEF\xBF\xBD"), std::set<QByteArray>{"a.txt"});
}

struct FilterCase {
    const char* name;
    std::vector<QByteArray> options;
    QByteArray rows;
};

void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

class FilterTextBytes : public CommandLineBytes, public ::testing::WithParamInterface<FilterCase> {};

// A text of bytes that are not UTF-8 is read as a line of them is, in the fallback code page: it
// finds its own bytes and the letter they stand for, and never becomes "?".
TEST_P(FilterTextBytes, AreReadInTheFallbackCodePage) {
    const FilterCase& c = GetParam();
    make("f.txt", "a\xE9"
                  "b\na?b\na\xC3\xA9"
                  "b\nA\xC9"
                  "B\nxyz\n");
    std::vector<QByteArray> arguments{"--count"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back("f.txt");
    const Run counted = run(arguments);
    EXPECT_EQ(counted.status, 0) << counted.err.toStdString();
    EXPECT_EQ(counted.err, "");
    EXPECT_EQ(counted.out, c.rows);
}

const FilterCase kFilterCases[] = {
    {"ContainingAnyCase",
     {"--contains", "\xE9"},
     "3\ta\xE9"
     "b\r\n3\ta\xC3\xA9"
     "b\r\n3\tA\xC9"
     "B\r\n"},
    {"ContainingMatchCase",
     {"--match-case", "--contains=\xE9"},
     "3\ta\xE9"
     "b\r\n3\ta\xC3\xA9"
     "b\r\n"},
    {"NotContaining", {"--not-contains", "\xE9"}, "3\ta?b\r\n3\txyz\r\n"},
    {"WithTheRestOfTheText",
     {"--contains", "a\xE9"
                    "b"},
     "3\ta\xE9"
     "b\r\n3\ta\xC3\xA9"
     "b\r\n3\tA\xC9"
     "B\r\n"},
    // In KOI8-R the byte is a Cyrillic letter: only the line of that byte has it.
    {"AnotherFallback",
     {"--fallback-encoding", "KOI8-R", "--match-case", "--contains", "\xE9"},
     "3\ta\xE9"
     "b\r\n"},
};
INSTANTIATE_TEST_SUITE_P(CommandLine, FilterTextBytes, ::testing::ValuesIn(kFilterCases),
                         [](const auto& named) { return std::string(named.param.name); });

// Refused arguments are told with their bytes shown, exit status 2.
TEST_F(CommandLineBytes, RefusedArgumentsShowTheirBytes) {
    make("f.txt", "x\n");
    const Run fallback = run({"--count", "--fallback-encoding", "\xE9", "f.txt"});
    EXPECT_EQ(fallback.status, 2);
    EXPECT_EQ(fallback.err,
              "quorrelin: --fallback-encoding takes one code page that iconv knows and that keeps ASCII, not \\xE9\n");
    const Run unknown = run({"--count", "--b\xE9", "f.txt"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.indexOf("b\\xE9"), -1) << unknown.err.toStdString();
    EXPECT_EQ(unknown.out, "");
}

} // namespace
