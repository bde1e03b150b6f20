/*
 * Tests the actions offered on a result row, and the source each row keeps. The RowActions fixture
 * starts the window with Option3, counts a given file list in order and selects rows by model
 * index. The tests check several things. First, that each row's path, list position and line
 * number survive sorting and clearing and are renumbered by a new count. Second, what the copy
 * actions put on the clipboard, and when each action is enabled. Third, that an open statistics
 * window follows the rows. Last, how Open Containing Folder behaves with or without a launcher on
 * PATH and with the folder deleted.
 */
#include "app/StatisticsWindow.h"
#include "counting/ResultRowActions.h"
#include "counting/ResultsModel.h"
#include "platform/system/Failure.h"
#include "platform/widgets/ListTableView.h"
#include "support/Form1Fixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QThread>
#include <QtTest/QTest>
#include <functional>
#include <map>
#include <optional>

namespace {

class RowActions : public Form1Fixture {
protected:
    void SetUp() override {
        start();
        form().Option3->setChecked(true);
    }
    // Counts the files, listed in this order.
    void count(const QStringList& paths) {
        // Clears the file list first, so each count sees only the given paths; their order fixes
        // each row's listIndex, counted from 1.
        form().fileRows().clear();
        for (const QString& path : paths)
            form().fileRows().append(path);
        form().PushButton2_Click();
    }
    ResultsModel& rows() { return form().resultRows(); }
    ResultRowActions& actions() { return form().rowActions(); }
    // Takes a model row from 0 and passes row + 1 to ListView2's select.
    void select(int row) { form().ListView2->select(row + 1); }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    // The statistics window's "Rows" figure.
    QString shownRows() { return form().statisticsWindow()->findChild<QLabel*>(QStringLiteral("rowsFigure"))->text(); }
};

// The expected origin of a row: its file path, the file's place in the list counted from 1, and
// its line number counted from 1.
struct Source {
    QString path;
    int listIndex;
    std::uint32_t lineNumber;
};

// Every shown row has the source expected for its line (the lines are all different).
void expectSources(const ResultsModel& model, const std::map<std::string, Source>& expected) {
    // The row count must match first, so a missing or extra row fails before any lookup.
    ASSERT_EQ(static_cast<std::size_t>(model.rowCount()), expected.size());
    for (int row = 0; row < model.rowCount(); ++row) {
        const std::string line(model.line(row));
        const auto want = expected.find(line);
        ASSERT_NE(want, expected.end()) << line;
        const ResultStore::RowSource got = model.source(row);
        EXPECT_EQ(got.path, want->second.path) << line;
        EXPECT_EQ(got.listIndex, want->second.listIndex) << line;
        EXPECT_EQ(got.lineNumber, want->second.lineNumber) << line;
    }
}

TEST_F(RowActions, EachRowKnowsItsFileAndLineThroughSortClearAndAnotherCount) {
    // Empty lines count as lines; CR LF and LF both end one; a file without rows leaves no gap.
    const QString a = work.write(QStringLiteral("a.txt"), "one\r\n\r\nthree\n\nfive");
    const QString empty = work.write(QStringLiteral("empty.txt"), "");
    const QString b = work.write(QStringLiteral("b.txt"), "\n\r\nxx\r\n\n");
    const QString c = work.write(QStringLiteral("c.txt"), "\r\n\r\n\r\nlast one\n");
    count({a, empty, b, c});
    const std::map<std::string, Source> first = {
        {"one", {a, 1, 1}}, {"three", {a, 1, 3}}, {"five", {a, 1, 5}}, {"xx", {b, 3, 3}}, {"last one", {c, 4, 4}}};
    expectSources(rows(), first);
    // Sorting highest first puts "last one" on top, since at 8 characters it is the longest line.
    // The sources must move with their rows.
    form().PushButton6_Click(); // highest first
    EXPECT_EQ(std::string(rows().line(0)), "last one");
    expectSources(rows(), first);
    form().PushButton7_Click();
    expectSources(rows(), first);

    // Clearing empties the rows, and asking for the source of row 0 then throws Failure.
    form().PushButton5_Click();
    EXPECT_EQ(rows().rowCount(), 0);
    EXPECT_THROW(rows().source(0), Failure);

    // Another count, the files in another order: the rows take their new places in the list.
    count({c, a});
    // With the files counted in the order c then a, c.txt takes list place 1 and a.txt place 2,
    // while the line numbers stay the same.
    expectSources(rows(), {{"one", {a, 2, 1}}, {"three", {a, 2, 3}}, {"five", {a, 2, 5}}, {"last one", {c, 1, 4}}});
}

TEST_F(RowActions, CopyAndCopyLocationPutTheRowAndItsPlaceOnTheClipboard) {
    const QString path = work.write(QStringLiteral("notes.txt"), "\r\ncaf\xE9 \tau lait\r\n\r\nx\n");
    count({path});
    select(0);
    EXPECT_EQ(actions().rowText(0), QStringLiteral("13\tcaf\u00E9 \tau lait"));
    actions().copyAction().trigger();
    EXPECT_EQ(clipboard(), QStringLiteral("13\tcaf\u00E9 \tau lait"));
    actions().copyLocationAction().trigger();
    EXPECT_EQ(clipboard(), path + QStringLiteral(":2"));

    // Ctrl+C in the list copies the selected row too.
    select(1);
    form().ListView2->setFocus();
    QTest::keyClick(form().ListView2, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C with the list focused copies the selected row in the same "count, tab, text" form as
    // the Copy action.
    EXPECT_EQ(clipboard(), QStringLiteral("1\tx"));
    actions().copyLocationAction().trigger();
    EXPECT_EQ(clipboard(), path + QStringLiteral(":4"));

    dialogs.clear();
    // The scripted dialogs record the folder request instead of opening anything, and the folder
    // is the one holding the file.
    actions().openFolderAction().trigger();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].kind, ScriptedDialogs::Kind::OpenFolder);
    EXPECT_EQ(dialogs.calls()[0].folder, work.path());
}

TEST_F(RowActions, RowItemsNeedASelectedRowAndStatisticsNeedRows) {
    // Each case's reach step runs after the previous one's, so the states build on each other in
    // order.
    struct Case {
        const char* state;
        std::function<void()> reach;
        bool rowItems;
        bool statistics;
    };
    const QString path = work.write(QStringLiteral("in.txt"), "ab\nc\n");
    const std::vector<Case> cases = {
        {"no rows", [] {}, false, false},
        {"rows, none selected", [&] { count({path}); }, false, true},
        {"a row selected", [&] { select(1); }, true, true},
        {"sorted: the selection goes", [&] { form().PushButton6_Click(); }, false, true},
        {"selected again", [&] { select(0); }, true, true},
        {"cleared", [&] { form().PushButton5_Click(); }, false, false},
    };
    for (const Case& c : cases) {
        c.reach();
        // updateItems is called before each check, so the enabled flags reflect the state just
        // reached.
        actions().updateItems();
        EXPECT_EQ(actions().copyAction().isEnabled(), c.rowItems) << c.state;
        EXPECT_EQ(actions().copyLocationAction().isEnabled(), c.rowItems) << c.state;
        EXPECT_EQ(actions().openFolderAction().isEnabled(), c.rowItems) << c.state;
        EXPECT_EQ(actions().statisticsAction().isEnabled(), c.statistics) << c.state;
    }
    // Nothing selected: the row items do nothing at all.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    dialogs.clear();
    actions().copyRow();
    actions().copyLocation();
    actions().openContainingFolder();
    EXPECT_EQ(clipboard(), QStringLiteral("before"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(RowActions, CopyGivesTheCharactersOfAUtf8Row) {
    // The first line is UTF-8 and the second holds the single byte 0xE9. Each row is copied as the
    // characters it shows, after its count and a tab.
    count({work.write(QStringLiteral("utf8.txt"), "Журнал 😀\ncaf\xE9\n")});
    select(0);
    actions().copyRow();
    EXPECT_EQ(clipboard(), QStringLiteral("9\tЖурнал 😀"));
    select(1);
    actions().copyRow();
    EXPECT_EQ(clipboard(), QStringLiteral("4\tcafé"));
}

TEST_F(RowActions, TheOpenStatisticsFollowCountsSortsAndClearing) {
    // Three rows: the empty line in three.txt gives none.
    count({work.write(QStringLiteral("three.txt"), "a\nbb\n\nccc\n")});
    actions().statisticsAction().trigger();
    StatisticsWindow* window = form().statisticsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(shownRows(), QStringLiteral("3"));

    // While the statistics window is open, a new count changes its figure to 5; a sort keeps it at
    // 5, and clearing sets it to 0.
    count({work.write(QStringLiteral("five.txt"), "1\n22\n333\n4444\n55555\n")});
    EXPECT_EQ(shownRows(), QStringLiteral("5"));
    form().PushButton6_Click();
    EXPECT_EQ(shownRows(), QStringLiteral("5"));
    form().PushButton5_Click();
    EXPECT_EQ(shownRows(), QStringLiteral("0"));

    // Closed, it no longer follows; opened again, it shows the rows as they are then.
    window->close();
    count({work.write(QStringLiteral("two.txt"), "1\n22\n")});
    EXPECT_EQ(shownRows(), QStringLiteral("0"));
    actions().statisticsAction().trigger();
    EXPECT_EQ(shownRows(), QStringLiteral("2"));
    EXPECT_EQ(form().statisticsWindow(), window);
}

// Open Containing Folder through the real launcher, found in a PATH the test makes: one that runs a
// stand-in recording the folder it was given, or one without any.
struct FolderOpening {
    // One case of the parameterised folder-opening test, pairing the setup with the expected
    // result.
    const char* name;
    bool launcher;      // the PATH holds a launcher
    bool folderRemoved; // the folder was deleted after the count
    const char* report; // the report's first words, or none when the folder opens
};

void PrintTo(const FolderOpening& c, std::ostream* out) {
    *out << c.name;
}

class FolderOpenings : public RowActions, public ::testing::WithParamInterface<FolderOpening> {
protected:
    // PATH is restored only if usePath saved it, so cases that never changed PATH leave it alone.
    void TearDown() override {
        if (savedPath_) qputenv("PATH", *savedPath_);
    }
    void usePath(const QString& folder) {
        savedPath_ = qgetenv("PATH");
        // PATH becomes only the test's bin folder, so no launcher from the system can be found.
        qputenv("PATH", QFile::encodeName(folder));
    }

private:
    std::optional<QByteArray> savedPath_;
};

TEST_P(FolderOpenings, AFolderThatCannotBeOpenedIsReportedByName) {
    const FolderOpening& c = GetParam();
    const QString folder = work.makeFolder(QStringLiteral("notes"));
    const QString path = work.write(QStringLiteral("notes/a.txt"), "line\n");
    const QString bin = work.makeFolder(QStringLiteral("bin"));
    const QString opened = work.file(QStringLiteral("opened"));
    if (c.launcher) {
        // Shell built-ins only: the PATH holds nothing else.
        const QString launcher = work.write(QStringLiteral("bin/xdg-open"),
                                            "#!/bin/sh\nprintf '%s' \"$1\" > " + QFile::encodeName(opened) + "\n");
        QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    count({path});
    // The folder is deleted after the count, so the row still points at a path that no longer
    // exists.
    if (c.folderRemoved) {
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
    select(0);
    dialogs.clear();
    // Folder requests go to the real launcher rather than being recorded by the scripted dialogs.
    dialogs.launchFoldersForReal();
    // PATH is changed only after the count, so just the open action runs with the bare PATH.
    usePath(bin);

    actions().openFolderAction().trigger();

    const auto messages = dialogs.messages();
    // When no report is expected, the launcher runs on its own. The test polls for up to 10
    // seconds until the opened file holds the folder's path.
    if (!c.report) {
        EXPECT_TRUE(messages.empty()) << messages[0].text.toStdString();
        QElapsedTimer waited;
        waited.start();
        // The launcher runs on its own: its record is awaited.
        while (work.read(QStringLiteral("opened")) != QFile::encodeName(folder) && waited.elapsed() < 10000)
            QThread::msleep(20);
        EXPECT_EQ(work.read(QStringLiteral("opened")), QFile::encodeName(folder));
        return;
    }
    // Otherwise there must be exactly one Application Error. It starts with the case's words and
    // contains ": " plus the folder, followed by CR LF and a line naming where the error arose.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Application Error"));
    EXPECT_TRUE(messages[0].text.startsWith(QString::fromLatin1(c.report))) << messages[0].text.toStdString();
    EXPECT_TRUE(
        messages[0].text.contains(QStringLiteral(": ") + folder +
                                  QStringLiteral("\r\nin Tallivox2021/08/31.Form1.ListView2_OpenContainingFolder ")))
        << messages[0].text.toStdString();
    // No launcher ran, so the opened file was never created.
    EXPECT_FALSE(QFile::exists(opened));
}

// In NeitherFolderNorLauncher the missing folder is reported, not the missing launcher.
INSTANTIATE_TEST_SUITE_P(Cases, FolderOpenings,
                         ::testing::Values(FolderOpening{"Opens", true, false, nullptr},
                                           FolderOpening{"FolderRemoved", true, true, "Path not found"},
                                           FolderOpening{"NoLauncher", false, false, "No program to open the folder"},
                                           FolderOpening{"NeitherFolderNorLauncher", false, true, "Path not found"}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
