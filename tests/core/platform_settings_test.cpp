/*
 * Tests SettingsStore, which reads and writes string values under the program's section of an INI
 * file that other programs share. Each write reaches the disk at once, so a fresh store on the
 * same file sees it. The store's file bytes and round trips are checked against QSettings for
 * awkward characters, control codes, lone surrogates and U+FEFF. Shared, damaged and random files
 * check that every write keeps other programs' keys and bytes. A table of node kinds checks that
 * only a regular file, or a link to one, is replaced, keeping its owner and mode; refused nodes
 * raise one PathFileAccessError, and the store then keeps values in memory.
 */
#include "platform/system/Failure.h"
#include "platform/system/SettingsStore.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SettingsStore, AbsentKeysGiveTheDefaultAndWritesReplace) {
    TempFolder folder;
    SettingsStore store(folder.file(QStringLiteral("Vendrake/Vendrake.ini")));
    // With no file present yet, read falls back to the default it is given.
    EXPECT_EQ(store.read(QStringLiteral("Extension"), QStringLiteral("txt")), QStringLiteral("txt"));
    EXPECT_EQ(store.read(QStringLiteral("LastFolder"), QString()), QString());
    store.write(QStringLiteral("Extension"), QStringLiteral(" TXT "));
    store.write(QStringLiteral("Extension"), QStringLiteral("log"));
    EXPECT_EQ(store.read(QStringLiteral("Extension"), QStringLiteral("txt")), QStringLiteral("log"));
    // An empty value that has been written counts as present, so it wins over the default "x".
    store.write(QStringLiteral("LastFolder"), QString());
    EXPECT_EQ(store.read(QStringLiteral("LastFolder"), QStringLiteral("x")), QString());
}

TEST(SettingsStore, WritesReachTheDiskAtOnceUnderTheSection) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Vendrake/Vendrake.ini"));
    SettingsStore(file).write(QStringLiteral("Option2"), QStringLiteral("True"));
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray content = ini.readAll();
    // The file carries the program's section header and writes the key as key=value, with no
    // spaces around '='.
    EXPECT_TRUE(content.contains("Quorrelin")) << content.constData();
    EXPECT_TRUE(content.contains("Option2=True")) << content.constData();
    // A second store on the same file (another copy of the program) sees the write.
    EXPECT_EQ(SettingsStore(file).read(QStringLiteral("Option2"), QStringLiteral("0")), QStringLiteral("True"));
}

// A value the file already holds, however it is written there, leaves the file as it was (the same
// file, not a replacement); a changed one replaces it.
TEST(SettingsStore, AValueTheFileHoldsIsNotWrittenAgain) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Vendrake/Vendrake.ini"));
    SettingsStore store(file);
    // This is the file's inode. An unchanged inode means the file was not replaced; a changed one
    // means a new file has taken its name.
    const auto inode = [&] {
        struct stat info {};
        ::stat(QFile::encodeName(file).constData(), &info);
        return info.st_ino;
    };
    // The cases are plain text, text that needs quoting and escapes, and the empty string. Each
    // must be recognised as already held, however it is quoted in the file.
    for (const QString& text : {QStringLiteral("txt"), QStringLiteral(" a;b, \"c\" "), QString()}) {
        store.write(QStringLiteral("Extension"), text);
        const auto written = inode();
        // The same value again: the store must compare it with the value the file already holds
        // and skip the write.
        store.write(QStringLiteral("Extension"), text);
        EXPECT_EQ(inode(), written) << text.toStdString();
        EXPECT_EQ(store.read(QStringLiteral("Extension"), QStringLiteral("x")), text);
    }
    const auto before = inode();
    // A different value must be written, and it shows up as a new inode.
    store.write(QStringLiteral("Extension"), QStringLiteral("log"));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(store.read(QStringLiteral("Extension"), QStringLiteral("x")), QStringLiteral("log"));
}

TEST(SettingsStore, EveryCharacterFromOneTo255AndOfTheCodePageRoundTrips) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Vendrake/Vendrake.ini"));
    QString all;
    // Every code unit from 1 to 255, followed by characters outside Latin-1 and the INI syntax
    // characters: space, semicolon, '#', '=', brackets, backslash and both quote marks.
    for (char16_t c = 1; c <= 0xFF; ++c)
        all += QChar(c);
    all += QStringLiteral(u"\u20AC\u0160\u0152\u017D\u0178\u2122 ;#=[]\\\"'");
    SettingsStore(file).write(QStringLiteral("Snapshot"), all);
    // This reads through a second store, so the value comes from the file and not from memory.
    EXPECT_EQ(SettingsStore(file).read(QStringLiteral("Snapshot"), QString()), all);
}

// A U+FEFF where a run of plain text opens (the value's start, after an escape) is no byte-order
// mark to QSettings either.
TEST(SettingsStore, AZeroWidthNoBreakSpaceAnywhereRoundTrips) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Vendrake/Vendrake.ini"));
    // U+FEFF at the value's start, after escaped control characters, at the end, before the
    // letters "1f", and after a non-ASCII letter.
    for (const QString& text : {QStringLiteral(u"\uFEFFa"), QStringLiteral(u"\f\f\uFEFF\f"), QStringLiteral(u"a\uFEFF"),
                                QStringLiteral(u"\uFEFF1f"), QStringLiteral(u"\u00e9\uFEFF")}) {
        SettingsStore(file).write(QStringLiteral("Snapshot"), text);
        EXPECT_EQ(SettingsStore(file).read(QStringLiteral("Snapshot"), QString()), text);
        // QSettings must read the same file back to the same text, so the store's escaping agrees
        // with QSettings.
        QSettings reader(file, QSettings::IniFormat);
        EXPECT_EQ(reader.value(QStringLiteral("Quorrelin Software/Snapshot")).toString(), text);
    }
}

// UTF-8 has no form for a surrogate without its pair: the file holds "?" for it, as QSettings
// writes it, and writing the same text again leaves the file alone.
TEST(SettingsStore, ALoneSurrogateIsHeldAsAQuestionMark) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Vendrake/Vendrake.ini"));
    // The text begins with a lone low surrogate and holds NUL characters. QStringLiteral keeps the
    // embedded NULs because its length is taken from the literal.
    const QString text = QString(QChar(0xDFFF)) + QStringLiteral("\n\0\0/\0") + QChar(0x7500);
    QString held = text;
    // Only the surrogate changes; the NULs and other characters survive.
    held[0] = u'?';
    SettingsStore(file).write(QStringLiteral("LastFolder"), text);
    EXPECT_EQ(SettingsStore(file).read(QStringLiteral("LastFolder"), QString()), held);
    const QByteArray written = folder.read(file);
    // The value read back differs from the one written, yet writing the same text again leaves the
    // file byte-identical. The comparison must therefore use the text as the file would hold it.
    SettingsStore(file).write(QStringLiteral("LastFolder"), text);
    EXPECT_EQ(folder.read(file), written);
}

TEST(SettingsStore, AStoreThatCannotBeWrittenFailsNamingItsFile) {
    // Tests run as root, for whom no permission bit stops a write: the store is made unwritable by
    // its place instead.
    const std::pair<const char*, std::function<void(const TempFolder&)>> cases[] = {
        {"a folder where the file should be",
         [](const TempFolder& folder) { folder.makeFolder(QStringLiteral("Vendrake/Vendrake.ini")); }},
        {"a file where its folder should be",
         [](const TempFolder& folder) { folder.write(QStringLiteral("Vendrake"), "not a folder"); }},
    };
    // Each case gets a fresh folder, so the two obstacles never meet.
    for (const auto& [name, prepare] : cases) {
        TempFolder folder;
        prepare(folder);
        const QString file = folder.file(QStringLiteral("Vendrake/Vendrake.ini"));
        try {
            SettingsStore(file).write(QStringLiteral("Extension"), QStringLiteral("txt"));
            // The code only gets here if the write did not throw, and that counts as a failure for
            // the case.
            ADD_FAILURE() << name;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), Failure::PathFileAccessError) << name;
            // The description names the full settings file path, whichever part of it blocked the
            // write.
            EXPECT_EQ(failure.description(), QStringLiteral("Path/File access error: ") + file) << name;
        }
    }
}

TEST(SettingsStore, WritesTheFileAsQSettingsWouldAndReadsBackEveryText) {
    QString control;
    // Each control character is followed by the letters "1f", which look like hex digits coming
    // right after it.
    for (char16_t c = 1; c < 0x20; ++c)
        control += QChar(c) + QStringLiteral("1f");
    const QString texts[] = {QString(),
                             QStringLiteral(" leading"),
                             QStringLiteral("trailing "),
                             QStringLiteral("a,b"),
                             QStringLiteral("x;y"),
                             QStringLiteral("k=v"),
                             QStringLiteral("@at"),
                             QStringLiteral("@@twice"),
                             QStringLiteral("\"quoted\""),
                             QStringLiteral("back\\slash\\"),
                             QStringLiteral("nul") + QChar(0) + QStringLiteral("7"),
                             control,
                             QStringLiteral(u"\u6C49\u5B57 \U0001F600 \u00E9"),
                             QStringLiteral("%20;\"unbalanced")};
    for (const QString& text : texts) {
        // Fresh folders for each text, so each file holds only this one key.
        TempFolder ours, theirs;
        SettingsStore(ours.file(QStringLiteral("s.ini"))).write(QStringLiteral("LastFolder"), text);
        {
            // The scope ends here so QSettings writes its file when the reference is destroyed,
            // before the comparison below.
            QSettings reference(theirs.file(QStringLiteral("s.ini")), QSettings::IniFormat);
            reference.setValue(QStringLiteral("Quorrelin Software/LastFolder"), text);
        }
        // The files must be equal byte for byte: section name, key, quoting and escaping must all
        // match what QSettings writes.
        EXPECT_EQ(ours.read(QStringLiteral("s.ini")), theirs.read(QStringLiteral("s.ini"))) << text.toStdString();
        EXPECT_EQ(SettingsStore(ours.file(QStringLiteral("s.ini"))).read(QStringLiteral("LastFolder"), {}), text)
            << text.toStdString();
    }
}

TEST(SettingsStore, AReadRightAfterAWriteOfTheSameSizeSeesIt) {
    // Writes come faster than the clock ticks (on a disk in memory, as here where there is one); a
    // reader that goes by size and time must not keep the old text.
    QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                             ? QStringLiteral("/dev/shm/settings-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/settings-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    SettingsStore store(folder.filePath(QStringLiteral("Vendrake/Vendrake.ini")));
    for (int i = 0; i < 50; ++i) {
        // The two texts alternate with the same length, so the file's size never changes between
        // writes; only the content does.
        const QString text = i % 2 ? QStringLiteral("abc") : QStringLiteral("xyz");
        store.write(QStringLiteral("Extension"), text);
        ASSERT_EQ(store.read(QStringLiteral("Extension"), {}), text) << i;
    }
}

// A settings file that other programs write too, or that was damaged.
struct SharedFileCase {
    std::string name;
    // The bytes the file holds before the store first touches it.
    QByteArray content;
    std::vector<QByteArray> kept; // parts of others that every write must leave as they are
};

void PrintTo(const SharedFileCase& c, std::ostream* out) {
    *out << c.name;
}

// Deterministic for each seed, so a random case is the same on every run. Each byte is the low
// eight bits of one generator output.
QByteArray randomBytes(unsigned seed, int size) {
    std::mt19937 generator(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Every key outside the program's section, as a QSettings reader sees them.
QVariantMap othersKeys(const QString& file) {
    // This is QSettings' own view, used to check that the store changed no key in any other
    // section, however it rewrote the file.
    QSettings reader(file, QSettings::IniFormat);
    QVariantMap keys;
    for (const QString& key : reader.allKeys())
        if (!key.startsWith(QStringLiteral("Quorrelin Software/"))) keys.insert(key, reader.value(key));
    return keys;
}

class SharedSettingsFile : public ::testing::TestWithParam<SharedFileCase> {};

TEST_P(SharedSettingsFile, EveryWriteReachesTheFileAndLeavesTheRestAsItWas) {
    const SharedFileCase& c = GetParam();
    TempFolder folder;
    // The file starts as the case's bytes, which need not be valid INI.
    const QString file = folder.write(QStringLiteral("Vendrake/Vendrake.ini"), c.content);
    const QVariantMap othersBefore = othersKeys(file);
    // The snapshot holds characters with meaning in INI: a leading '@', quotes, a backslash,
    // comma, semicolon and '='. It then adds a control character, a tab, a character outside
    // Latin-1 and a trailing space.
    QString snapshot = QStringLiteral("@/s/a.txt|/s/\"b\".txt|C:\\x, y;z=1|");
    snapshot += QChar(1) + QStringLiteral("1\t\u20AC ");
    const std::pair<const char*, QString> writes[] = {
        {"Snapshot", snapshot},
        {"Option1", QStringLiteral("True")},
        {"Option2", QStringLiteral("False")},
        {"Option3", QStringLiteral("False")},
        {"Option1", QStringLiteral("False")},
        {"Option2", QStringLiteral("True")},
        {"Extension", QStringLiteral(" TXT ")},
        {"LastFolder", QStringLiteral("/home/user/a, b;c")},
    };
    SettingsStore store(file);
    for (const auto& [key, text] : writes) {
        // Every write must succeed, even on damaged or random content.
        EXPECT_NO_THROW(store.write(QString::fromLatin1(key), text)) << key;
        const QByteArray now = folder.read(file);
        // Read back through a new store each time, so the value comes from the file that was just
        // written.
        EXPECT_EQ(SettingsStore(file).read(QString::fromLatin1(key), QStringLiteral("absent")), text)
            << key << "\n"
            << now.toStdString();
        // The kept slices of other programs' text must survive byte for byte after every write,
        // not only at the end.
        for (const QByteArray& part : c.kept)
            EXPECT_TRUE(now.contains(part)) << key << ": lost " << part.toStdString();
    }
    EXPECT_EQ(othersKeys(file), othersBefore);
    // Option1 and Option2 end with the values of their later writes, and Option3 keeps its only
    // value.
    const std::pair<const char*, QString> last[] = {{"Snapshot", snapshot},
                                                    {"Option1", QStringLiteral("False")},
                                                    {"Option2", QStringLiteral("True")},
                                                    {"Option3", QStringLiteral("False")}};
    for (const auto& [key, text] : last)
        EXPECT_EQ(store.read(QString::fromLatin1(key), {}), text) << key;
}

std::vector<SharedFileCase> sharedFiles() {
    // The hand-written cases cover comments, lines without '=', trailing notes, and the program's
    // section under both its percent-encoded and plain names. They also cover CR LF line ends with
    // a byte-order mark, a section given twice, and files that end inside a quote, after a
    // backslash or in a comment.
    std::vector<SharedFileCase> cases = {
        {"Empty", {}, {}},
        {"OtherSectionsCommentsAndALineWithoutEquals",
         "; shared by the Vendrake programs\n"
         "[Other App]\n"
         "# written by hand\n"
         "name = value with spaces\n"
         "just a line without an equals sign\n"
         "key two=x ; a note\n"
         "\n"
         "[Quorrelin%20Software]\n"
         "Option3=True\n"
         "not a setting either\n"
         "\n"
         "[Zeta]\n"
         "z=1\n",
         {"; shared by the Vendrake programs\n[Other App]\n# written by hand\nname = value with spaces\n"
          "just a line without an equals sign\nkey two=x ; a note\n\n[Quorrelin%20Software]\n",
          "not a setting either\n", "\n[Zeta]\nz=1\n"}},
        {"SectionNamedPlainlyWithCrLfAndByteOrderMark",
         "\xEF\xBB\xBF[Other]\r\nk=v\r\n[Quorrelin Software]\r\nOption1 = True\r\n; note\r\n[Last]\r\nl=1",
         {"\xEF\xBB\xBF[Other]\r\nk=v\r\n[Quorrelin Software]\r\nOption1 = ", "; note\r\n[Last]\r\nl=1"}},
        {"SectionTwiceAndTheSameKeyElsewhere",
         "[Quorrelin%20Software]\nOption1=True\n[Other]\nOption1=keep\n[Quorrelin%20Software]\nOption1=True\n",
         {"[Other]\nOption1=keep\n"}},
        {"EndsInsideAQuote", "[Other]\nk=\"never closed\nmore", {"[Other]\nk=\"never closed\nmore"}},
        {"EndsWithABackslash", "[Other]\nk=v\\", {"[Other]\nk=v\\"}},
        {"EndsWithABackslashInsideAQuote", "[Other]\nk=\"open\\", {"[Other]\nk=\"open\\"}},
        {"EndsWithAComment", "[Other]\nk=v\n; last words", {"[Other]\nk=v\n; last words"}},
    };
    // Six files of 4096 random bytes each. The whole content is listed as kept, so the store may
    // add its own text but must leave the original run intact.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const QByteArray bytes = randomBytes(seed, 4096);
        cases.push_back({"RandomBytes" + std::to_string(seed), bytes, {bytes}});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, SharedSettingsFile, ::testing::ValuesIn(sharedFiles()),
                         [](const auto& tested) { return tested.param.name; });

// ---- What the settings file may be: only a regular file is ever replaced ----

// What a user sees of a node: its kind and permissions, owner, group, device number and (for a
// node that must stay the same) its identity, and a regular file's bytes.
struct Node {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    // Taken from st_rdev, so for a device node it is the device the node stands for.
    dev_t device = 0;
    // Compared as well, so a node replaced by a new file shows as changed even when its bytes
    // match.
    ino_t inode = 0;
    QByteArray bytes;
    // The defaulted equality compares every field, bytes included.
    bool operator==(const Node&) const = default;
};

void PrintTo(const Node& node, std::ostream* out) {
    *out << "mode " << std::oct << node.mode << std::dec << ", owner " << node.owner << ':' << node.group << ", device "
         << node.device << ", inode " << node.inode << ", " << node.bytes.size() << " bytes";
}

Node nodeAt(const QString& path) {
    struct stat info {};
    // A missing path gives an all-default Node. lstat describes a link itself, not what it leads
    // to.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return {};
    Node node{info.st_mode, info.st_uid, info.st_gid, info.st_rdev, info.st_ino, {}};
    // Other kinds keep empty bytes, so a pipe is never opened here and cannot block the test.
    if (S_ISREG(info.st_mode))
        if (QFile file(path); file.open(QIODevice::ReadOnly)) node.bytes = file.readAll();
    return node;
}

// Another program's part of the file, with bytes that are not text, and the program's own line.
const QByteArray kShared = "; shared by the Vendrake programs\n[Other App]\nname = x ; note\n\xFF\xFE\x01 odd\n"
                           "[Quorrelin%20Software]\nExtension=txt\n[Last]\nz=1";

// Used as an owner other than root, and as the user the child process becomes.
constexpr uid_t kNobody = 65534;

struct SettingsTarget {
    const char* name;
    // Cases that make devices or change owners need root, and they are skipped otherwise.
    bool needsRoot;
    // Makes "Vendrake.ini" in the folder and returns the node the settings end up in (the file, or
    // what its link leads to).
    std::function<QString(const TempFolder&)> make;
    bool written; // else refused, the node left as it was
};

void PrintTo(const SettingsTarget& c, std::ostream* out) {
    *out << c.name;
}

// The mode is set after writing, so each case gets exactly the permissions it names.
QString sharedFile(const TempFolder& folder, const char* name, mode_t mode) {
    const QString path = folder.write(QString::fromLatin1(name), kShared);
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

// A private copy of the null device, never the system's own.
QString nullDevice(const TempFolder& folder, const char* name) {
    const QString path = folder.file(QString::fromLatin1(name));
    // An empty path is returned when mknod fails, as it does without the right privilege; the
    // caller then skips the case.
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) return {};
    return path;
}

QString linkTo(const TempFolder& folder, const QString& target) {
    // The link's target is only the target's file name, so it resolves inside the same folder. The
    // function returns the target, which is the node the writes should reach.
    QFile::link(QFileInfo(target).fileName(), folder.file(QStringLiteral("Vendrake.ini")));
    return target;
}

class SettingsTargets : public ::testing::TestWithParam<SettingsTarget> {};

TEST_P(SettingsTargets, OnlyARegularFileIsReplacedKeepingItsOwnerModeAndEveryOtherByte) {
    const SettingsTarget& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root";
    TempFolder folder;
    const QString node = c.make(folder);
    // An empty path from make means this node kind could not be created here.
    if (node.isEmpty()) GTEST_SKIP() << "this kind of file cannot be made here";
    const QString file = folder.file(QStringLiteral("Vendrake.ini"));
    const Node nodeBefore = nodeAt(node);
    const Node fileBefore = nodeAt(file);
    // These are the names in the folder before the writes. Any temporary file the store makes must
    // be gone afterwards.
    const QStringList namesBefore = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    SettingsStore store(file);
    std::optional<Failure> first;
    try {
        // Only the first write may throw. Its failure is kept so the checks below can look at it.
        store.write(QStringLiteral("Extension"), QStringLiteral("log"));
    } catch (const Failure& failure) {
        first = failure;
    }
    // A second and third write: the user has been told once.
    EXPECT_NO_THROW(store.write(QStringLiteral("Option1"), QStringLiteral("True")));
    EXPECT_NO_THROW(store.write(QStringLiteral("Extension"), QStringLiteral("csv")));
    // The program goes on with what it was given, in the file or in memory.
    EXPECT_EQ(store.read(QStringLiteral("Extension"), {}), QStringLiteral("csv"));
    EXPECT_EQ(store.read(QStringLiteral("Option1"), {}), QStringLiteral("True"));

    const Node nodeAfter = nodeAt(node);
    // nodeAt uses lstat on the path itself, so a link must still be a link afterwards and not a
    // regular file that replaced it.
    EXPECT_EQ(nodeAt(file).mode, fileBefore.mode); // a link stays a link, a node keeps its kind
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), namesBefore);
    if (c.written) {
        EXPECT_FALSE(first) << first->description().toStdString();
        EXPECT_EQ(nodeAfter.mode, nodeBefore.mode);
        EXPECT_EQ(nodeAfter.owner, nodeBefore.owner);
        EXPECT_EQ(nodeAfter.group, nodeBefore.group);
        QByteArray expected = nodeBefore.bytes;
        // The two writes land where the old line was: Extension changes and Option1 is added right
        // after it, and every other byte stays the same.
        expected.replace("Extension=txt\n", "Extension=csv\nOption1=True\n");
        EXPECT_EQ(nodeAfter.bytes.toStdString(), expected.toStdString());
        EXPECT_EQ(SettingsStore(file).read(QStringLiteral("Extension"), {}), QStringLiteral("csv"));
    } else {
        ASSERT_TRUE(first);
        EXPECT_EQ(first->number(), Failure::PathFileAccessError);
        EXPECT_EQ(first->description(), QStringLiteral("Path/File access error: ") + file);
        // Refused nodes are compared whole: kind, owner, device, identity and bytes.
        EXPECT_EQ(nodeAfter, nodeBefore);
        // Another copy of the program finds the file as it was.
        EXPECT_EQ(SettingsStore(file).read(QStringLiteral("Option1"), QStringLiteral("absent")),
                  QStringLiteral("absent"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsTargets,
    ::testing::Values(
        SettingsTarget{"RegularFile", false, [](const TempFolder& f) { return sharedFile(f, "Vendrake.ini", 0640); },
                       true},
        SettingsTarget{"LinkToRegularFile", false,
                       [](const TempFolder& f) { return linkTo(f, sharedFile(f, "real.ini", 0604)); }, true},
        SettingsTarget{"AnotherUsersFile", true,
                       [](const TempFolder& f) {
                           // The file is owned by nobody and still writable by root, and the
                           // written branch checks that the owner stays the same after the write.
                           const QString path = sharedFile(f, "Vendrake.ini", 0600);
                           // If chown fails, the path comes back empty and the case is skipped.
                           return ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0 ? path
                                                                                                      : QString();
                       },
                       true},
        SettingsTarget{"ReadOnlyFile", false, [](const TempFolder& f) { return sharedFile(f, "Vendrake.ini", 0444); },
                       false},
        SettingsTarget{"LinkToDevice", true,
                       [](const TempFolder& f) {
                           const QString device = nullDevice(f, "null");
                           // An empty device path passes straight through, so the case is skipped.
                           return device.isEmpty() ? device : linkTo(f, device);
                       },
                       false},
        SettingsTarget{"Device", true, [](const TempFolder& f) { return nullDevice(f, "Vendrake.ini"); }, false},
        SettingsTarget{"NamedPipe", false,
                       [](const TempFolder& f) {
                           // A named pipe sits where the file should be; the write must be refused
                           // and the pipe left in place.
                           const QString path = f.file(QStringLiteral("Vendrake.ini"));
                           ::mkfifo(QFile::encodeName(path).constData(), 0644);
                           return path;
                       },
                       false},
        SettingsTarget{"Folder", false,
                       [](const TempFolder& f) { return f.makeFolder(QStringLiteral("Vendrake.ini")); }, false}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A user may be let write another user's file (here root's, open to all) but cannot give a new file
// away: the file is then not replaced, since it would change hands.
TEST(SettingsStore, AFileWhoseOwnerCannotBeKeptIsNotReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as another user";
    TempFolder folder;
    ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
    // The folder is open to all and the file writable by all, so nobody could write it in place,
    // but a replacement file would belong to nobody.
    const QString file = sharedFile(folder, "Vendrake.ini", 0666);
    const Node before = nodeAt(file);
    // The child drops to nobody while the parent stays root, so the parent can inspect the file
    // afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 1;
        // The group is set first, because after setuid to nobody the process could no longer
        // change its group.
        if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
            try {
                SettingsStore(file).write(QStringLiteral("Extension"), QStringLiteral("log"));
                status = 2;
            } catch (const Failure& failure) {
                // Only PermissionDenied that names this exact file counts as a pass.
                status = failure.number() == Failure::PermissionDenied && failure.path() == file ? 0 : 3;
            }
        }
        ::_exit(status);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: could not become another user, 2: replaced, 3: another failure";
    // The node's identity, owner and bytes are unchanged, and no stray file is left in the folder.
    EXPECT_EQ(nodeAt(file), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Vendrake.ini")});
}

TEST(SettingsStore, DefaultFileFollowsXdgConfigHome) {
    // The value is saved and restored so it does not leak into other tests. isNull tells an unset
    // variable from one set to an empty value.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/some-config");
    EXPECT_EQ(SettingsStore::defaultFile(), QStringLiteral("/tmp/some-config/Vendrake/Vendrake.ini"));
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
