#include "platform/system/Dialogs.h"
#include "platform/system/Failure.h"
#include "platform/widgets/NameOnlyIconProvider.h"
#include "platform/widgets/QtDialogs.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(QtDialogs, FiltersBecomeQtNameFiltersThatShowEveryFile) {
    EXPECT_EQ(QtDialogs::qtNameFilter(QStringLiteral("All Files (*.*)|*.*|")), QStringLiteral("All Files (*)"));
    EXPECT_EQ(QtDialogs::qtNameFilter(QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|")),
              QStringLiteral("Text Files (*.txt);;All Files (*)"));
}

TEST(QtDialogs, LoneCarriageReturnsBreakLinesLikeLineFeeds) {
    EXPECT_EQ(QtDialogs::displayText(QStringLiteral("a\r\nb\r\rc")), QStringLiteral("a\nb\n\nc"));
}

// The paths picked in the dialog and the parts of the answer formed from them, which are separated
// by NUL there.
struct AnswerRow {
    const char* what;
    QStringList picked;
    QStringList parts;
};

void expectAnswers(const std::vector<AnswerRow>& rows) {
    for (const AnswerRow& row : rows)
        EXPECT_EQ(Dialogs::formatOpenFilesAnswer(row.picked, 30000), row.parts.join(QChar(0))) << row.what;
}

TEST(OpenFilesAnswer, OnePathAloneOrTheFolderThenEachNameSeparatedByNul) {
    expectAnswers({
        {"none", {}, {}},
        {"one", {"/d/a b.txt"}, {"/d/a b.txt"}},
        {"two", {"/d/a", "/d/b"}, {"/d", "a", "b"}},
    });
}

TEST(OpenFilesAnswer, FilesOfSeveralFoldersGiveTheFolderTheyShareAndThePathsBelowIt) {
    expectAnswers({
        {"one below the other", {"/d/x/a", "/d/b"}, {"/d", "x/a", "b"}},
        {"only the root shared", {"/d/a", "/e/f/a"}, {"/", "d/a", "e/f/a"}},
        // A folder whose name begins like another's is not the other's parent.
        {"names that begin alike", {"/d/ab/x", "/d/a/y"}, {"/d", "ab/x", "a/y"}},
    });
}

TEST(OpenFilesAnswer, NamesThatDoNotFitTheBufferFailWith20476) {
    // "/d" NUL "a" NUL "b" is 6 characters; the buffer also needs the two closing NULs.
    const QStringList two = {QStringLiteral("/d/a"), QStringLiteral("/d/b")};
    EXPECT_NO_THROW(Dialogs::formatOpenFilesAnswer(two, 8));
    try {
        Dialogs::formatOpenFilesAnswer(two, 7);
        ADD_FAILURE() << "fitted";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), Failure::BufferTooSmall);
    }
}

// ---- The real file dialogs, driven headless ----

// Shows a dialog through `open` and, once a file dialog shows, hands it to `drive`, which must end
// it. Whatever still shows after that is closed and counts as a failure, so a test never hangs.
QString withRealDialog(const std::function<void(QFileDialog&)>& drive, const std::function<QString()>& open) {
    bool driven = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (!driven) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                driven = true;
                drive(*dialog);
            }
            return;
        }
        ADD_FAILURE() << "still showing: " << modal->metaObject()->className();
        modal->close();
    });
    timer.start(20);
    const QString answer = open();
    EXPECT_TRUE(driven) << "no file dialog showed";
    return answer;
}

// Goes to a folder and waits until its files show, as a user does before typing names there.
void showFolder(QFileDialog& dialog, const QString& folder) {
    dialog.setDirectory(folder);
    const auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return files->rowCount(files->index(folder)) == static_cast<int>(QDir(folder).count()) - 2; }));
}

// Types into the dialog's name box and presses Enter, as a user would.
void typeAndEnter(QFileDialog& dialog, const QString& text) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(text);
    QTest::keyClick(name, Qt::Key_Return);
}

// The dialogs never open a file to learn its icon or type: Qt's own dialog with the name-only icons.
void expectNamesOnly(const QFileDialog& dialog) {
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_NE(dynamic_cast<const NameOnlyIconProvider*>(dialog.iconProvider()), nullptr);
}

const Dialogs::OpenFileRequest kOpen{QStringLiteral("Add"), QStringLiteral("All Files (*.*)|*.*|"), 0x280201, 30000};

TEST(RealFileDialogs, NamesTypedFromTwoFoldersAreEachAnsweredFromTheirOwnFolder) {
    TempFolder work;
    const QString a = work.write("one/a.txt", "a");
    work.write("one/b.txt", "a decoy of the same name in the first folder");
    const QString b = work.write("two/b.txt", "b");
    QtDialogs dialogs;
    const QString answer = withRealDialog(
        [&](QFileDialog& dialog) {
            expectNamesOnly(dialog);
            EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
            showFolder(dialog, work.file(QStringLiteral("one")));
            typeAndEnter(dialog, QStringLiteral("\"a.txt\" \"%1\"").arg(b));
        },
        [&] { return dialogs.openFiles(kOpen); });
    // Read as the command reads it: the folder, a separator and each name.
    const QStringList parts = answer.split(QChar(0));
    ASSERT_EQ(parts.size(), 3) << answer.toStdString();
    EXPECT_EQ(QDir::cleanPath(parts[0] + u'/' + parts[1]), a);
    EXPECT_EQ(QDir::cleanPath(parts[0] + u'/' + parts[2]), b);
}

TEST(RealFileDialogs, OneTypedPathIsAnsweredWhole) {
    TempFolder work;
    const QString a = work.write("one/a.txt", "a");
    QtDialogs dialogs;
    EXPECT_EQ(
        withRealDialog([&](QFileDialog& dialog) { typeAndEnter(dialog, a); }, [&] { return dialogs.openFiles(kOpen); }),
        a);
}

TEST(RealFileDialogs, SaveAnswersTheTypedPathAndAsksNothingOfItsOwn) {
    TempFolder work;
    const QString existing = work.write("out.txt", "kept");
    QtDialogs dialogs;
    const Dialogs::SaveFileRequest request{QStringLiteral("Save"), QStringLiteral("Text Files (*.txt)|*.txt|"), 0};
    const QString answer = withRealDialog(
        [&](QFileDialog& dialog) {
            expectNamesOnly(dialog);
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            typeAndEnter(dialog, existing);
        },
        [&] { return dialogs.saveFile(request); });
    EXPECT_EQ(answer, existing);
}

TEST(RealFileDialogs, FolderBrowserOpensAtTheStartFolderAndAnswersTheChosenOne) {
    TempFolder work;
    const QString start = work.makeFolder(QStringLiteral("start"));
    const QString chosen = work.makeFolder(QStringLiteral("chosen"));
    QtDialogs dialogs;
    const QString answer = withRealDialog(
        [&](QFileDialog& dialog) {
            expectNamesOnly(dialog);
            EXPECT_EQ(dialog.directory().absolutePath(), start);
            typeAndEnter(dialog, chosen);
        },
        [&] { return dialogs.browseForFolder(QStringLiteral("Please select folder:"), start); });
    EXPECT_EQ(answer, chosen);
}

TEST(RealFileDialogs, CancelAnswersNothing) {
    QtDialogs dialogs;
    EXPECT_EQ(withRealDialog([](QFileDialog& dialog) { dialog.reject(); }, [&] { return dialogs.openFiles(kOpen); }),
              QString());
}

// ---- Types from names alone ----

TEST(NameOnlyIconProvider, TypeOfAFileDependsOnItsNameNotItsContents) {
    TempFolder work;
    const QByteArray pdf("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n");
    NameOnlyIconProvider names;
    QFileIconProvider stock;
    for (const char* name : {"report.unknownext", "notes.txt", "noextension"}) {
        const QFileInfo plain(work.write(QStringLiteral("plain/") + QString::fromLatin1(name), "just words\n"));
        const QFileInfo disguised(work.write(QStringLiteral("pdf/") + QString::fromLatin1(name), pdf));
        EXPECT_EQ(names.type(disguised), names.type(plain)) << name;
        EXPECT_FALSE(names.type(disguised).contains(QStringLiteral("PDF"))) << name;
    }
    // Qt's own provider reads the file to tell its type: the fault this provider is for.
    const QFileInfo disguised(work.file(QStringLiteral("pdf/report.unknownext")));
    EXPECT_TRUE(stock.type(disguised).contains(QStringLiteral("PDF"))) << stock.type(disguised).toStdString();
    EXPECT_EQ(names.type(QFileInfo(work.file(QStringLiteral("pdf")))),
              stock.type(QFileInfo(work.file(QStringLiteral("pdf")))));
}

} // namespace
