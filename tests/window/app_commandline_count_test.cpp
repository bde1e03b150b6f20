/*
 * Checks that the program's --count command line writes exactly the bytes the window's Save writes
 * for the same files and options, and that its usage and error reports read as stated. Each case
 * first goes through the window in savedByWindow, which fills the form, counts, sorts and answers
 * the save dialog, and the saved file becomes the expected output. runProgram then starts the real
 * program with the display variables removed, once to standard output and once with --output, and
 * compares both byte for byte. SetUp writes the two input files and starts the window, so every
 * fixture test sees them. The last test checks rows against the tests' own decoder instead of the
 * window.
 */
#include "support/Form1Fixture.h"
#include "support/ReferenceText.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>

namespace {

// The program itself, run as a script runs it: no display, no platform chosen for it.
struct ProgramRun {
    // Stays -1 when the program had to be killed, so a status check then fails along with the
    // ADD_FAILURE.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// `standardOutput`: a file that takes the program's standard output instead of the test.
ProgramRun runProgram(const QStringList& arguments, const QString& standardOutput = {}) {
    // Runs the program to completion with the display-related variables removed, so the run sees a
    // script's environment rather than the test's display.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    // With an output file set, readAllStandardOutput has nothing to return, so out stays empty for
    // such runs.
    if (!standardOutput.isEmpty()) program.setStandardOutputFile(standardOutput);
    program.start(QStringLiteral(QUORRELIN_PROGRAM), arguments);
    ProgramRun run;
    // A run that hangs past sixty seconds or ends by a crash is killed and reaped before the
    // failure is added, and the returned run keeps status -1 and empty bytes.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit) {
        program.kill();
        program.waitForFinished();
        ADD_FAILURE() << "the program did not end by itself: " << program.readAllStandardError().toStdString();
        return run;
    }
    run.status = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

// The order matters: the values index the options array in savedByWindow, so All picks Option3,
// Containing Option1 and NotContaining Option2.
enum class Filter { All, Containing, NotContaining };
// None adds no --sort argument and clicks no sort button, leaving the rows as counted.
enum class Sort { None, Descending, Ascending };

// One row of the parameter table; the same case drives both the window and the command line so
// their outputs can be compared.
struct CountCase {
    const char* name;
    Filter filter;
    const char* text; // UTF-8, as a terminal passes it
    bool matchCase;
    Sort sort;
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandLineCount : public Form1Fixture {
protected:
    // The second file sits in a subfolder, so paths with folders are covered; both paths are kept
    // for the tests.
    void SetUp() override {
        // Mixed line ends, empty lines, a TAB, NUL and code-page bytes (0xE9 and 0xC9 are one letter
        // in two cases), equal counts spread over both files so a sort must keep their order.
        static constexpr char kFirst[] = "abc\r\n\r\nxABCx\nlonger line abc\n\tAbc\r\n\xE9t\xE9\nzzz\n\n\0nul\r\nlast";
        // sizeof minus one keeps the embedded NUL and drops only the literal's closing terminator;
        // building from a plain char pointer would stop at the NUL.
        first = work.write(QStringLiteral("first.txt"), QByteArray(kFirst, sizeof kFirst - 1));
        second = work.write(QStringLiteral("sub/second.txt"), QByteArray("ABC\r\nxyz\r\n\xC9T\xC9\r\n\r\nqq\n"));
        start();
    }

    // The bytes the window's Save writes after counting `files` with the case's options.
    QByteArray savedByWindow(const CountCase& c, const QStringList& paths) {
        // Each path becomes a row in the given order, duplicates included.
        for (const QString& path : paths)
            form().fileRows().append(path);
        // Indexed by the Filter value, so this array must follow the enum's order.
        QRadioButton* options[] = {form().Option3, form().Option1, form().Option2};
        options[static_cast<int>(c.filter)]->setChecked(true);
        // Only the text box of the chosen filter gets the case text.
        if (c.filter == Filter::Containing) form().Text1->setText(QString::fromUtf8(c.text));
        if (c.filter == Filter::NotContaining) form().Text2->setText(QString::fromUtf8(c.text));
        form().Check6->setChecked(c.matchCase);
        // Count first, then sort, then Save, so the saved bytes hold the sorted rows.
        form().PushButton2_Click();
        if (c.sort == Sort::Descending) form().PushButton6_Click();
        if (c.sort == Sort::Ascending) form().PushButton7_Click();
        const QString saved = work.file(QStringLiteral("saved-by-window.txt"));
        // The dialog answer is queued before Save is clicked, so the save lands in the work folder
        // without a prompt.
        dialogs.answerSaveFile(saved);
        form().PushButton4_Click();
        return work.read(saved);
    }

    // Builds the program's arguments for the same case; Filter::All adds no filter text and
    // Sort::None adds no --sort, leaving those to the program's defaults.
    static QStringList options(const CountCase& c) {
        QStringList arguments{QStringLiteral("--count")};
        if (c.filter == Filter::Containing) arguments << QStringLiteral("--contains") << QString::fromUtf8(c.text);
        if (c.filter == Filter::NotContaining)
            arguments << QStringLiteral("--not-contains") << QString::fromUtf8(c.text);
        if (c.matchCase) arguments << QStringLiteral("--match-case");
        if (c.sort == Sort::Descending) arguments << QStringLiteral("--sort") << QStringLiteral("desc");
        if (c.sort == Sort::Ascending) arguments << QStringLiteral("--sort") << QStringLiteral("asc");
        return arguments;
    }

    // Shared body of the two unreadable-file tests, run once with a sort and once without.
    void expectUnreadFilesToldAndOthersCounted(Sort sort);

    // Absolute paths written by SetUp.
    QString first;
    QString second;
};

class CountOptions : public CommandLineCount, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountOptions, WritesTheBytesTheWindowSaves) {
    const CountCase& c = GetParam();
    // The first file twice: a file named twice is counted twice, in the window too.
    const QStringList inputs{first, second, first};
    // The window's saved bytes are the expected output, so the test holds no literal rows.
    const QByteArray expected = savedByWindow(c, inputs);
    ASSERT_FALSE(dialogs.messages().empty()); // "Done." of the count and of the save

    // options(c) returns a fresh list each time, so appending the inputs here leaves the case
    // untouched for the second run.
    const ProgramRun toStdout = runProgram(options(c) << inputs);
    EXPECT_EQ(toStdout.status, 0) << toStdout.err.toStdString();
    // Success also means an empty standard error, not just status zero.
    EXPECT_EQ(toStdout.err, QByteArray());
    EXPECT_EQ(toStdout.out, expected);

    // The same into a file that exists: replaced whole, nothing on standard output.
    const QString target = work.write(QStringLiteral("out/rows.txt"), "old content that is longer than some outputs");
    const ProgramRun toFile = runProgram(options(c) << QStringLiteral("--output") << target << inputs);
    EXPECT_EQ(toFile.status, 0) << toFile.err.toStdString();
    EXPECT_EQ(toFile.out, QByteArray());
    // The old content is longer than some outputs, so a file that was only overwritten from its
    // start would keep a tail and fail this comparison.
    EXPECT_EQ(work.read(target), expected);
}

// Each filter is covered with and without match case and with each sort; the code-page cases give
// their text as UTF-8, as a terminal passes it, while the files hold single code-page bytes.
const CountCase kCountCases[] = {
    {"AllLines", Filter::All, "", false, Sort::None},
    {"AllLinesDescending", Filter::All, "", false, Sort::Descending},
    {"AllLinesAscending", Filter::All, "", true, Sort::Ascending},
    {"ContainingAnyCase", Filter::Containing, "abc", false, Sort::None},
    {"ContainingMatchCase", Filter::Containing, "abc", true, Sort::None},
    {"ContainingCodePageLetterAnyCase", Filter::Containing, "\xC3\xA9", false, Sort::Descending},
    {"ContainingCodePageLetterMatchCase", Filter::Containing, "\xC3\x89", true, Sort::Ascending},
    {"ContainingEmptyKeepsEveryLine", Filter::Containing, "", false, Sort::Ascending},
    {"NotContainingAnyCase", Filter::NotContaining, "abc", false, Sort::Descending},
    {"NotContainingMatchCase", Filter::NotContaining, "ABC", true, Sort::Ascending},
    {"NotContainingEmptyKeepsNone", Filter::NotContaining, "", false, Sort::None},
    {"ContainingNothingFound", Filter::Containing, "not there", true, Sort::Descending},
};
// Each case's name becomes its test name, so the names in the table must stay unique and be valid
// gtest names.
INSTANTIATE_TEST_SUITE_P(CommandLine, CountOptions, ::testing::ValuesIn(kCountCases),
                         [](const auto& named) { return std::string(named.param.name); });

// A missing file and a folder among the files: each told, the others counted, as the window does.
void CommandLineCount::expectUnreadFilesToldAndOthersCounted(Sort sort) {
    // A path in the work folder that is never written.
    const QString missing = work.file(QStringLiteral("missing.txt"));
    const QString folder = work.makeFolder(QStringLiteral("a folder"));
    const CountCase all{"All", Filter::All, "", false, sort};
    // The window reports each and still saves the rows of the others.
    const QByteArray expected = savedByWindow(all, {first, missing, second, folder});

    // The unreadable paths sit between readable ones, so the run must go on past each failure and
    // still count the files after it.
    const ProgramRun run = runProgram(options(all) << first << missing << second << folder);
    // Status 2 marks the run as failed even though the readable files' rows are still written.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, expected);
    // One prefixed line per unreadable path, in the order the paths were given.
    EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("quorrelin: File not found: ") + missing +
                                              QStringLiteral(" (53)\nquorrelin: Path/File access error: ") + folder +
                                              QStringLiteral(" (75)\n"));
}

TEST_F(CommandLineCount, AFileThatCannotBeReadIsToldAndTheOthersAreCounted) {
    expectUnreadFilesToldAndOthersCounted(Sort::Descending);
}

// Rows in the order found go out file by file as each is read, without a store.
TEST_F(CommandLineCount, AFileThatCannotBeReadIsToldAndTheOthersGoOutAsFound) {
    expectUnreadFilesToldAndOthersCounted(Sort::None);
}

TEST_F(CommandLineCount, RelativePathsAreTakenFromTheWorkingFolder) {
    // A separate QProcess because runProgram cannot set a working folder; the environment here is
    // inherited unchanged.
    QProcess program;
    program.setWorkingDirectory(work.path());
    // sub/../first.txt goes into the subfolder and back out, and --output follows a file name, so
    // options may come after files.
    program.start(QStringLiteral(QUORRELIN_PROGRAM), {QStringLiteral("--count"), QStringLiteral("sub/../first.txt"),
                                                      QStringLiteral("--output"), QStringLiteral("sub/rows.txt")});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // The window gets the absolute path, so the relative path must resolve to the same file from
    // the working folder.
    EXPECT_EQ(work.read(QStringLiteral("sub/rows.txt")),
              savedByWindow({"all", Filter::All, "", false, Sort::None}, {first}));
}

TEST_F(CommandLineCount, AnOutputThatCannotBeMadeIsToldAndNothingIsCounted) {
    // The folder named in the path is never made.
    const QString target = work.file(QStringLiteral("no such folder/rows.txt"));
    const ProgramRun run = runProgram({QStringLiteral("--count"), QStringLiteral("--output"), target, first});
    EXPECT_EQ(run.status, 2);
    // Nothing reaches standard output: the output is opened, and fails, before any file is
    // counted.
    EXPECT_EQ(run.out, QByteArray());
    EXPECT_EQ(QString::fromUtf8(run.err),
              QStringLiteral("quorrelin: Path not found: ") + target + QStringLiteral(" (76)\n"));
}

TEST_F(CommandLineCount, AFullDiskIsToldAndNotCalledDone) {
    // Standard output on a full disk, and a file output where no file can be made.
    const ProgramRun toStdout = runProgram({QStringLiteral("--count"), first}, QStringLiteral("/dev/full"));
    EXPECT_EQ(toStdout.status, 2);
    // The report names standard output where a path would go.
    EXPECT_EQ(toStdout.err, QByteArray("quorrelin: Disk full: standard output (61)\n"));
    // Uses the --output=value form; the program reports an access error for this path rather than
    // a full disk.
    const ProgramRun toFile = runProgram({QStringLiteral("--count"), QStringLiteral("--output=/dev/full"), first});
    EXPECT_EQ(toFile.status, 2);
    EXPECT_EQ(toFile.err, QByteArray("quorrelin: Path/File access error: /dev/full (75)\n"));
}

// One usage check: out and err are text expected somewhere in each stream.
struct UsageCase {
    const char* name;
    QStringList arguments;
    int status;
    const char* out; // contained in standard output
    const char* err; // contained in standard error
};

void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << c.name;
}

// No window fixture: these runs need only the program.
class Usage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(Usage, ToldAsTheParserTellsIt) {
    const UsageCase& c = GetParam();
    const ProgramRun run = runProgram(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(c.out)) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
    // On any failure the program must print nothing on standard output and exactly one prefixed
    // line on standard error.
    if (c.status != 0) {
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_TRUE(run.err.startsWith("quorrelin: ")) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1);
    }
}

// Help is checked by one option each, and --help-all by a Qt option, which shows the parser's own
// help is in use.
const UsageCase kUsageCases[] = {
    {"Help", {QStringLiteral("--help")}, 0, "--not-contains <text>", ""},
    {"HelpWithCount", {QStringLiteral("--count"), QStringLiteral("-h")}, 0, "--sort <order>", ""},
    {"HelpWithQtOptions", {QStringLiteral("--help-all")}, 0, "--qmljsdebugger", ""},
    {"Version", {QStringLiteral("--version")}, 0, "quorrelin " QUORRELIN_VERSION "\n", ""},
    // The parser takes a long option by a short name as well.
    {"VersionByItsShortNameAfterTwoDashes",
     {QStringLiteral("--count"), QStringLiteral("--v"), QStringLiteral("x.txt")},
     0,
     "quorrelin " QUORRELIN_VERSION "\n",
     ""},
    {"BothFilters",
     {QStringLiteral("--count"), QStringLiteral("--contains=a"), QStringLiteral("--not-contains=b"),
      QStringLiteral("x.txt")},
     2,
     "",
     "one filter"},
    {"UnknownSort",
     {QStringLiteral("--count"), QStringLiteral("--sort"), QStringLiteral("up"), QStringLiteral("x")},
     2,
     "",
     "desc or asc"},
    {"UnknownOption", {QStringLiteral("--count"), QStringLiteral("--fast"), QStringLiteral("x.txt")}, 2, "", "fast"},
    {"NoFiles", {QStringLiteral("--count"), QStringLiteral("--match-case")}, 2, "", "No files added."},
    {"CountOptionWithoutCount", {QStringLiteral("--sort=asc"), QStringLiteral("x.txt")}, 2, "", "--count"},
};
INSTANTIATE_TEST_SUITE_P(CommandLine, Usage, ::testing::ValuesIn(kUsageCases),
                         [](const auto& named) { return std::string(named.param.name); });

} // namespace

namespace {

// Rows as the saved format has them, computed from the lines with the tests' own decoder.
QByteArray referenceRows(const std::vector<std::string>& lines) {
    // Each row is the decoded character count, a TAB, the line's own bytes and CRLF; with a
    // decoder that reads UTF-8, "café au lait" counts 12 though it holds 13 bytes.
    QByteArray rows;
    for (const std::string& line : lines)
        rows += QByteArray::number(qulonglong(ReferenceText::lineText(line).size())) + '\t' +
                QByteArray(line.data(), qsizetype(line.size())) + "\r\n";
    return rows;
}

TEST(CommandLineText, CountsCharactersFiltersTypedTextAndWritesTheLinesOwnBytes) {
    // Its own temporary folder, since this test has no window fixture.
    TempFolder work;
    const QString utf8 = work.write(QStringLiteral("utf8.txt"), "café au lait\n日本語のテキスト\nemoji 😀\nЖурнал\n");
    const QString latin = work.write(QStringLiteral("latin.txt"), "caf\xE9 cr\xE8me\r\nCAF\xC9\r\n");
    // The explicit length keeps the zero bytes that a plain literal would cut off.
    const QString utf16 =
        work.write(QStringLiteral("utf16.txt"), QByteArray("\xFE\xFF\0h\0i\0\r\0\n\x04\x16", 12)); // big-endian
    const QString koi8 = work.write(QStringLiteral("koi8.txt"), "\xF6\xD5\xD2\xCE\xC1\xCC\n");
    struct Case {
        QStringList arguments;
        std::vector<std::string> lines;
    };
    // Expected lines follow the order of the files given; they keep each file's own bytes, so the
    // single-byte lines stay single bytes even when the filter text is UTF-8.
    const Case cases[] = {
        {{utf8, latin, utf16},
         {"café au lait", "日本語のテキスト", "emoji 😀", "Журнал", "caf\xE9 cr\xE8me", "CAF\xC9", "hi", "Ж"}},
        {{"--contains", "é", utf8, latin}, {"café au lait", "caf\xE9 cr\xE8me", "CAF\xC9"}},
        {{"--contains", "é", "--match-case", utf8, latin}, {"café au lait", "caf\xE9 cr\xE8me"}},
        {{"--not-contains", "ЖУРНАЛ", utf8}, {"café au lait", "日本語のテキスト", "emoji 😀"}},
        {{"--contains", "ж", utf8, utf16}, {"Журнал", "Ж"}},
        // In KOI8-R the bytes are "Журнал", six characters.
        {{"--fallback-encoding", "KOI8-R", "--contains", "журнал", koi8}, {"\xF6\xD5\xD2\xCE\xC1\xCC"}},
    };
    for (const Case& c : cases) {
        // --count goes first and the case's arguments after it.
        const ProgramRun run = runProgram(QStringList{QStringLiteral("--count")} + c.arguments);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, referenceRows(c.lines)) << c.arguments.join(' ').toStdString();
    }
    // An encoding name the program does not know is a usage failure that names it, with nothing
    // written to standard output.
    const ProgramRun unknown = runProgram(
        {QStringLiteral("--count"), QStringLiteral("--fallback-encoding"), QStringLiteral("NO-SUCH-PAGE"), utf8});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains("NO-SUCH-PAGE")) << unknown.err.toStdString();
    EXPECT_EQ(unknown.out, QByteArray());
}

} // namespace
