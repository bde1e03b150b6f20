/*
 * Checks what Form1's save button writes and shows: the bytes of each row, the save dialog's
 * settings, the overwrite question, and a single error report for paths it cannot write or writes
 * that fail. Saving::save scripts the file dialog's answer and, when given, the overwrite answer,
 * then presses PushButton4; texts() reads back every message shown. FileSizeLimit shrinks the
 * process's file size limit for its lifetime so writes fail, and the Meanwhile cases use a
 * zero-delay timer to act on the form while the save lets events in.
 */
#include "counting/ResultsModel.h"
#include "platform/widgets/ListTableView.h"
#include "support/Form1Fixture.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTimer>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

class Saving : public Form1Fixture {
protected:
    void SetUp() override {
        start();
        form().Option3->setChecked(true);
    }
    // Saves to `path`, answering the overwrite question with `answer` should it come.
    void save(const QString& path, std::optional<Dialogs::Answer> answer = {}) {
        dialogs.answerSaveFile(path);
        if (answer) dialogs.answerMessage(*answer);
        form().PushButton4_Click();
    }
    QStringList texts() {
        QStringList shown;
        for (const auto& message : dialogs.messages())
            shown << message.text;
        return shown;
    }
    QString target() const { return work.file(QStringLiteral("out.txt")); }
};

// The file bytes, the "Done." message and the save dialog's title, filter and flags are all
// compared as exact values.
TEST_F(Saving, WritesCountTabLineCrLfPerRow) {
    countBytes("short\r\n");
    save(target());
    EXPECT_EQ(work.read(target()), QByteArray::fromHex("350973686F72740D0A"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Done.")});
    const Dialogs::Message done = dialogs.messages().front();
    EXPECT_EQ(done.title, form().applicationTitle());
    EXPECT_EQ(done.icon, Dialogs::Icon::None);
    EXPECT_EQ(done.buttons, Dialogs::Buttons::Ok);
    // The first recorded dialog call must be the save-file request, whose settings are then read
    // back.
    ASSERT_EQ(dialogs.calls().front().kind, ScriptedDialogs::Kind::SaveFile);
    const Dialogs::SaveFileRequest request = dialogs.calls().front().save;
    EXPECT_EQ(request.title, QStringLiteral("Save"));
    EXPECT_EQ(request.filter, QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"));
    EXPECT_EQ(request.flags, 2621953);
    EXPECT_EQ(form().pointer().code(), PointerCode::Default);
}

TEST_F(Saving, LineBytesAreWrittenUnchangedInTheOrderShown) {
    // A TAB of its own, a lone CR, accented and NUL bytes; then a sort decides the order.
    countBytes(QByteArray("a\tb\r\nseven77\n\xE9\r\x01\0z\n", 19));
    // PushButton7 sorts ascending by count, so the lines of lengths 3, 7 and 5 come out as 3, 5,
    // 7.
    form().PushButton7_Click();
    save(target());
    // The lone CR, the TAB and the NUL stay inside their lines; only the CR LF ending each row is
    // added, and 27 counts the embedded NUL.
    EXPECT_EQ(work.read(target()), QByteArray("3\ta\tb\r\n5\t\xE9\r\x01\0z\r\n7\tseven77\r\n", 27));
}

TEST_F(Saving, NoRowsGiveAnEmptyFile) {
    // With nothing counted the save still creates the file, zero bytes long, and says "Done.".
    save(target());
    EXPECT_TRUE(QFile::exists(target()));
    EXPECT_EQ(QFileInfo(target()).size(), 0);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Done.")});
}

TEST_F(Saving, CancellingWritesAndShowsNothing) {
    countBytes("row\n");
    // An empty path stands for cancelling the file dialog: no file is written and no message
    // shown.
    save(QString());
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::Files) == QStringList{QStringLiteral("in.txt")});
}

TEST_F(Saving, AnExistingFileIsReplacedOnlyAfterYes) {
    countBytes("new\n");
    work.write(QStringLiteral("out.txt"), "old content\r\n");
    // No must leave the old bytes and show only the question.
    save(target(), Dialogs::Answer::No);
    EXPECT_EQ(work.read(target()), QByteArray("old content\r\n"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const Dialogs::Message question = dialogs.messages().front();
    EXPECT_EQ(question.text, QStringLiteral("Are you sure you wish to overwrite ") + target() + QStringLiteral(" ?"));
    EXPECT_EQ(question.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(question.icon, Dialogs::Icon::None);
    EXPECT_EQ(question.title, form().applicationTitle());

    // clear() drops the recorded messages so the second round is checked on its own.
    dialogs.clear();
    save(target(), Dialogs::Answer::Yes);
    EXPECT_EQ(work.read(target()), QByteArray("3\tnew\r\n"));
    // last() because the overwrite question comes before "Done.".
    EXPECT_EQ(texts().last(), QStringLiteral("Done."));
}

struct Unwritable {
    const char* name;
    const char* relative;
    const char* description;
    bool readOnly = false; // the target is folder/inside.txt with its owner's write bit cleared
};

void PrintTo(const Unwritable& c, std::ostream* out) {
    *out << c.name;
}

class SavingFails : public Saving, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(SavingFails, OneReportAt130AndNoDone) {
    countBytes("row\n");
    const QString folder = work.makeFolder(QStringLiteral("folder"));
    work.write(QStringLiteral("folder/inside.txt"), "kept");
    if (GetParam().readOnly)
        QFile::setPermissions(work.file(QStringLiteral("folder/inside.txt")),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString path = work.file(QString::fromLatin1(GetParam().relative));
    save(path, Dialogs::Answer::Yes);
    const auto shown = dialogs.messages();
    const auto reports = std::count_if(shown.begin(), shown.end(),
                                       [](const auto& m) { return m.title == QStringLiteral("Application Error"); });
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(texts().contains(QStringLiteral("Done.")));
    for (const auto& message : shown)
        if (message.title == QStringLiteral("Application Error")) {
            // The report starts with the description, the path and CR LF, ahead of the place it
            // came from.
            EXPECT_TRUE(message.text.startsWith(QString::fromLatin1(GetParam().description) + ": " + path + "\r\n"))
                << message.text.toStdString();
            EXPECT_TRUE(message.text.contains(QStringLiteral("Form1.PushButton4_Click at line 130\r")));
        }
    EXPECT_EQ(work.read(QStringLiteral("folder/inside.txt")), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(form().pointer().code(), PointerCode::Default);
}

INSTANTIATE_TEST_SUITE_P(Paths, SavingFails,
                         ::testing::Values(Unwritable{"MissingFolder", "absent/out.txt", "Path not found"},
                                           Unwritable{"AFolder", "folder", "Path/File access error"},
                                           Unwritable{"AReadOnlyFile", "folder/inside.txt", "Path/File access error",
                                                      true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Files may grow no larger than a limit while this lives, as on a disk that fills up: a write past
// it fails, and the signal that would end the program is ignored meanwhile.
class FileSizeLimit {
public:
    // Only the soft limit changes and the hard limit stays at saved_.rlim_max, so the destructor
    // may raise it back.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // SIGXFSZ is ignored before the limit takes effect, so a write past it fails with an error
        // instead of ending the process.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // Copies are deleted because each would restore the limit and handler again on destruction.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

struct WriteFailure {
    const char* name;
    QByteArray input;
    int line; // where the write that fails belongs
};

void PrintTo(const WriteFailure& c, std::ostream* out) {
    *out << c.name;
}

class SavingStops : public Saving, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(SavingStops, AFailedWriteIsReportedOnceNamingTheFile) {
    countBytes(GetParam().input);
    {
        // 1024 bytes is below either case's output, so some write fails; the limit ends with the
        // block, before the assertions.
        const FileSizeLimit full(1024);
        save(target());
    }
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Application Error"));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Device I/O error: ") + target() + QStringLiteral("\r\n")))
        << shown[0].text.toStdString();
    // The case's line tells where the failing write belongs: 140 when the rows wait in the
    // writer's buffer, 136 when they fill it.
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Form1.PushButton4_Click at line %1\r").arg(GetParam().line)));
    EXPECT_FALSE(QFileInfo::exists(target())) << "a file not written whole is not put in place";
}

// Rows that fit the writer's buffer go out when the file is put in place (140); more rows fill the
// buffer and are written while the rows are (136).
INSTANTIATE_TEST_SUITE_P(Writes, SavingStops,
                         ::testing::Values(WriteFailure{"AtTheEnd", QByteArray(2000, 'x') + '\n', 140},
                                           WriteFailure{"OnTheWay", (QByteArray(63, 'y') + '\n').repeated(100000),
                                                        136}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// What a user might do while a save lets events in; the save must write what it began with.
struct Meanwhile {
    const char* name;
    std::function<void(Form1&, TempFolder&)> act;
    QStringList rowsAfter;
};

void PrintTo(const Meanwhile& c, std::ostream* out) {
    *out << c.name;
}

class SavingMeanwhile : public Saving, public ::testing::WithParamInterface<Meanwhile> {};

// The zero-delay timer fires only once the save lets events in, so act runs during the save, and
// acted proves it did.
TEST_P(SavingMeanwhile, WritesTheRowsAsTheyStoodWhenItBegan) {
    countBytes("one\ntwo\nthree\n");
    bool acted = false;
    QTimer::singleShot(0, &form(), [&] {
        GetParam().act(form(), work);
        acted = true;
    });
    save(target());
    EXPECT_TRUE(acted);
    // The file holds the three rows counted before the save, in count order, whatever act did.
    EXPECT_EQ(work.read(target()), QByteArray("3\tone\r\n3\ttwo\r\n5\tthree\r\n"));
    QStringList rows;
    for (int i = 0; i < form().resultRows().rowCount(); ++i)
        rows << QString::fromLatin1(form().resultRows().line(i));
    // rowsAfter shows act did take effect on the shown rows.
    EXPECT_EQ(rows, GetParam().rowsAfter);
}

// Sort is descending, so three, of 5 bytes, moves ahead of one and two, which tie at 3 and keep
// their order.
INSTANTIATE_TEST_SUITE_P(
    Actions, SavingMeanwhile,
    ::testing::Values(
        Meanwhile{"Sort", [](Form1& form, TempFolder&) { form.PushButton6_Click(); }, {"three", "one", "two"}},
        Meanwhile{"RemoveARow", [](Form1& form, TempFolder&) { form.resultRows().removeRowAt(0); }, {"two", "three"}},
        Meanwhile{"ClearAndCountAgain",
                  [](Form1& form, TempFolder& work) {
                      // PushButton5 clears the results, then a new file is put in the list and
                      // counted with PushButton2.
                      form.PushButton5_Click();
                      form.fileRows().clear();
                      form.fileRows().append(work.write(QStringLiteral("other.txt"), "xx\n"));
                      form.PushButton2_Click();
                  },
                  {"xx"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
