#include "filelist/FileListModel.h"
#include "platform/widgets/ListTableView.h"
#include "support/Form1Fixture.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A Qt dialog shows a name that is not UTF-8 with U+FFFD for its bad byte and hands that text back
// when it is picked: the path of another file (here its twin, which exists too) or of none. The
// window refuses such a pick with a report naming the file picked, its byte shown as \xHH.
class DialogChoice : public Form1Fixture {
protected:
    void SetUp() override {
        const QByteArray folder = QFile::encodeName(work.path());
        ::close(::open((folder + "/n\xE9.txt").constData(), O_WRONLY | O_CREAT, 0600));
        twin = work.write(QString::fromUtf8("n\uFFFD.txt"), "twin\n");
        ASSERT_EQ(::mkdir((folder + "/d\xE9").constData(), 0700), 0);
        ::close(::open((folder + "/d\xE9/e.txt").constData(), O_WRONLY | O_CREAT, 0600));
        work.write(QString::fromUtf8("d\uFFFD/twin.txt"), "twin\n");
        start();
        dialogs.clear();
    }

    QStringList reports() const {
        QStringList texts;
        for (const Dialogs::Message& message : dialogs.messages())
            texts << message.text;
        return texts;
    }

    // The report word for word as the box shows it, so that a changed location or address shows.
    QString report(const char* picked, const char* handler, int line) const {
        return QStringLiteral("File name is not UTF-8: %1/%2\r\nin Tallivox2021/08/31.Form1.%3 at line %4\r\r"
                              "Please email screenshot of this message to support@quorrelin.example")
            .arg(work.path(), QString::fromLatin1(picked), QString::fromLatin1(handler))
            .arg(line);
    }

    QString twin;
};

TEST_F(DialogChoice, AddFilesRefusesThePickAndAddsNoOtherFile) {
    dialogs.answerOpenFiles({twin});
    form().PushButton1_Click();
    EXPECT_EQ(form().fileRows().count(), 0);
    EXPECT_EQ(reports(), QStringList{report("n\\xE9.txt", "PushButton1_Click", 120)});

    // Picked with another file, it is refused on its own.
    dialogs.clear();
    const QString other = work.write(QStringLiteral("a.txt"), "a\n");
    dialogs.answerOpenFiles({other, twin});
    form().PushButton1_Click();
    ASSERT_EQ(form().fileRows().count(), 1);
    EXPECT_EQ(form().fileRows().path(1), other);
    EXPECT_EQ(reports(), QStringList{report("n\\xE9.txt", "PushButton1_Click", 136)});
}

TEST_F(DialogChoice, SaveWritesNoOtherFile) {
    countBytes("a line\n");
    dialogs.answerSaveFile(twin);
    dialogs.answerMessage(Dialogs::Answer::Yes); // overwrite, should it ask
    form().PushButton4_Click();
    EXPECT_EQ(work.read(QString::fromUtf8("n\uFFFD.txt")), "twin\n");
    EXPECT_EQ(reports(), QStringList{report("n\\xE9.txt", "PushButton4_Click", 116)});
}

TEST_F(DialogChoice, FolderScanWalksNoOtherFolder) {
    dialogs.answerInput(QStringLiteral("txt"));
    dialogs.answerBrowseFolder(work.file(QString::fromUtf8("d\uFFFD")));
    form().PushButton3_Click();
    EXPECT_EQ(form().fileRows().count(), 0);
    EXPECT_EQ(reports(), QStringList{report("d\\xE9", "PushButton3_Click", 106)});
}

} // namespace
