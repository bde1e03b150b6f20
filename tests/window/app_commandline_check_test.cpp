/*
 * Runs the built program as a child process with --count and its check options, then compares what
 * it prints and its exit status with what the tests predict on their own. runIn starts the program
 * headless in a work folder; parseLocations reads the locations form back into Location values.
 * linesOf splits bytes as the program does, and expectedLocations measures each line with
 * ReferenceText or ReferenceWidth to build the expected list. Parameterized suites cover measures,
 * tab widths and limits, and the exit status of each outcome.
 */
#include "support/Form1Fixture.h"
#include "support/ReferenceText.h"
#include "support/ReferenceWidth.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <string>
#include <vector>

namespace {

struct ProgramRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The program as a script or a CI job runs it: no display, in `folder`, `input` on its standard input.
ProgramRun runIn(const QString& folder, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess program;
    // The display variables are removed so Qt finds no display, as in a script or CI job.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(QUORRELIN_PROGRAM), arguments);
    // The input is written before the channel is closed, so the program reads it and then end of
    // file; with no input it gets end of file at once.
    program.write(input);
    program.closeWriteChannel();
    ProgramRun run;
    // On a timeout or a crash the child is killed and waited for, and the run keeps status -1 and
    // empty streams.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit) {
        program.kill();
        program.waitForFinished();
        ADD_FAILURE() << "the program did not end by itself";
        return run;
    }
    run.status = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

// One line of the locations form, read back.
struct Location {
    // line is the file's own line number; column is the first column past the limit; text is the
    // line in UTF-8.
    QString path;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::uint64_t measure = 0;
    std::uint32_t limit = 0;
    std::string text;
    bool operator==(const Location&) const = default;
};

// Lets gtest print a mismatched Location in the program's own form.
std::ostream& operator<<(std::ostream& out, const Location& l) {
    return out << l.path.toStdString() << ':' << l.line << ':' << l.column << ": " << l.measure << " > " << l.limit
               << ": " << l.text;
}

// Every line must be LF-terminated and of the form PATH:LINE:COLUMN: MEASURE > LIMIT: TEXT.
std::vector<Location> parseLocations(const QByteArray& out) {
    // The lazy path group stops at the first colon followed by the rest of the form, so colons
    // inside the text stay in the last group.
    static const QRegularExpression form(QStringLiteral("^(.+?):(\\d+):(\\d+): (\\d+) > (\\d+): (.*)$"));
    std::vector<Location> locations;
    // Locations end in LF only, unlike the rows form's CRLF.
    EXPECT_TRUE(out.isEmpty() || out.endsWith('\n'));
    EXPECT_FALSE(out.contains('\r'));
    for (const QByteArray& line : out.split('\n')) {
        if (line.isEmpty()) continue;
        const QRegularExpressionMatch match = form.match(QString::fromUtf8(line));
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        // A line that does not match is already reported and is skipped, so the remaining lines
        // are still compared.
        if (!match.hasMatch()) continue;
        locations.push_back({match.captured(1), match.captured(2).toUInt(), match.captured(3).toUInt(),
                             match.captured(4).toULongLong(), match.captured(5).toUInt(),
                             match.captured(6).toUtf8().toStdString()});
    }
    return locations;
}

// The lines of a file's bytes as the program splits them: at LF, a CR before it dropped.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // For example, "a\r\nb\n" gives "a" and "b", and no empty last line follows a final LF; "\n\n"
    // gives two empty lines.
    while (at < bytes.size()) {
        std::size_t feed = bytes.find('\n', at);
        if (feed == std::string::npos) feed = bytes.size();
        std::string line = bytes.substr(at, feed - at);
        // The CR goes only before an LF: on a last line without LF it stays part of the line.
        if (!line.empty() && line.back() == '\r' && feed < bytes.size()) line.pop_back();
        lines.push_back(line);
        at = feed + 1;
    }
    return lines;
}

enum class Measure { Characters, Columns };

// The locations expected for `bytes` (named `name`) by the tests' own decoder and width table.
std::vector<Location> expectedLocations(const QString& name, const std::string& bytes, Measure measure,
                                        unsigned tabWidth, std::uint32_t limit) {
    std::vector<Location> expected;
    // Empty lines are counted too, so the numbers stay the file's line numbers even though those
    // lines are never reported.
    std::uint32_t number = 0;
    for (const std::string& line : linesOf(bytes)) {
        ++number;
        if (line.empty()) continue;
        // Characters are counted in UTF-16 units of the decoded line, so a character outside the
        // BMP, such as 👍, counts two.
        const std::uint64_t length = measure == Measure::Columns ? ReferenceWidth::columns(line, tabWidth)
                                                                 : ReferenceText::lineText(line).size();
        if (length <= limit) continue;
        // With limit 20 a line measuring 30 gives column 21 and measure 30, and its text is the
        // decoded line back in UTF-8.
        expected.push_back(
            {name, number, limit + 1, length, limit, ReferenceText::toUtf8(ReferenceText::lineText(line))});
    }
    return expected;
}

// Source with tabs, CJK comments, a combining accent, a fallback line and long lines.
const std::string kSource = "#include <stdio.h>\n"
                            "\n"
                            "int main(void) {\n"
                            "\tint x = 1;\t// 変数の初期化、説明はここに長く書かれています\r\n"
                            "\t\tprintf(\"%d\\n\", x); // a comment that makes this line rather long indeed\n"
                            "\t// caf\xE9 au lait, written in an old code page, and long enough to pass\n"
                            "\treturn 0; // é\xCC\x81 ＡＢＣ 한국어 comment 👍🏽 done\n"
                            "}";

// Each test gets a fresh folder with kSource at src/main.c and runs the program in that folder, so
// the relative name resolves.
class CommandLineCheck : public ::testing::Test {
protected:
    void SetUp() override { source = work.write(QStringLiteral("src/main.c"), QByteArray::fromStdString(kSource)); }
    TempFolder work;
    QString source;
};

// tabWidth reaches the program only when measure is Columns; Characters cases ignore it.
struct LocationCase {
    const char* name;
    Measure measure;
    unsigned tabWidth;
    std::uint32_t limit;
};

void PrintTo(const LocationCase& c, std::ostream* out) {
    *out << c.name;
}

class Locations : public CommandLineCheck, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(Locations, ReadBackTheyNameEachLineOverTheLimit) {
    const LocationCase& c = GetParam();
    QStringList arguments{QStringLiteral("--count"), QStringLiteral("--longer-than"), QString::number(c.limit),
                          QStringLiteral("--format"), QStringLiteral("locations")};
    if (c.measure == Measure::Columns)
        arguments << QStringLiteral("--measure") << QStringLiteral("columns") << QStringLiteral("--tab-width")
                  << QString::number(c.tabWidth);
    arguments << QStringLiteral("src/main.c");
    const std::vector<Location> expected =
        expectedLocations(QStringLiteral("src/main.c"), kSource, c.measure, c.tabWidth, c.limit);
    // Alone the lines are scanned for the long ones; with a filter (here one that keeps every line)
    // they are counted into rows first. Both must find the same.
    for (const QStringList& filter : {QStringList{}, QStringList{QStringLiteral("--not-contains=\u0001")}}) {
        const ProgramRun run = runIn(work.path(), filter + arguments);
        // Status 1 means some line was over the limit, 0 means none was.
        EXPECT_EQ(run.status, expected.empty() ? 0 : 1) << run.err.toStdString();
        EXPECT_EQ(run.err, QByteArray());
        EXPECT_EQ(parseLocations(run.out), expected) << filter.join(u' ').toStdString();
    }
}

// ColumnsOverZero reports every non-empty line at column 1; NothingOver1000 expects empty output
// and status 0.
const LocationCase kLocationCases[] = {
    {"CharactersOver20", Measure::Characters, 8, 20},  {"CharactersOver50", Measure::Characters, 8, 50},
    {"ColumnsOver50TabsOf8", Measure::Columns, 8, 50}, {"ColumnsOver50TabsOf4", Measure::Columns, 4, 50},
    {"ColumnsOver30TabsOf2", Measure::Columns, 2, 30}, {"ColumnsOverZero", Measure::Columns, 8, 0},
    {"NothingOver1000", Measure::Columns, 8, 1000},
};
INSTANTIATE_TEST_SUITE_P(CommandLine, Locations, ::testing::ValuesIn(kLocationCases),
                         [](const auto& named) { return std::string(named.param.name); });

// With tabs of 8, "\t\tx" measures 17 and comes first. "\tab", "12345678ab", "全全全全全" and
// "abcdefghij" all measure 10 and stay in file order. "wide全" measures 6 and comes last.
TEST_F(CommandLineCheck, ColumnsInTheSavedFormSortedByColumnsEqualOnesAsFound) {
    const std::string bytes = "\tab\n12345678ab\nwide全\n\t\tx\n全全全全全\nabcdefghij\n";
    work.write(QStringLiteral("sorted.txt"), QByteArray::fromStdString(bytes));
    struct Row {
        std::uint64_t columns;
        std::string line;
    };
    std::vector<Row> expected;
    for (const std::string& line : linesOf(bytes))
        if (!line.empty()) expected.push_back({ReferenceWidth::columns(line, 8), line});
    // A stable sort, so lines of equal width keep the order in which they were found.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Row& a, const Row& b) { return a.columns > b.columns; });
    QByteArray rows;
    for (const Row& row : expected)
        rows += QByteArray::number(qulonglong(row.columns)) + '\t' + QByteArray::fromStdString(row.line) + "\r\n";

    const ProgramRun run = runIn(work.path(), {QStringLiteral("--count"), QStringLiteral("--measure=columns"),
                                               QStringLiteral("--sort=desc"), QStringLiteral("sorted.txt")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, rows);
}

TEST_F(CommandLineCheck, StandardInputIsReadForADash) {
    const ProgramRun run = runIn(work.path(),
                                 {QStringLiteral("--count"), QStringLiteral("--longer-than=3"),
                                  QStringLiteral("--format"), QStringLiteral("locations"), QStringLiteral("-")},
                                 "abc\nlong line\n\n\xE9t\xE9s\n");
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(run.out,
              QByteArray("(standard input):2:4: 9 > 3: long line\n(standard input):4:4: 4 > 3: \xC3\xA9t\xC3\xA9s\n"));
}

TEST_F(CommandLineCheck, FoldersAreWalkedAsTheWindowScansThem) {
    // Files of two extensions at two levels, a temporary one, a dot-file and a file of neither.
    for (const char* file : {"tree/a.cpp", "tree/b.h", "tree/c.txt", "tree/~d.cpp", "tree/.e.cpp", "tree/sub/f.cpp",
                             "tree/sub/deeper/g.h", "tree/other/h.cpp"})
        work.write(QString::fromUtf8(file), "a line longer than five\n");
    // The extensions are given as "cpp" and ".h", with and without the dot, and both are honoured.
    const ProgramRun run = runIn(work.path(), {QStringLiteral("--count"), QStringLiteral("--longer-than=5"),
                                               QStringLiteral("--format=locations"), QStringLiteral("--recursive"),
                                               QStringLiteral("tree/"), QStringLiteral("--extension=cpp"),
                                               QStringLiteral("--extension"), QStringLiteral(".h")});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    QStringList named;
    for (const Location& location : parseLocations(run.out))
        named << location.path;
    // Level by level, names sorted within a folder, each folder's files of one extension then the other.
    EXPECT_EQ(named,
              (QStringList{QStringLiteral("tree/a.cpp"), QStringLiteral("tree/b.h"), QStringLiteral("tree/other/h.cpp"),
                           QStringLiteral("tree/sub/f.cpp"), QStringLiteral("tree/sub/deeper/g.h")}));
}

struct StatusCase {
    const char* name;
    QStringList arguments; // after --count; "src/main.c" is there
    int status;
    // The text only needs to appear somewhere in standard error.
    const char* err; // contained in standard error; empty: nothing there
};

void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

class ExitStatus : public CommandLineCheck, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ExitStatus, TellsWhatWasFound) {
    const StatusCase& c = GetParam();
    const ProgramRun run = runIn(work.path(), QStringList{QStringLiteral("--count")} << c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err.toStdString();
    // An empty expected text means standard error must be empty.
    if (*c.err == '\0')
        EXPECT_EQ(run.err, QByteArray());
    else
        EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
}

// A missing file gives 2 even beside long lines, so an error outranks lines over the limit. "x" is
// never made; those cases expect the named option to be refused.
const StatusCase kStatusCases[] = {
    {"NoLimitAllRead", {QStringLiteral("src/main.c")}, 0, ""},
    {"NothingOverTheLimit", {QStringLiteral("--longer-than=500"), QStringLiteral("src/main.c")}, 0, ""},
    {"LinesOverTheLimit", {QStringLiteral("--longer-than=10"), QStringLiteral("src/main.c")}, 1, ""},
    {"FilterLeavesNoneOver",
     {QStringLiteral("--longer-than=10"), QStringLiteral("--contains=nowhere"), QStringLiteral("src/main.c")},
     0,
     ""},
    {"AFileMissingBesideLongLines",
     {QStringLiteral("--longer-than=10"), QStringLiteral("src/main.c"), QStringLiteral("missing.c")},
     2,
     "File not found"},
    {"AFileMissingWithoutALimit", {QStringLiteral("missing.c")}, 2, "File not found"},
    {"AFolderMissing", {QStringLiteral("--recursive=nowhere")}, 2, "Path not found: nowhere"},
    {"AnOutputThatFails", {QStringLiteral("--output=/dev/full"), QStringLiteral("src/main.c")}, 2, "/dev/full"},
    {"TabWidthZero",
     {QStringLiteral("--measure=columns"), QStringLiteral("--tab-width=0"), QStringLiteral("x")},
     2,
     "--tab-width"},
    {"TabWidthPastThirtyTwo", {QStringLiteral("--tab-width=33"), QStringLiteral("x")}, 2, "--tab-width"},
    {"UnknownMeasure", {QStringLiteral("--measure=bytes"), QStringLiteral("x")}, 2, "--measure"},
    {"NegativeLimit", {QStringLiteral("--longer-than=-1"), QStringLiteral("x")}, 2, "--longer-than"},
    {"LimitTwice",
     {QStringLiteral("--longer-than=1"), QStringLiteral("--longer-than=2"), QStringLiteral("x")},
     2,
     "--longer-than"},
    {"UnknownFormat", {QStringLiteral("--format=json"), QStringLiteral("x")}, 2, "--format"},
    {"ExtensionWithoutFolder", {QStringLiteral("--extension=cpp"), QStringLiteral("x")}, 2, "--recursive"},
};
INSTANTIATE_TEST_SUITE_P(CommandLine, ExitStatus, ::testing::ValuesIn(kStatusCases),
                         [](const auto& named) { return std::string(named.param.name); });

// Without --count the check options are refused with status 2, and the message names --count.
TEST(CommandLineCheckUsage, WithoutCountTheCheckOptionsAreTold) {
    TempFolder work;
    const ProgramRun run = runIn(work.path(), {QStringLiteral("--longer-than=100"), QStringLiteral("x.c")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("--count")) << run.err.toStdString();
}

} // namespace
