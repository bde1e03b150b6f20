/*
 * Tests the Add File(s) button, PushButton1, against scripted answers from the open-file dialog. A
 * cancel adds nothing, and a single chosen name is appended exactly as returned. Several names are
 * each checked, and the ones that pass are appended in order. Every refused name gets its own
 * plain notice, while the others are still added. A selection too long for the dialog's buffer
 * shows one piece of advice and adds nothing.
 */
#include "filelist/FileListModel.h"
#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MouseTrackingButton.h"
#include "support/FaultyFilesFixture.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The refused path comes first in the message, followed by this text.
const QString kRefused = QStringLiteral("\r\rwas not added because it has bad characters in the filename.");
const QString kTooMany =
    QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button.");

class AddFilesByDialogTest : public FaultyFilesFixture {
protected:
    void click(const QStringList& chosen) {
        // The answer is queued before the click, and the dialog opened by the button takes it.
        dialogs.answerOpenFiles(chosen);
        form().PushButton1->click();
    }
    QStringList rows() {
        QStringList texts;
        for (int index = 1; index <= form().ListView1->count(); ++index)
            texts << form().fileRows().path(index);
        return texts;
    }
    QStringList messageTexts() const {
        QStringList texts;
        for (const Dialogs::Message& message : dialogs.messages())
            texts << message.text;
        return texts;
    }
    // A plain notice: the text alone under the program's title, with OK.
    void expectNotice(const Dialogs::Message& shown, const QString& text) {
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.title, form().applicationTitle());
        EXPECT_EQ(shown.buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(shown.icon, Dialogs::Icon::None);
    }
};

TEST_F(AddFilesByDialogTest, AsksWithTheCommandsSettingsAndCancelAddsNothing) {
    start();
    dialogs.clear();
    // An empty answer stands for a cancelled dialog.
    click({});
    ASSERT_EQ(dialogs.calls().size(), 1u) << "a cancelled dialog shows nothing more";
    const Dialogs::OpenFileRequest& request = dialogs.calls()[0].open;
    EXPECT_EQ(request.title, QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"));
    EXPECT_EQ(request.filter, QStringLiteral("All Files (*.*)|*.*|"));
    // The exact title, filter, flags and buffer size the dialog is asked with are pinned as they
    // stand.
    EXPECT_EQ(request.flags, 0x280201);
    EXPECT_EQ(request.bufferChars, 30000);
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(AddFilesByDialogTest, OneFileIsTakenAsReturnedWithoutAnyCheck) {
    start();
    // Missing, doubled separator, a bad character: one chosen file is never examined.
    const QString odd = work.file(QStringLiteral("gone//what?.txt"));
    click({odd});
    // Choosing the same name twice gives two rows, because no duplicate check applies.
    click({odd});
    EXPECT_EQ(rows(), (QStringList{odd, odd}));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(AddFilesByDialogTest, SeveralFilesAreAddedInOrder) {
    const QStringList chosen{work.write("b.txt", "b"), work.write("a.txt", "a"), work.write("c d.log", "c")};
    start();
    click(chosen);
    EXPECT_EQ(rows(), chosen);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(AddFilesByDialogTest, SeveralFilesInTheRootGetOneSeparator) {
    // The folder part is "/" itself, so joining doubles the separator.
    faults->attributeValues[QStringLiteral("/x1.txt")] = 32;
    faults->attributeValues[QStringLiteral("/x2.txt")] = 32;
    start();
    click({QStringLiteral("/x1.txt"), QStringLiteral("/x2.txt")});
    EXPECT_EQ(rows(), (QStringList{"/x1.txt", "/x2.txt"}));
}

TEST_F(AddFilesByDialogTest, RefusedFileIsNamedAndTheOthersAreAdded) {
    const QStringList chosen{work.write("1.txt", "1"), work.write("2.txt", "2"), work.write("3.txt", "3")};
    // Failing the attribute lookup of the middle file is what gets it refused.
    faults->attributeFailures[chosen[1]] = Failure::FileNotFound;
    start();
    dialogs.clear();
    click(chosen);
    EXPECT_EQ(rows(), (QStringList{chosen[0], chosen[2]}));
    const std::vector<Dialogs::Message> shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 1u);
    expectNotice(shown[0], chosen[1] + kRefused);
}

TEST_F(AddFilesByDialogTest, FilesFromSeveralFoldersAreAddedFromTheirOwnFolders) {
    // The first folder holds a file of the same name as one chosen elsewhere: it must not stand in.
    work.write("one/what?.txt", "decoy");
    const QStringList chosen{work.write("one/a.txt", "a"), work.write("two/deeper/a.txt", "b"),
                             work.write("two/what?.txt", "c"), work.write("three.txt", "d")};
    start();
    dialogs.clear();
    click(chosen);
    EXPECT_EQ(rows(), chosen);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(AddFilesByDialogTest, NameTheSystemCannotBeGivenBackIsRefusedByName) {
    // Bytes that are no character of the name's encoding come back from the dialog as U+FFFD.
    const QString good = work.write("two/what?.txt", "c");
    // The 0xFF byte is written into the file name as raw bytes, bypassing QString.
    const QByteArray raw = QFile::encodeName(work.path()) + "/two/bad\xff.txt";
    ::close(::open(raw.constData(), O_WRONLY | O_CREAT, 0600));
    const QString unrepresentable = QFile::decodeName(raw);
    ASSERT_TRUE(unrepresentable.contains(QChar(0xFFFD)));
    start();
    dialogs.clear();
    click({good, unrepresentable});
    EXPECT_EQ(rows(), QStringList{good});
    // The name carrying U+FFFD is refused, even though a file with the raw byte does exist, and
    // the good file is still added.
    EXPECT_EQ(messageTexts(), QStringList{unrepresentable + kRefused});
}

TEST_F(AddFilesByDialogTest, TooManyNamesShowTheAdviceAndAddNothing) {
    start();
    // This row, present before the click, must be the only one left afterwards.
    form().fileRows().append(QStringLiteral("/t/kept.txt"));
    QStringList chosen;
    for (int n = 0; n < 300; ++n)
        chosen << work.file(QStringLiteral("%1-%2.txt").arg(n, 4, 10, QChar(u'0')).arg(QString(100, u'x')));
    dialogs.clear();
    click(chosen);
    EXPECT_EQ(rows(), QStringList{"/t/kept.txt"});
    ASSERT_EQ(dialogs.messages().size(), 1u);
    expectNotice(dialogs.messages()[0], kTooMany);
}

} // namespace
