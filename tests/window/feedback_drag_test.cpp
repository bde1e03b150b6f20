/*
 * Tests dragging rows of the main window's file list by sending press, move and release events
 * straight to the list's row area. The fixture remembers the held button and the last point, so
 * later moves carry that button and the release lands where the pointer last was. Three
 * parameterised suites check that each move swaps the dragged row with the row under the pointer,
 * that the dragged row follows removals from the list, and which pointer the list shows while
 * clicked and after release. Two further tests cover a drag icon that is unreadable, a pipe or a
 * device. Rows are counted from 1, and 0 stands for the empty area below the last row.
 */
#include "filelist/FileListModel.h"
#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MousePointer.h"
#include "platform/widgets/MouseTrackingButton.h"
#include "support/Form1Fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

// A drag on the file list, driven by mouse events on its row area.
class ListDragTest : public Form1Fixture {
protected:
    // Releasing here ends a drag left open when a test stops early at a failed assertion, so no
    // test finishes with a button still pressed.
    void TearDown() override {
        if (held_ != Qt::NoButton) release();
    }

    // Rows are appended in order before the window is shown. Row geometry is read by the helpers
    // below only after the assertion has seen the window exposed.
    void showWith(const QStringList& texts) {
        start();
        for (const QString& text : texts)
            form().fileRows().append(text);
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    }

    ListTableView& list() { return *form().ListView1; }
    QWidget* rowArea() { return list().viewport(); }
    QPoint rowCentre(int index) { return list().rowRect(index).center(); }
    // A point of the row area below the last row.
    QPoint belowLastRow() {
        // x = 5 lies inside the row area, and y is 4 pixels under the bottom edge of the last row.
        // The expectation flags a list so full that this point would fall outside the row area.
        const QPoint below(5, list().rowRect(list().count()).bottom() + 4);
        EXPECT_LT(below.y(), list().rowAreaHeight()) << "no empty area below the rows";
        return below;
    }

    // Records the button and the point, so later moves report the button as held and the release
    // goes to the same spot.
    void pressAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(rowArea(), button, {}, at);
        held_ = button;
        last_ = at;
    }
    void press(int index, Qt::MouseButton button = Qt::LeftButton) { pressAt(rowCentre(index), button); }
    void moveTo(QPoint at) {
        // The move is built by hand so its buttons state is whatever pressAt recorded, or NoButton
        // after release. sendEvent delivers it directly to the row area.
        QMouseEvent move(QEvent::MouseMove, at, rowArea()->mapToGlobal(at), Qt::NoButton, held_, Qt::NoModifier);
        QApplication::sendEvent(rowArea(), &move);
        last_ = at;
    }
    // Onto 0 goes to the empty area below the last row; any other index goes to that row's centre.
    void moveOnto(int index) { moveTo(index == 0 ? belowLastRow() : rowCentre(index)); }
    void release() {
        // Releases at the last point with the held button, then clears it, so TearDown does not
        // release a second time.
        QTest::mouseRelease(rowArea(), held_, {}, last_);
        held_ = Qt::NoButton;
    }

    QStringList texts() {
        QStringList all;
        // Reads the paths of rows 1 through count in display order, to compare them with the
        // expected lists.
        for (int index = 1; index <= list().count(); ++index)
            all << form().fileRows().path(index);
        return all;
    }

    Qt::MouseButton held_ = Qt::NoButton;
    QPoint last_;
};

// ---- Reordering ----

struct Move {
    int onto; // 0: the empty area below the last row
    // The row texts expected right after this move, top row first.
    QStringList after;
};

// One drag: the rows to show, the button and the row pressed, then the moves in order, and the row
// expected selected at the end.
struct ReorderCase {
    const char* name;
    QStringList rows;
    Qt::MouseButton button;
    // A 1-based row index; the dragged row starts here.
    int pressed;
    // When true, the button is released before any move, so the moves that follow must change
    // nothing.
    bool releasedBeforeMoving;
    bool busy; // the hourglass shows meanwhile
    std::vector<Move> moves;
    int selectedAtEnd;
};
// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const ReorderCase& c, std::ostream* out) {
    *out << c.name;
}

class ListReorderTest : public ListDragTest, public ::testing::WithParamInterface<ReorderCase> {};

// Each move swaps the texts of the dragged row and the row under the pointer, and the drag then
// continues from the new place. In "rowByRow", pressing row 2 and moving onto 3 gives 1 3 2 4. The
// dragged text now sits in row 3, so moving onto 4 gives 1 3 4 2. In "draggedRowTravelsBack",
// after the first swap the dragged text is in row 4, and moving onto row 1 swaps those two: 2 4 3
// 1.
TEST_P(ListReorderTest, MovesSwapTheDraggedRowWithTheRowUnderThePointer) {
    const ReorderCase& c = GetParam();
    showWith(c.rows);
    // The hourglass is set before the press; the final check expects it to survive the whole drag.
    if (c.busy) form().pointer().setCode(PointerCode::Hourglass);
    press(c.pressed, c.button);
    if (c.releasedBeforeMoving) release();
    for (const Move& move : c.moves) {
        moveOnto(move.onto);
        EXPECT_EQ(texts(), move.after) << "after the move onto row " << move.onto;
    }
    // The selection follows the dragged text. In "equalTextsDoNothing" rows 2 and 3 both read "b",
    // nothing is swapped, and row 2 stays selected.
    EXPECT_EQ(list().selectedIndex(), c.selectedAtEnd);
    // Outside the busy cases the window's pointer must end as Default after the drag.
    EXPECT_EQ(form().pointer().code(), c.busy ? PointerCode::Hourglass : PointerCode::Default);
    EXPECT_TRUE(dialogs.calls().empty());
}

// "textsDifferingInCaseSwap" shows that texts differing only in letter case count as different and
// are swapped.
INSTANTIATE_TEST_SUITE_P(
    Drags, ListReorderTest,
    ::testing::Values(
        ReorderCase{"secondOntoFourthInOneMove",
                    {"1", "2", "3", "4"},
                    Qt::LeftButton,
                    2,
                    false,
                    false,
                    {{4, {"1", "4", "3", "2"}}},
                    4},
        ReorderCase{"rowByRow",
                    {"1", "2", "3", "4"},
                    Qt::LeftButton,
                    2,
                    false,
                    false,
                    {{3, {"1", "3", "2", "4"}}, {4, {"1", "3", "4", "2"}}},
                    4},
        ReorderCase{"draggedRowTravelsBack",
                    {"1", "2", "3", "4"},
                    Qt::LeftButton,
                    2,
                    false,
                    false,
                    {{4, {"1", "4", "3", "2"}}, {1, {"2", "4", "3", "1"}}},
                    1},
        ReorderCase{"equalTextsDoNothing",
                    {"a", "b", "b", "c"},
                    Qt::LeftButton,
                    2,
                    false,
                    false,
                    {{3, {"a", "b", "b", "c"}}},
                    2},
        ReorderCase{"textsDifferingInCaseSwap",
                    {"/d/Notes.txt", "/d/notes.txt", "x"},
                    Qt::LeftButton,
                    1,
                    false,
                    false,
                    {{2, {"/d/notes.txt", "/d/Notes.txt", "x"}}},
                    2},
        ReorderCase{"belowTheLastRowNothingChanges",
                    {"1", "2", "3"},
                    Qt::LeftButton,
                    2,
                    false,
                    false,
                    {{0, {"1", "2", "3"}}},
                    2},
        ReorderCase{"rightButtonStartsTheDrag",
                    {"1", "2", "3", "4"},
                    Qt::RightButton,
                    2,
                    false,
                    false,
                    {{4, {"1", "4", "3", "2"}}},
                    4},
        ReorderCase{
            "releaseEndsTheDrag", {"1", "2", "3", "4"}, Qt::LeftButton, 2, true, false, {{4, {"1", "2", "3", "4"}}}, 2},
        ReorderCase{"hourglassDoesNotStopTheDrag",
                    {"1", "2", "3", "4"},
                    Qt::LeftButton,
                    2,
                    false,
                    true,
                    {{4, {"1", "4", "3", "2"}}},
                    4}),
    [](const auto& tested) { return std::string(tested.param.name); });

// ---- The dragged row after the list changed under it ----

struct StaleCase {
    const char* name;
    QStringList rows;
    // The row pressed and released first, which names it as the dragged row before the list is
    // changed.
    int clicked;
    // Changes the list between that click and the drag.
    std::function<void(Form1&)> change;
    int onto;
    QStringList after;
};
void PrintTo(const StaleCase& c, std::ostream* out) {
    *out << c.name;
}

class ListStaleDragTest : public ListDragTest, public ::testing::WithParamInterface<StaleCase> {};

// The drag is started on the empty area, so no item click names a new dragged row.
TEST_P(ListStaleDragTest, TheDraggedRowFollowsRemovalsAndIsGoneWithItsRow) {
    const StaleCase& c = GetParam();
    showWith(c.rows);
    press(c.clicked);
    release();
    // "rowAboveRemoved" traces as follows: row 3 ("c") is clicked, and removing row 1 leaves b c d
    // with "c" in row 2. Moving onto row 3 then swaps rows 2 and 3, giving b d c. In the two other
    // cases the dragged row no longer exists, so the move changes nothing.
    c.change(form());
    pressAt(belowLastRow());
    moveOnto(c.onto);
    release();
    EXPECT_EQ(texts(), c.after);
    EXPECT_TRUE(dialogs.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, ListStaleDragTest,
                         ::testing::Values(StaleCase{"listClearedAndRefilled",
                                                     {"a", "b", "c"},
                                                     2,
                                                     [](Form1& form) {
                                                         // Clicking PushButton8 empties the list before x, y
                                                         // and z are appended. The expected rows show that no
                                                         // dragged row survives this refill.
                                                         form.PushButton8->click();
                                                         for (const char* path : {"x", "y", "z"})
                                                             form.fileRows().append(QString::fromLatin1(path));
                                                     },
                                                     1,
                                                     {"x", "y", "z"}},
                                           StaleCase{"draggedRowRemoved",
                                                     {"a", "b", "c"},
                                                     2,
                                                     [](Form1& form) { form.fileRows().remove(2); },
                                                     1,
                                                     {"a", "c"}},
                                           StaleCase{"rowAboveRemoved",
                                                     {"a", "b", "c", "d"},
                                                     3,
                                                     [](Form1& form) { form.fileRows().remove(1); },
                                                     3,
                                                     {"b", "d", "c"}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// ---- The list's own pointer ----

// A 16x16 icon file holding one PNG image.
QByteArray pngIcon() {
    // The PNG is written into memory first, and the icon header and its single directory entry are
    // built around it.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray ico;
    // Appends v as a 16-bit little-endian value.
    auto word = [&](int v) { ico.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    for (int v : {0, 1, 1}) // reserved, icon file, one image
        word(v);
    // Width and height bytes of 16, a colour count of 0, and the reserved byte.
    ico.append(char(16)).append(char(16)).append(char(0)).append(char(0)); // 16x16, no palette
    for (int v : {1, 32})                                                  // planes, bits
        word(v);
    // Both fields are 32-bit little-endian, written as low word then high word. The offset is 22
    // because the 6-byte header plus one 16-byte directory entry come before the PNG bytes.
    for (int v : {int(png.size()), 22}) { // image size, image offset
        word(v & 0xFFFF);
        word(v >> 16);
    }
    return ico + png;
}

struct PointerCase {
    const char* name;
    QByteArray dragIcon; // empty: no "drag.ico" beside the program
    // Whether the list's pointer holds an image once the row has been clicked.
    bool imageAfterClick;
};
void PrintTo(const PointerCase& c, std::ostream* out) {
    *out << c.name;
}

class ListPointerTest : public ListDragTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(ListPointerTest, ClickShowsTheDragPointerAndReleaseTheArrow) {
    const PointerCase& c = GetParam();
    if (!c.dragIcon.isEmpty()) programFolder.write(QStringLiteral("drag.ico"), c.dragIcon);
    showWith({"1", "2"});
    // The drag mode is set to 1 here so that the test can see the click put it back to 0.
    list().setDragMode(1);

    press(1);
    // While the button is down the list shows the Custom pointer; after release it shows the
    // Arrow.
    EXPECT_EQ(list().pointer().code(), PointerCode::Custom);
    EXPECT_EQ(list().pointer().hasImage(), c.imageAfterClick);
    EXPECT_EQ(list().dragMode(), 0);
    release();
    EXPECT_EQ(list().pointer().code(), PointerCode::Arrow);
    EXPECT_EQ(list().pointer().hasImage(), c.imageAfterClick); // the image stays assigned
    EXPECT_TRUE(dialogs.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Icons, ListPointerTest,
                         ::testing::Values(PointerCase{"withDragIcon", pngIcon(), true},
                                           PointerCase{"withoutDragIcon", {}, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(ListDragTest, AnUnreadableDragIconIsReportedAndTheListKeepsItsImage) {
    programFolder.write(QStringLiteral("drag.ico"), pngIcon());
    showWith({"1", "2"});
    press(1);
    release();
    ASSERT_TRUE(list().pointer().hasImage());
    programFolder.write(QStringLiteral("drag.ico"), "not a picture");
    press(2);
    release();
    EXPECT_TRUE(list().pointer().hasImage());
    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Invalid picture\r\n")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Form1.ListView1_ItemClick at line 0")));
}

// A named pipe or a device in the icon's place is reported as a broken icon is, never waited on.
TEST_F(ListDragTest, ADragIconThatIsAPipeOrADeviceIsReportedAndTheListKeepsItsImage) {
    programFolder.write(QStringLiteral("drag.ico"), pngIcon());
    showWith({"1", "2"});
    press(1);
    release();
    ASSERT_TRUE(list().pointer().hasImage());
    const QString icon = programFile(QStringLiteral("drag.ico"));
    for (const bool pipe : {true, false}) {
        // Messages are cleared each round, so exactly one message is counted per kind of file.
        dialogs.clear();
        // The regular file, or the node from the previous round, is removed first so that mkfifo
        // or the link can take its name.
        QFile::remove(icon);
        // The first round puts a named pipe in the icon's place; the second puts a link to
        // /dev/zero there. Both rounds expect a "Path/File access error" message.
        if (pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(icon).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), icon));
        press(2);
        release();
        EXPECT_TRUE(list().pointer().hasImage());
        const auto messages = dialogs.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Path/File access error")));
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Form1.ListView1_ItemClick at line 0")));
    }
}

} // namespace
