/*
 * Drives Form1's save button against targets that must not be replaced and against saves that stop
 * partway, then checks the folder, the target node and the reports. Each test counts rows with
 * countBytes, and save() scripts the file dialog and, if a node or link stands at the path, a Yes
 * to the overwrite question, before pressing PushButton4. The fixture's faults object injects
 * failures: creation refusals keyed by folder, or a callback run before each write that can throw
 * or close the window. reports() and saidDone() read back the messages the scripted dialogs
 * recorded.
 */
#include "platform/system/Events.h"
#include "platform/system/Failure.h"
#include "support/FaultyFilesFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// What a save may put its rows in place of, and what is left when it cannot finish: the target is
// only ever the old file or the whole new one.
namespace {

constexpr const char* kOld = "old content\r\nkept byte for byte\r\n";

// Identifies a node by its type-and-permission bits, inode and st_rdev, the device a special file
// stands for; an equal Status afterwards means the same node of the same kind still stands at the
// path.
struct Status {
    mode_t mode = 0;
    ino_t inode = 0;
    dev_t device = 0;
    bool operator==(const Status&) const = default;
};

Status statusOf(const QString& path) {
    struct stat info {};
    // lstat does not follow a final link, so a link's own node is described; a path that cannot be
    // read gives the all-zero Status, which the tests rule out through ASSERT_NE on mode.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return {};
    return {info.st_mode, info.st_ino, info.st_rdev};
}

class SaveTarget : public FaultyFilesFixture {
protected:
    void SetUp() override {
        start();
        form().Option3->setChecked(true);
    }
    // Saves to `path`, answering the overwrite question, should it come, with Yes.
    void save(const QString& path) {
        dialogs.answerSaveFile(path);
        // exists() follows links and says false for a dangling one, so isSymLink is checked too;
        // the Yes is queued only when something stands at the path.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) dialogs.answerMessage(Dialogs::Answer::Yes);
        form().PushButton4_Click();
    }
    QStringList reports() {
        QStringList texts;
        for (const auto& message : dialogs.messages())
            if (message.title == QStringLiteral("Application Error")) texts << message.text;
        return texts;
    }
    bool saidDone() {
        for (const auto& message : dialogs.messages())
            if (message.text == QStringLiteral("Done.")) return true;
        return false;
    }
    QStringList namesIn(const QString& folder) const {
        // Hidden and System make dot files and non-regular entries such as pipes, sockets and
        // dangling links count too, so a leftover temporary file of any kind shows in the list.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// ---- Only a regular file is ever replaced ----

struct SpecialTarget {
    const char* name;
    std::function<QString(const TempFolder&)> make;
};

// Gives each case its name field in gtest output rather than a byte dump of the struct.
void PrintTo(const SpecialTarget& c, std::ostream* out) {
    *out << c.name;
}

QString makePipe(const TempFolder& work, const char* name) {
    const QString path = work.file(QString::fromLatin1(name));
    ::mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}

QString makeSocket(const TempFolder& work) {
    const QString path = work.file(QStringLiteral("socket.txt"));
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most one byte less than sun_path holds leaves the last byte of the zeroed address
    // as the terminating NUL.
    std::strncpy(address.sun_path, native.constData(), sizeof address.sun_path - 1);
    // The bound socket's node stays in the folder after the descriptor is closed, which is all the
    // test needs.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    return path;
}

class SpecialTargets : public SaveTarget, public ::testing::WithParamInterface<SpecialTarget> {};

TEST_P(SpecialTargets, AreRefusedAt130AndLeftAsTheyWere) {
    countBytes("row\n");
    const QString path = GetParam().make(work);
    const QString folder = QFileInfo(path).absolutePath();
    const Status before = statusOf(path);
    ASSERT_NE(before.mode, 0u);
    const QStringList namesBefore = namesIn(folder);

    save(path);

    const QStringList shown = reports();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Path/File access error"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Form1.PushButton4_Click at line 130\r")));
    EXPECT_FALSE(saidDone());
    EXPECT_EQ(statusOf(path), before); // the same node, still of its kind
    // Equal names show no temporary file was left beside the target.
    EXPECT_EQ(namesIn(folder), namesBefore);
    EXPECT_EQ(form().pointer().code(), PointerCode::Default);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialTargets,
    ::testing::Values(SpecialTarget{"NamedPipe", [](const TempFolder& work) { return makePipe(work, "pipe.txt"); }},
                      SpecialTarget{"LinkToNamedPipe",
                                    [](const TempFolder& work) {
                                        // The link is relative, so it resolves inside the work
                                        // folder to the pipe made beside it, and the save goes
                                        // through the link.
                                        makePipe(work, "pipe.txt");
                                        QFile::link(QStringLiteral("pipe.txt"), work.file(QStringLiteral("link.txt")));
                                        return work.file(QStringLiteral("link.txt"));
                                    }},
                      SpecialTarget{"Socket", [](const TempFolder& work) { return makeSocket(work); }},
                      SpecialTarget{"Device", [](const TempFolder&) { return QStringLiteral("/dev/null"); }}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Saving through second.txt, which points at first.txt, which points at real.txt, must write
// real.txt and leave both links pointing at the same names.
TEST_F(SaveTarget, ALinkIsFollowedAndTheReplacedFileKeepsItsPermissions) {
    countBytes("new\n");
    const QString real = work.write(QStringLiteral("real.txt"), kOld);
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // A chain of two relative links.
    QFile::link(QStringLiteral("real.txt"), work.file(QStringLiteral("first.txt")));
    QFile::link(QStringLiteral("first.txt"), work.file(QStringLiteral("second.txt")));

    save(work.file(QStringLiteral("second.txt")));

    EXPECT_TRUE(reports().isEmpty());
    EXPECT_TRUE(saidDone());
    // "new" counts 3, so the file holds the count, a TAB, the line and CR LF.
    EXPECT_EQ(work.read(QStringLiteral("real.txt")), QByteArray("3\tnew\r\n"));
    EXPECT_EQ(QFileInfo(work.file(QStringLiteral("second.txt"))).symLinkTarget(),
              work.file(QStringLiteral("first.txt")));
    EXPECT_EQ(QFileInfo(work.file(QStringLiteral("first.txt"))).symLinkTarget(), real);
    // 0640 is the owner read-write and group read set above; a replacement made with default
    // permissions would not match.
    EXPECT_EQ(statusOf(real).mode & 07777, 0640u);
    // in.txt is the fixture's counted input; no temporary name may remain.
    EXPECT_EQ(namesIn(work.path()), (QStringList{"first.txt", "in.txt", "real.txt", "second.txt"}));
}

// A folder where the user may write the old file but not create one beside it: the save is refused,
// never written over the old file in place.
TEST_F(SaveTarget, NoNewFileBesideTheTargetIsRefusedAt130AndTheOldFileKept) {
    countBytes("new\n");
    const QString folder = work.makeFolder(QStringLiteral("locked"));
    const QString old = work.write(QStringLiteral("locked/out.txt"), kOld);
    // Only creating a file in the locked folder fails; out.txt itself stays writable, so a save
    // that wrote in place would still succeed and fail this test.
    faults->creationFailures.insert(FaultyFileSystem::key(folder), Failure::PermissionDenied);

    save(old);

    const QStringList shown = reports();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Permission denied"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Form1.PushButton4_Click at line 130\r")));
    EXPECT_FALSE(saidDone());
    EXPECT_EQ(work.read(QStringLiteral("locked/out.txt")), QByteArray(kOld));
    EXPECT_EQ(namesIn(folder), QStringList{QStringLiteral("out.txt")});
}

// ---- A save that cannot finish ----

struct Interruption {
    const char* name;
    bool oldFile;     // an old file stands at the target
    bool closeWindow; // else the disk fills up
};

void PrintTo(const Interruption& c, std::ostream* out) {
    *out << c.name;
}

class InterruptedSaves : public SaveTarget, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedSaves, LeaveTheOldFileOrNoFileNeverAPartOne) {
    const Interruption& c = GetParam();
    // Three lines of 2.5 MB: the rows go to the disk in more than one write.
    const QByteArray line(2'500'000, 'a');
    countBytes(line + "\n" + line + "\n" + line + "\n");
    const QString target = work.file(QStringLiteral("out.txt"));
    if (c.oldFile) work.write(QStringLiteral("out.txt"), kOld);

    std::int64_t writtenBeside = 0;
    QByteArray targetMeanwhile = "unseen";
    // The hook gets the bytes written so far; the first call, at zero, is let through so part of
    // the content reaches the disk before the interruption.
    faults->beforeEachWrite = [&](std::int64_t written) {
        if (written == 0) return;
        // Part of the new content is on the disk by now, in a file of its own.
        for (const QString& name : namesIn(work.path()))
            if (name.startsWith(QStringLiteral("out.txt."))) writtenBeside = QFileInfo(work.file(name)).size();
        // Records what the target held mid-save: the old text, or an empty array when nothing
        // stood there.
        targetMeanwhile = QFile::exists(target) ? work.read(QStringLiteral("out.txt")) : QByteArray();
        // A thrown DiskFull stands for the full disk; otherwise the window is closed and its
        // events processed inside the save, which must then stop.
        if (!c.closeWindow) throw Failure(Failure::DiskFull);
        form().close();
        Events::process();
    };

    save(target);

    EXPECT_GT(writtenBeside, 0);
    EXPECT_EQ(targetMeanwhile, c.oldFile ? QByteArray(kOld) : QByteArray());
    EXPECT_FALSE(saidDone());
    const QStringList shown = reports();
    if (c.closeWindow) {
        // A closed window ends the save with no report at all.
        EXPECT_TRUE(shown.isEmpty());
    } else {
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Disk full"))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QStringLiteral("Form1.PushButton4_Click at line 1")));
    }
    // The target ends as it began: the old bytes, or absent.
    if (c.oldFile)
        EXPECT_EQ(work.read(QStringLiteral("out.txt")), QByteArray(kOld));
    else
        EXPECT_FALSE(QFileInfo::exists(target));
    // Nothing of the unfinished file is left behind.
    EXPECT_EQ(namesIn(work.path()),
              c.oldFile ? (QStringList{"in.txt", "out.txt"}) : QStringList{QStringLiteral("in.txt")});
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedSaves,
                         ::testing::Values(Interruption{"DiskFullOverAnOldFile", true, false},
                                           Interruption{"DiskFullOnANewFile", false, false},
                                           Interruption{"WindowClosedOverAnOldFile", true, true},
                                           Interruption{"WindowClosedOnANewFile", false, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A write the system itself refuses (here: past the largest file this process may write) ends the
// save, and the unfinished file is gone by the time the failure is shown.
TEST_F(SaveTarget, AFailedWriteRemovesItsFileBeforeTheReport) {
    const QByteArray line(2'500'000, 'a');
    countBytes(line + "\n" + line + "\n" + line + "\n");
    QStringList namesDuringReport;
    // Runs while the report is on screen, so the names show whether the unfinished file was
    // already gone when the failure was shown.
    dialogs.whileMessageShows([&](const Dialogs::Message&) { namesDuringReport = namesIn(work.path()); });

    // Each row is about 2.5 MB, so a soft limit of 3,000,000 bytes lets the first row out and
    // makes a later write fail; SIGXFSZ is ignored meanwhile because its default action ends the
    // process.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 3'000'000;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    save(work.file(QStringLiteral("out.txt")));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    const QStringList shown = reports();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Device I/O error"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Form1.PushButton4_Click at line 136\r")));
    EXPECT_EQ(namesDuringReport, QStringList{QStringLiteral("in.txt")}) << namesDuringReport.join(u' ').toStdString();
    EXPECT_EQ(namesIn(work.path()), QStringList{QStringLiteral("in.txt")});
    EXPECT_FALSE(saidDone());
}

} // namespace
