/*
 * Tests the path helpers and the file-list search. NormalizePath collapses separators under a
 * Linux rule and a Windows rule. HasBadCharacters judges single code points. The file probes and
 * ListFiles run against a real temporary folder that holds links and a named pipe, and go through
 * a FaultyFileSystem whose failure tables, keyed by FaultyFileSystem::key(path), make chosen
 * queries fail. BrowseForFolder is driven through scripted dialogs, and IsInList through a model
 * that counts its row reads. Each parameter case carries a name that serves both as the gtest
 * instance name and as its printed form.
 */
#include "filelist/FileListModel.h"
#include "filelist/IsInList.h"
#include "filelist/paths/PathChecks.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- NormalizePath ----

struct NormalizeCase {
    // Becomes the suffix of the gtest test name, so it must be unique within its suite and use
    // only identifier characters.
    const char* name;
    QChar separator;
    // True gives the Windows rule: any leading run becomes exactly two separators, so even a
    // single leading one doubles. False keeps one.
    bool leadingRunBecomesTwo;
    QString path;
    QString expected;
};

// gtest calls this to show a failing parameter; printing only the name keeps the report short.
void PrintTo(const NormalizeCase& c, std::ostream* out) {
    *out << c.name;
}

class NormalizePathTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizePathTest, CollapsesDoubledSeparators) {
    const NormalizeCase& c = GetParam();
    EXPECT_EQ(NormalizePath(c.path, c.separator, c.leadingRunBecomesTwo), c.expected);
}

const QChar kSlash = u'/';
const QChar kBackslash = u'\\';

// Inside a path, a run of n separators becomes ceil(n/2), because pairs collapse in one pass: 3
// gives 2, 4 gives 2, 5 gives 3. Only the chosen separator counts; the other character is part of
// a name.
INSTANTIATE_TEST_SUITE_P(
    BothRules, NormalizePathTest,
    ::testing::Values(
        // Linux: a leading run keeps one separator; inner pairs collapse in one pass.
        NormalizeCase{"LinuxEmpty", kSlash, false, "", ""},
        NormalizeCase{"LinuxClean", kSlash, false, "/home/ann/a.txt", "/home/ann/a.txt"},
        NormalizeCase{"LinuxJoinedAtFolderEnd", kSlash, false, "/home/ann//a.txt", "/home/ann/a.txt"},
        NormalizeCase{"LinuxRootJoined", kSlash, false, "//a.txt", "/a.txt"},
        NormalizeCase{"LinuxLeadingThree", kSlash, false, "///srv/a.txt", "/srv/a.txt"},
        NormalizeCase{"LinuxOnlySeparators", kSlash, false, "////", "/"},
        NormalizeCase{"LinuxInnerThree", kSlash, false, "/a///b", "/a//b"},
        NormalizeCase{"LinuxInnerFour", kSlash, false, "/a////b", "/a//b"},
        NormalizeCase{"LinuxInnerFive", kSlash, false, "/a/////b", "/a///b"},
        NormalizeCase{"LinuxRelative", kSlash, false, "a//b///c", "a/b//c"},
        NormalizeCase{"LinuxBackslashIsAName", kSlash, false, "/a\\\\b", "/a\\\\b"},
        // Windows: a leading run becomes exactly two, keeping a network prefix.
        NormalizeCase{"WindowsEmpty", kBackslash, true, "", ""},
        NormalizeCase{"WindowsDriveRootJoined", kBackslash, true, "C:\\\\x.txt", "C:\\x.txt"},
        NormalizeCase{"WindowsNetworkThree", kBackslash, true, "\\\\\\srv\\share\\a.txt", "\\\\srv\\share\\a.txt"},
        NormalizeCase{"WindowsNetworkKept", kBackslash, true, "\\\\srv\\share", "\\\\srv\\share"},
        NormalizeCase{"WindowsSingleLeadingBecomesTwo", kBackslash, true, "\\x\\y", "\\\\x\\y"},
        NormalizeCase{"WindowsInnerThree", kBackslash, true, "C:\\a\\\\\\b", "C:\\a\\\\b"},
        NormalizeCase{"WindowsInnerFour", kBackslash, true, "C:\\a\\\\\\\\b", "C:\\a\\\\b"},
        NormalizeCase{"WindowsSlashIsNoSeparator", kBackslash, true, "C://a", "C://a"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Without the extra arguments the platform rule applies. Here "///" at the start becomes "/", "//"
// becomes "/" and "///" becomes "//".
TEST(NormalizePathOnThisPlatform, UsesTheLinuxRule) {
    EXPECT_EQ(NormalizePath(QStringLiteral("///home//ann///a.txt")), QStringLiteral("/home/ann//a.txt"));
}

// ---- HasBadCharacters ----

struct CharactersCase {
    const char* name;
    QString text;
    bool bad;
};

void PrintTo(const CharactersCase& c, std::ostream* out) {
    *out << c.name;
}

class HasBadCharactersTest : public ::testing::TestWithParam<CharactersCase> {};

// By these cases, bad means a unit below 32, 127, one from 128 to 159, or U+FFFD. Space, 160,
// letters of any script and surrogate pairs pass.
TEST_P(HasBadCharactersTest, JudgesCodePoints) {
    EXPECT_EQ(HasBadCharacters(GetParam().text), GetParam().bad);
}

// "?" is ordinary in a name here; U+FFFD stands for bytes that the file-name encoding cannot
// represent, which is what the rule keeps out.
INSTANTIATE_TEST_SUITE_P(
    CodePoints, HasBadCharactersTest,
    ::testing::Values(CharactersCase{"Empty", "", false},
                      CharactersCase{"LettersDigitsSpaces", "Report 2021 final", false},
                      CharactersCase{"Accented", QString::fromUtf8("R\u00e9sum\u00e9 \u00e0 \u00ff"), false},
                      CharactersCase{"NoBreakSpace160", QString(QChar(160)), false},
                      CharactersCase{"Cyrillic", QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442"), false},
                      CharactersCase{"Greek", QString::fromUtf8("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"), false},
                      CharactersCase{"BeyondTheBasicPlane", QString::fromUtf8("\U0001F600"), false},
                      CharactersCase{"QuestionMark", "what?", false}, CharactersCase{"Tab", "a\tb", true},
                      CharactersCase{"Unrepresentable", QStringLiteral("what") + QChar(0xFFFD), true},
                      CharactersCase{"Unit31", QString("a") + QChar(31), true}, CharactersCase{"Space32", " ", false},
                      CharactersCase{"Delete127", QString("a") + QChar(127), true},
                      CharactersCase{"C1First128", QString("a") + QChar(128), true},
                      CharactersCase{"C1Last159", QString(QChar(159)) + "a", true},
                      CharactersCase{"Tilde126", "~a", false}),
    [](const auto& tested) { return std::string(tested.param.name); });

// ---- The file probes and the listing, on a real folder ----

class FileProbesTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so work already exists. "gone" is never created, so
    // broken-link points nowhere.
    FileProbesTest() {
        work.write("a.txt", "a");
        work.write("folder/inside.txt", "i");
        // On Unix QFile::link makes a symbolic link.
        QFile::link(work.file("a.txt"), work.file("link-to-file"));
        QFile::link(work.file("folder"), work.file("link-to-folder"));
        QFile::link(work.file("gone"), work.file("broken-link"));
        ::mkfifo(QFile::encodeName(work.file("pipe")).constData(), 0600);
    }
    // Declared before files, so it is constructed first and destroyed last.
    TempFolder work;
    // A test fills its failure tables to make one path's query fail.
    FaultyFileSystem files;
};

struct ProbeCase {
    const char* name;
    const char* path; // inside the work folder
    bool canOpen;
    bool isFolder;
    // Expected true only where no entry exists at the path; a broken link is still an entry, so it
    // gives false.
    bool badFileName;
};

void PrintTo(const ProbeCase& c, std::ostream* out) {
    *out << c.name;
}

class FileProbeCases : public FileProbesTest, public ::testing::WithParamInterface<ProbeCase> {};

// All three probes must return rather than throw, whatever the path is.
TEST_P(FileProbeCases, AnswerWithoutFailing) {
    const ProbeCase& c = GetParam();
    const QString path = work.file(QString::fromUtf8(c.path));
    EXPECT_EQ(CanOpenFile(files, path), c.canOpen);
    EXPECT_EQ(IsFolder(files, path), c.isFolder);
    EXPECT_EQ(HasBadFileName(files, path), c.badFileName);
}

// The probes follow links, a trailing separator still names the folder, and a named pipe is
// neither openable, nor a folder, nor a bad name.
INSTANTIATE_TEST_SUITE_P(Paths, FileProbeCases,
                         ::testing::Values(ProbeCase{"File", "a.txt", true, false, false},
                                           ProbeCase{"Folder", "folder", false, true, false},
                                           ProbeCase{"FolderWithSeparator", "folder/", false, true, false},
                                           ProbeCase{"Missing", "missing.txt", false, false, true},
                                           ProbeCase{"MissingFolderOnTheWay", "nowhere/a.txt", false, false, true},
                                           ProbeCase{"NamedPipe", "pipe", false, false, false},
                                           ProbeCase{"LinkToFile", "link-to-file", true, false, false},
                                           ProbeCase{"LinkToFolder", "link-to-folder", false, true, false},
                                           ProbeCase{"BrokenLink", "broken-link", false, false, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A refused attribute query is turned into answers rather than thrown: the name counts as bad and
// the path as no folder.
TEST_F(FileProbesTest, RefusedAttributeQueryMeansBadNameAndNoFolder) {
    files.attributeFailures[FaultyFileSystem::key(work.file("folder"))] = Failure::PermissionDenied;
    EXPECT_TRUE(HasBadFileName(files, work.file("folder")));
    EXPECT_FALSE(IsFolder(files, work.file("folder")));
}

// A plain FileSystem with no injected failures is enough, since an empty path never reaches a real
// entry.
TEST(FileProbesEmpty, EmptyPathIsNothing) {
    const FileSystem files;
    EXPECT_FALSE(CanOpenFile(files, QString()));
    EXPECT_FALSE(IsFolder(files, QString()));
    EXPECT_TRUE(HasBadFileName(files, QString()));
}

class ListFilesTest : public ::testing::Test {
protected:
    // The folder d.txt, the named pipe pipe.txt and the file d.txt/deep.txt match "*.txt" but must
    // never be listed. link.txt is listed by its own name even though its target is notes.doc.
    ListFilesTest() {
        for (const char* name : {"a.txt", "A.TXT", "b.Txt", "c.txtx", ".hidden.txt", "noext", "notes.doc"})
            work.write(QString::fromUtf8(name), "x");
        work.makeFolder("d.txt"); // a folder whose name matches
        work.write("d.txt/deep.txt", "x");
        QFile::link(work.file("notes.doc"), work.file("link.txt"));
        ::mkfifo(QFile::encodeName(work.file("pipe.txt")).constData(), 0600);
    }
    TempFolder work;
    FaultyFileSystem files;
};

struct ListCase {
    const char* name;
    const char* pattern;
    // Given in the sorted order that ListFiles must return.
    QStringList expected;
};

void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

class ListFilesCases : public ListFilesTest, public ::testing::WithParamInterface<ListCase> {};

// Matching ignores case, "*.*" also matches names with no dot, "?" stands for exactly one
// character, and ".hidden.txt" is not skipped.
TEST_P(ListFilesCases, SameNamesWithAndWithoutTrailingSeparator) {
    const ListCase& c = GetParam();
    const QString pattern = QString::fromUtf8(c.pattern);
    // The folder path without a trailing separator.
    EXPECT_EQ(ListFiles(files, work.path(), pattern), c.expected);
    // The same folder with a trailing separator must list exactly the same names.
    EXPECT_EQ(ListFiles(files, work.path() + u'/', pattern), c.expected);
}

// Sorted without regard to case; "A.TXT" and "a.txt" tie there and keep byte order.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ListFilesCases,
    ::testing::Values(ListCase{"Txt", "*.txt", {".hidden.txt", "A.TXT", "a.txt", "b.Txt", "link.txt"}},
                      ListCase{"MixedCasePattern", "*.tXT", {".hidden.txt", "A.TXT", "a.txt", "b.Txt", "link.txt"}},
                      ListCase{"Everything",
                               "*.*",
                               {".hidden.txt", "A.TXT", "a.txt", "b.Txt", "c.txtx", "link.txt", "noext", "notes.doc"}},
                      ListCase{"QuestionMark", "?.txt", {"A.TXT", "a.txt", "b.Txt"}}, ListCase{"NoMatch", "*.pdf", {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The window cannot hold such a name as it is; the file whose name has U+FFFD in its place is its
// own file and is listed.
TEST_F(ListFilesTest, NamesThatAreNotUtf8AreLeftOut) {
    ::close(::open((QFile::encodeName(work.path()) + "/n\xE9.txt").constData(), O_WRONLY | O_CREAT, 0600));
    // The bytes of U+FFFD written as UTF-8, which is a different file from the raw byte 0xE9 made
    // above.
    work.write(QString::fromUtf8("n\uFFFD.txt"), "x");
    EXPECT_EQ(ListFiles(files, work.path(), QStringLiteral("n*.txt")), QStringList{QString::fromUtf8("n\uFFFD.txt")});
}

// Neither a missing folder nor a regular file in place of a folder counts as a failure; both give
// an empty list.
TEST_F(ListFilesTest, MissingFolderGivesNoNames) {
    EXPECT_TRUE(ListFiles(files, work.file("missing"), QStringLiteral("*.*")).isEmpty());
    EXPECT_TRUE(ListFiles(files, work.file("a.txt"), QStringLiteral("*.*")).isEmpty());
}

// Unlike a missing folder, a refused listing is not hidden and reaches the caller as a Failure.
TEST_F(ListFilesTest, RefusedListingPassesItsFailureOn) {
    files.listingFailures[FaultyFileSystem::key(work.path())] = Failure::PermissionDenied;
    try {
        ListFiles(files, work.path(), QStringLiteral("*.*"));
        // Reached only if ListFiles returned normally.
        FAIL() << "a refused listing must fail";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), Failure::PermissionDenied);
    }
}

// ---- BrowseForFolder ----

TEST(BrowseForFolderTest, AsksWithTitleAndStartFolder) {
    // Records each call. With one answer queued, the second call gets an empty string, which is
    // read as a cancel.
    ScriptedDialogs dialogs;
    dialogs.answerBrowseFolder(QStringLiteral("/data/texts"));
    EXPECT_EQ(BrowseForFolder(dialogs, QStringLiteral("Pick:"), QStringLiteral("/data")),
              QStringLiteral("/data/texts"));
    EXPECT_TRUE(BrowseForFolder(dialogs, QStringLiteral("Pick:"), QString()).isEmpty()); // cancelled
    // ASSERT stops the test before calls()[0] is read when the count is wrong.
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[0].kind, ScriptedDialogs::Kind::BrowseFolder);
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Pick:"));
    EXPECT_EQ(dialogs.calls()[0].folder, QStringLiteral("/data"));
}

// ---- IsInList ----

// Counts the rows read, to show that the search does not stop at a match.
class CountingRows : public FileListModel {
public:
    // Counts each read and then defers to the model, so the answer is unchanged.
    QString path(int index) const override {
        ++reads;
        return FileListModel::path(index);
    }
    // Mutable because path() is const.
    mutable int reads = 0;
};

struct InListCase {
    const char* name;
    QString text;
    bool found;
};

void PrintTo(const InListCase& c, std::ostream* out) {
    *out << c.name;
}

class IsInListTest : public ::testing::TestWithParam<InListCase> {};

// The count stays 3 even when the first row matches, so IsInList reads every row. Matching is
// exact and case sensitive.
TEST_P(IsInListTest, ExactCaseSensitiveAndEveryRowRead) {
    CountingRows rows;
    for (const char* path : {"/t/first.txt", "/t/Mixed.txt", "/t/last.txt"})
        rows.append(QString::fromUtf8(path));
    // The list holds three rows, so every case expects exactly three reads.
    EXPECT_EQ(IsInList(rows, GetParam().text), GetParam().found);
    EXPECT_EQ(rows.reads, 3);
}

INSTANTIATE_TEST_SUITE_P(Texts, IsInListTest,
                         ::testing::Values(InListCase{"FirstRow", "/t/first.txt", true},
                                           InListCase{"OnlyInLastRow", "/t/last.txt", true},
                                           InListCase{"OtherCase", "/t/mixed.txt", false},
                                           InListCase{"TrailingSpace", "/t/last.txt ", false},
                                           InListCase{"Empty", "", false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// An empty model with empty text gives false, with no row to read.
TEST(IsInListEmpty, EmptyListHoldsNothing) {
    FileListModel rows;
    EXPECT_FALSE(IsInList(rows, QString()));
}

} // namespace
