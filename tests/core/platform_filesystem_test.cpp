#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "platform/system/NativeText.h"
#include "platform/system/WildcardPattern.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Wildcard patterns ----

struct PatternCase {
    const char* pattern;
    const char* name;
    bool matches;
};

void PrintTo(const PatternCase& c, std::ostream* out) {
    *out << '"' << c.pattern << "\" ~ \"" << c.name << '"';
}

class WildcardPatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(WildcardPatternTest, Matches) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(WildcardPattern(QString::fromUtf8(c.pattern)).matches(QString::fromUtf8(c.name)), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Patterns, WildcardPatternTest,
                         ::testing::Values(PatternCase{"*.txt", "a.txt", true}, PatternCase{"*.txt", "NOTES.TXT", true},
                                           PatternCase{"*.TXT", "b.Txt", true}, PatternCase{"*.txt", "c.txtx", false},
                                           PatternCase{"*.txt", "txt", false}, PatternCase{"*.txt", ".txt", true},
                                           PatternCase{"*.txt", "a.txt.bak", false}, PatternCase{"*.*", "noext", true},
                                           PatternCase{"*.*", ".hidden", true}, PatternCase{"*.doc", "a.docx", false},
                                           PatternCase{"?.txt", "ab.txt", false},
                                           PatternCase{"?.txt", "\u00c9.txt", true},
                                           PatternCase{"?.txt", "\U0001F600.txt", true},
                                           PatternCase{"a?b", "a\U0001F600\U0001F600b", false},
                                           PatternCase{"*", "**.1", true}, PatternCase{"a*", "a*b", true},
                                           PatternCase{"a*b*c", "axxbyyc", true}, PatternCase{"a*b*c", "axxbyy", false},
                                           PatternCase{"*. TXT ", "a.txt", false}, PatternCase{"*", "", true}));

// ---- Attributes, sub-folders and identity on a real folder ----

class FileSystemTest : public ::testing::Test {
protected:
    FileSystemTest() {
        work.write("plain.txt", "x");
        work.write(".dot", "x");
        work.write("ro.txt", "x");
        work.write(".dotro", "x");
        QFile::setPermissions(work.file("ro.txt"), QFile::ReadOwner);
        QFile::setPermissions(work.file(".dotro"), QFile::ReadOwner);
        work.write("Beta/x", "x");
        work.write("alpha/x", "x");
        work.write(".hiddenfolder/x", "x");
        QFile::link(work.file("plain.txt"), work.file("file-link"));
        QFile::link(work.file("alpha"), work.file("Gamma-link"));
        QFile::link(work.file("nowhere"), work.file("broken"));
    }
    TempFolder work;
    FileSystem files;
};

struct AttributeCase {
    const char* name;
    const char* path;
    int value;
};

void PrintTo(const AttributeCase& c, std::ostream* out) {
    *out << c.name;
}

class AttributeCases : public FileSystemTest, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeCases, ValueAsTheProgramKnowsIt) {
    EXPECT_EQ(files.attributes(work.file(QString::fromUtf8(GetParam().path))), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AttributeCases,
    ::testing::Values(AttributeCase{"RegularFile", "plain.txt", 32}, AttributeCase{"DotFile", ".dot", 34},
                      AttributeCase{"ReadOnlyFile", "ro.txt", 33}, AttributeCase{"ReadOnlyDotFile", ".dotro", 35},
                      AttributeCase{"Folder", "alpha", 16}, AttributeCase{"FolderWithSeparator", "alpha/", 16},
                      AttributeCase{"HiddenFolder", ".hiddenfolder", 18},
                      AttributeCase{"LinkToFile", "file-link", 1024 + 32},
                      AttributeCase{"LinkToFolder", "Gamma-link", 1024 + 16},
                      AttributeCase{"BrokenLink", "broken", 1024}),
    [](const auto& tested) { return std::string(tested.param.name); });

int failureOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}

TEST_F(FileSystemTest, MissingPathsFailWithTheirClassicNumbers) {
    EXPECT_EQ(failureOf([&] { files.attributes(work.file("missing.txt")); }), Failure::FileNotFound);
    EXPECT_EQ(failureOf([&] { files.attributes(work.file("missing/a.txt")); }), Failure::PathNotFound);
    EXPECT_EQ(failureOf([&] { files.subFolderNames(work.file("missing")); }), Failure::PathNotFound);
    EXPECT_EQ(failureOf([&] { files.listNames(work.file("missing"), "*.*", false); }), Failure::PathNotFound);
}

TEST_F(FileSystemTest, SubFoldersSortedWithoutRegardToCaseLinksIncluded) {
    EXPECT_EQ(files.subFolderNames(work.path()), (QStringList{".hiddenfolder", "alpha", "Beta", "Gamma-link"}));
    EXPECT_EQ(files.listNames(work.path(), "*", true),
              (QStringList{".dot", ".dotro", ".hiddenfolder", "alpha", "Beta", "broken", "file-link", "Gamma-link",
                           "plain.txt", "ro.txt"}));
}

// An entry whose status cannot be read at all is left out; here a name whose bytes are not valid
// in the file-name encoding, so the name the listing gives back leads nowhere.
// A name whose bytes are not UTF-8 is listed with stand-ins for them, and the path made of it names
// that file, not the one whose name holds U+FFFD where those bytes were.
TEST_F(FileSystemTest, NamesThatAreNotUtf8AreListedAndReadWithTheirOwnBytes) {
    const QByteArray folder = QFile::encodeName(work.path());
    const auto make = [&](const char* name, const QByteArray& content) {
        const int fd = ::open((folder + '/' + name).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, content.constData(), std::size_t(content.size())), content.size());
        ::close(fd);
    };
    make("bad\xff.txt", "own bytes\n");
    make("bad\xef\xbf\xbd.txt", "the other file\n");
    const QString bad = NativeText::decode("bad\xff.txt");
    const QString replaced = QString::fromUtf8("bad\xef\xbf\xbd.txt");
    for (const bool folders : {false, true}) {
        const QStringList names = files.listNames(work.path(), "*.txt", folders);
        EXPECT_EQ(names, (QStringList{bad, replaced, "plain.txt", "ro.txt"})) << names.join(u'|').toStdString();
    }
    std::vector<QString> listed;
    for (const ListedFile& file : files.listFiles(work.path(), "bad*"))
        listed.push_back(file.name);
    EXPECT_EQ(listed, (std::vector<QString>{bad, replaced}));

    const QString path = work.path() + u'/' + bad;
    const FileBytes read = files.readAll(path);
    EXPECT_EQ(QByteArray(read.data.get(), qsizetype(read.size)), "own bytes\n");
    EXPECT_TRUE(files.canOpen(path));
    EXPECT_EQ(files.fileSize(path), 10u);
    EXPECT_FALSE(files.canOpen(work.path() + QStringLiteral("/bad") + QChar(0xDCFE) + QStringLiteral(".txt")));
}

TEST(FileSystemOrder, NamesCompareInCapitalsThenByteOrder) {
    TempFolder folder;
    for (const char* name : {"_x.txt", "ax.txt", "B.txt", "b.txt", "[1].txt", "Z.txt"})
        folder.write(QString::fromLatin1(name), "x");
    // In capitals "AX" < "B" < "Z" < "[" < "_"; "B.txt" and "b.txt" tie and keep byte order.
    EXPECT_EQ(FileSystem().listNames(folder.path(), "*.txt", false),
              (QStringList{"ax.txt", "B.txt", "b.txt", "Z.txt", "[1].txt", "_x.txt"}));
}

// Names past ASCII, and names that agree in capitals up to where one of them leaves ASCII, in the
// same order as sorting by their capitals (ties in byte order).
TEST(FileSystemOrder, NamesPastAsciiCompareInCapitalsToo) {
    TempFolder folder;
    const QStringList names = {QString::fromUtf8("\u00e9t\u00e9.txt"),
                               QString::fromUtf8("\u00c9T\u00c9.txt"),
                               QStringLiteral("ete.txt"),
                               QString::fromUtf8("stra\u00dfe.txt"),
                               QStringLiteral("STRASSE.txt"),
                               QStringLiteral("strasse.txt"),
                               QString::fromUtf8("ab\u00e7.txt"),
                               QStringLiteral("ab.txt"),
                               QStringLiteral("AB_.txt"),
                               QString::fromUtf8("\u0416.txt"),
                               QString::fromUtf8("\u0436.txt"),
                               QStringLiteral("z.txt")};
    for (const QString& name : names)
        folder.write(name, "x");
    std::vector<std::pair<QString, QString>> keyed;
    for (const QString& name : names)
        keyed.emplace_back(name.toUpper(), name);
    std::sort(keyed.begin(), keyed.end());
    QStringList expected;
    for (const auto& key : keyed)
        expected << key.second;
    EXPECT_EQ(FileSystem().listNames(folder.path(), "*.txt", false), expected);
    QStringList listed;
    for (const ListedFile& file : FileSystem().listFiles(folder.path(), "*.txt"))
        listed << file.name;
    EXPECT_EQ(listed, expected);
}

TEST_F(FileSystemTest, IdentityFollowsLinks) {
    const auto folder = files.identity(work.file("alpha"));
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(files.identity(work.file("Gamma-link/")), folder);
    EXPECT_NE(files.identity(work.file("Beta")), folder);
    EXPECT_FALSE(files.identity(work.file("broken")).has_value());
}

} // namespace

// ---- The listing with its files' status, against the queries by path ----

// Each listed file as listNames (files only), canOpen and attributes tell it by path; a pipe and a
// name that leads nowhere included, folders and links to them left out.
TEST_F(FileSystemTest, ListedFilesAgreeWithTheQueriesByPath) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(work.file("pipe")).constData(), 0600), 0);
    // Names past ASCII, valid in the encoding or not, and one with a control character.
    for (const char* name : {"/bad\xff.txt", "/\xc3\xa9t\xc3\xa9.txt", "/ctl\x01.txt"}) {
        const int fd = ::open((QFile::encodeName(work.path()) + name).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    for (const QString& pattern : {QStringLiteral("*"), QStringLiteral("*.TXT"), QStringLiteral(".d*")}) {
        const std::vector<ListedFile> listed = files.listFiles(work.path(), pattern);
        QStringList names;
        for (const ListedFile& file : listed) {
            names << file.name;
            const QString path = work.file(file.name);
            EXPECT_EQ(file.canOpen, files.canOpen(path)) << path.toStdString();
            ASSERT_TRUE(file.attributes.has_value());
            EXPECT_EQ(*file.attributes, files.attributes(path)) << path.toStdString();
        }
        EXPECT_EQ(names, files.listNames(work.path(), pattern, false)) << pattern.toStdString();
    }
    EXPECT_EQ(failureOf([&] { files.listFiles(work.file("missing"), "*"); }), Failure::PathNotFound);
}

// A path of `length` characters inside `folder`, its last part `name`, in parts short enough for
// any file system.
QString pathOfLength(const QString& folder, int length, const QString& name) {
    QString path = folder;
    while (path.size() + 1 + name.size() < length) {
        const qsizetype part = std::min<qsizetype>(100, length - path.size() - 2 - name.size());
        path += u'/' + QString(std::max<qsizetype>(part, 1), u'd');
    }
    return path + u'/' + name;
}

// Reads find the file whatever its path: plain ASCII or not, short or long (the count turns plain
// paths into the system's form in room of its own, any other path as everywhere else).
TEST(FileSystemRead, AFileIsFoundWhateverItsPath) {
    TempFolder folder;
    const FileSystem files;
    const QString nonAscii = QStringLiteral("\u00e9t\u00e9 \u65e5\u672c.txt");
    QStringList paths{folder.file(QStringLiteral("plain.txt")), folder.file(nonAscii)};
    for (const int length : {511, 512, 513, 700})
        for (const QString& name : {QStringLiteral("a.txt"), nonAscii})
            paths << pathOfLength(folder.path(), length, name);
    for (const QString& path : paths) {
        QDir().mkpath(QFileInfo(path).path());
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly)) << path.toStdString();
        made.write(QFile::encodeName(path));
        made.close();
        const FileBytes read = files.readAll(path);
        EXPECT_EQ(QByteArray(read.data.get(), static_cast<qsizetype>(read.size)), QFile::encodeName(path))
            << path.size() << " " << path.toStdString();
    }
    EXPECT_EQ(failureOf([&] { files.readAll(folder.file(QStringLiteral("\u00e9t\u00e9 \u65e5\u672c.tx"))); }),
              Failure::FileNotFound);
}

// A system that can give `available` bytes, counting how often it is asked.
class CountedMemory : public FileSystem {
public:
    explicit CountedMemory(std::size_t available) : available_(available) {}
    std::size_t availableMemory() const override {
        ++asked;
        return available_;
    }
    mutable int asked = 0;

private:
    std::size_t available_;
};

// Small files are checked against one figure, less what the reads since have taken: the system is
// asked once for many of them, and a file that no longer fits what is left still fails with 7.
TEST(FileSystemMemory, SmallReadsShareOneFigureLessWhatTheyTook) {
    TempFolder folder;
    const QString path = folder.write("small.txt", QByteArray(4000, 'x'));
    const CountedMemory plenty(std::size_t{1} << 30);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(plenty.readAll(path).size, 4000u);
    EXPECT_EQ(plenty.asked, 1);

    const CountedMemory scarce(10000);
    EXPECT_EQ(scarce.readAll(path).size, 4000u);
    EXPECT_EQ(scarce.readAll(path).size, 4000u);
    EXPECT_EQ(failureOf([&] { scarce.readAll(path); }), Failure::OutOfMemory);
}
