/*
 * Tests the counting run's progress reports and the ways a count can end early. The LongCount
 * fixture writes two files of numbered lines, 40000 and 1000 lines long, and lists them in that
 * order. The fixture's scripted dialogs run a given predicate at each progress showing, and the
 * tests rely on a true result cancelling the count. The tests check which rows remain after a
 * cancel inside a file or between files, in both read modes. They also check that an uncancelled
 * count reports steady totals and ends with "Done.", and that closing the window ends the count.
 * The last test uses the real QtProgressWindow: input to its owner is dropped while it shows and
 * is not replayed afterwards.
 */
#include "counting/ResultsModel.h"
#include "platform/system/Events.h"
#include "platform/widgets/QtProgressWindow.h"
#include "support/Form1Fixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>

namespace {

// Numbered lines, enough of them to take several parts of a read.
QByteArray numberedLines(const char* prefix, int count) {
    // Each line is the prefix plus the number padded to six digits. Every third line ends with LF
    // and the rest with CR LF, so both endings are mixed; for example, prefix "first " and i = 3
    // give "first 000003\n".
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += QByteArray(prefix) + QByteArray::number(i).rightJustified(6, '0') + (i % 3 == 0 ? "\n" : "\r\n");
    return bytes;
}

// Splitting on LF leaves a trailing CR on CR LF lines and an empty piece after the last newline.
// Both are removed, which gives the lines as the results list should show them.
QStringList linesOf(const QByteArray& bytes) {
    QStringList lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!line.isEmpty()) lines << QString::fromLatin1(line);
    }
    return lines;
}

class LongCount : public Form1Fixture {
protected:
    void SetUp() override {
        start();
        // The expected lines are taken from the same bytes that are written to a.log and b.log
        // below.
        first = linesOf(kFirst);
        second = linesOf(kSecond);
        form().fileRows().append(work.write(QStringLiteral("a.log"), kFirst));
        form().fileRows().append(work.write(QStringLiteral("b.log"), kSecond));
    }
    QStringList shownLines() {
        QStringList shown;
        const ResultsModel& model = form().resultRows();
        for (int i = 0; i < model.rowCount(); ++i)
            shown << model.data(model.index(i, ResultsModel::LineColumn), Qt::DisplayRole).toString();
        return shown;
    }
    QStringList texts() {
        QStringList shown;
        for (const auto& message : dialogs.messages())
            shown << message.text;
        return shown;
    }
    // Returns the recorded showings of the first Progress call, or an empty list when no progress
    // window was scripted.
    std::vector<ProgressWindow::Progress> showings() {
        for (const auto& call : dialogs.calls())
            if (call.kind == ScriptedDialogs::Kind::Progress) return call.shown;
        return {};
    }

    // The first file is large, so a cancel on the first showing with bytes read lands before its
    // end.
    const QByteArray kFirst = numberedLines("first ", 40000);
    const QByteArray kSecond = numberedLines("second ", 1000);
    QStringList first;
    QStringList second;
};

// Whole reads (every line kept) and small-buffer reads (lines containing a text) stop alike.
class LongCountEitherRead : public LongCount, public ::testing::WithParamInterface<int> {
protected:
    void chooseRead() {
        // Param 1 picks Option1 with the text "s". Every line of both files contains "s", through
        // "first" and "second", so both read modes must produce the same rows.
        QRadioButton* option = GetParam() == 1 ? form().Option1 : form().Option3;
        option->setChecked(true);
        if (GetParam() == 1) form().Text1->setText(QStringLiteral("s"));
    }
};

TEST_P(LongCountEitherRead, CancelInTheMiddleOfAFileKeepsTheWholeLinesReadSoFar) {
    chooseRead();
    // Cancels at the first showing that reports any bytes read, which falls inside a.log.
    dialogs.whileProgressShows([](const ProgressWindow::Progress& progress) { return progress.bytesRead > 0; });
    form().PushButton2_Click();

    const QStringList rows = shownLines();
    ASSERT_FALSE(rows.isEmpty());
    // Fewer rows than a.log holds shows the count stopped partway through the first file.
    ASSERT_LT(rows.size(), first.size()) << "the count stopped after the part it was in";
    // The rows must be an in-order prefix of a.log's lines: no partial line and no line from
    // b.log.
    EXPECT_EQ(rows, first.mid(0, rows.size())) << "only whole lines, in order, none of the next file";
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Counting cancelled.")});
    // After the cancel the counter must no longer report a count in progress.
    EXPECT_FALSE(form().counter().IsCounting());
}

TEST_P(LongCountEitherRead, CancelBetweenFilesKeepsTheFilesDone) {
    chooseRead();
    // Cancels once one file is finished, so exactly a.log's lines remain and none of b.log's.
    dialogs.whileProgressShows([](const ProgressWindow::Progress& progress) { return progress.filesDone == 1; });
    form().PushButton2_Click();

    EXPECT_EQ(shownLines(), first);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Counting cancelled.")});
}

// Names the two instances by their read mode instead of by the numbers 3 and 1.
INSTANTIATE_TEST_SUITE_P(Reads, LongCountEitherRead, ::testing::Values(3, 1), [](const auto& test) {
    return test.param == 1 ? std::string("ContainingReadsInSmallParts") : std::string("EveryLineReadsWhole");
});

TEST_F(LongCount, TheWindowTellsFilesAndBytesAndAnUncancelledCountIsDone) {
    // Never cancels, so both files are read to the end.
    dialogs.whileProgressShows([](const ProgressWindow::Progress&) { return false; });
    form().PushButton2_Click();

    EXPECT_EQ(shownLines(), first + second);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Done.")});
    ASSERT_EQ(dialogs.calls().front().kind, ScriptedDialogs::Kind::Progress);
    EXPECT_EQ(dialogs.calls().front().title, QStringLiteral("Counting"));
    const std::vector<ProgressWindow::Progress> shown = showings();
    // More than two showings shows that progress was reported during the reads, not only at the
    // start and the end.
    ASSERT_GT(shown.size(), 2u);
    // Every showing must report 2 files and this combined byte total, with bytesRead never going
    // down. The last showing must report both files done and every byte read.
    const std::uint64_t total = static_cast<std::uint64_t>(kFirst.size() + kSecond.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].files, 2);
        EXPECT_EQ(shown[i].bytesToRead, total);
        if (i > 0) {
            EXPECT_GE(shown[i].bytesRead, shown[i - 1].bytesRead);
        }
    }
    EXPECT_EQ(shown.back().filesDone, 2);
    EXPECT_EQ(shown.back().bytesRead, total);
}

TEST_F(LongCount, ClosingTheWindowDuringTheCountEndsIt) {
    // The predicate closes the form and returns false, so only the close can be what ends the
    // count.
    dialogs.whileProgressShows([&](const ProgressWindow::Progress&) {
        form().close();
        return false;
    });
    form().PushButton2_Click();

    // Closing during the count must set the application's ending state.
    EXPECT_TRUE(Events::ending());
    EXPECT_TRUE(texts().isEmpty()) << "neither Done. nor a report";
    // A single showing means the count stopped right after the close, with no further progress.
    EXPECT_EQ(showings().size(), 1u) << "the count went no further";
}

// The real progress window over a window with a button: while it shows, the button's handler
// runs for no input, and the input it dropped does not run once the window has gone.
TEST(ProgressWindowInput, TheOwnerRunsNoHandlerWhileItShowsAndNothingWaitsForLater) {
    // The owner window's button counts its clicks, so any handler that runs during the progress
    // window shows up in clicks.
    QWidget owner;
    auto* button = new QPushButton(QStringLiteral("Go"), &owner);
    owner.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    {
        QtProgressWindow progress(&owner, QStringLiteral("Counting"));
        // A freshly made progress window is not yet due. It becomes due only after sleeping
        // kShowAfterMs plus a 20 ms margin.
        EXPECT_FALSE(progress.due()) << "a short task shows nothing";
        QThread::msleep(QtProgressWindow::kShowAfterMs + 20);
        ASSERT_TRUE(progress.due());
        progress.show({0, 2, 0, 100});
        ASSERT_NE(progress.dialog(), nullptr);
        EXPECT_TRUE(progress.dialog()->isVisible());
        EXPECT_EQ(progress.dialog()->windowTitle(), QStringLiteral("Counting"));

        // Input of three kinds reaches the button while the dialog shows: a direct mouse click, a
        // Space key, and a press and release posted to the queue. None of them may have run once
        // the next show() returns.
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        const QPointF at(button->rect().center());
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        progress.show({1, 2, 50, 100});
        EXPECT_EQ(clicks, 0);

        auto* cancel = progress.dialog()->findChild<QPushButton*>(QStringLiteral("Cancel"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_FALSE(progress.cancelled());
        // Clicking the dialog's own Cancel button must still register, so only the owner's input
        // is blocked.
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(progress.cancelled()) << "the progress window itself takes input";
    }
    // The progress window is destroyed at the end of the block. processEvents then delivers
    // anything still queued, and clicks staying at 0 shows the posted events were dropped rather
    // than delayed.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    // A new click after the window is gone must count, so the owner accepts input again.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "the window takes input again";
}

} // namespace
