/*
 * Checks how rows leave Form1's file list: by double-click, by Delete alone or with modifiers, by
 * Backspace, and by the clear button. Each is tried with and without a selection, and with the
 * pointer set to the hourglass to stand for busy. Rows are filled by appending paths and read back
 * by 1-based index, and every case expects no dialog at all.
 */
#include "filelist/FileListModel.h"
#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MousePointer.h"
#include "platform/widgets/MouseTrackingButton.h"
#include "support/Form1Fixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

enum class Action { DoubleClick, Delete, ShiftDelete, CtrlAltDelete, Backspace, Clear };

// One removal case: the action, whether the hourglass is set first, the row selected and the rows
// expected to remain.
struct RemovalCase {
    const char* name;
    Action action;
    bool hourglass;
    int selected; // 1-based, 0 = none
    QStringList expected;
};

void PrintTo(const RemovalCase& c, std::ostream* out) {
    *out << c.name;
}

const QStringList kRows{"/t/one.txt", "/t/two.txt", "/t/three.txt"};

class FileListRemoval : public Form1Fixture {
protected:
    void fill(const QStringList& rows) {
        for (const QString& row : rows)
            form().fileRows().append(row);
    }
    QStringList rows() {
        QStringList texts;
        for (int index = 1; index <= form().ListView1->count(); ++index)
            texts << form().fileRows().path(index);
        return texts;
    }
    // Double-click calls the handler directly, the keys go through QTest to the list widget, and
    // clear clicks the button itself.
    void act(Action action) {
        ListTableView* list = form().ListView1;
        switch (action) {
        case Action::DoubleClick:
            form().ListView1_DblClick();
            break;
        case Action::Delete:
            QTest::keyClick(list, Qt::Key_Delete);
            break;
        case Action::ShiftDelete:
            QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
            break;
        case Action::CtrlAltDelete:
            QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier);
            break;
        case Action::Backspace:
            QTest::keyClick(list, Qt::Key_Backspace);
            break;
        case Action::Clear:
            form().PushButton8->click();
            break;
        }
    }
};

class RemovalCases : public FileListRemoval, public ::testing::WithParamInterface<RemovalCase> {};

// The selection and the hourglass are set before the dialog record is cleared, so only the
// action's own dialog calls are checked.
TEST_P(RemovalCases, RemoveOnlyWhenNotBusy) {
    const RemovalCase& c = GetParam();
    start();
    fill(kRows);
    if (c.selected > 0) form().ListView1->select(c.selected);
    if (c.hourglass) form().pointer().setCode(PointerCode::Hourglass);
    dialogs.clear();
    act(c.action);
    EXPECT_EQ(rows(), c.expected);
    EXPECT_TRUE(dialogs.calls().empty()) << "no confirmation, no message";
}

// The hourglass blocks every removal, Backspace never removes, and a row action with nothing
// selected removes nothing. Clear empties the list whatever is selected, unless the hourglass is
// set.
INSTANTIATE_TEST_SUITE_P(
    Actions, RemovalCases,
    ::testing::Values(RemovalCase{"DoubleClickFirst", Action::DoubleClick, false, 1, {"/t/two.txt", "/t/three.txt"}},
                      RemovalCase{"DoubleClickWhileBusy", Action::DoubleClick, true, 1, kRows},
                      RemovalCase{"DeleteMiddle", Action::Delete, false, 2, {"/t/one.txt", "/t/three.txt"}},
                      RemovalCase{"DeleteWhileBusy", Action::Delete, true, 2, kRows},
                      RemovalCase{"ShiftDeleteLast", Action::ShiftDelete, false, 3, {"/t/one.txt", "/t/two.txt"}},
                      RemovalCase{
                          "CtrlAltDeleteActsToo", Action::CtrlAltDelete, false, 1, {"/t/two.txt", "/t/three.txt"}},
                      RemovalCase{"BackspaceRemovesNothing", Action::Backspace, false, 1, kRows},
                      RemovalCase{"DoubleClickNoneSelected", Action::DoubleClick, false, 0, kRows},
                      RemovalCase{"DeleteNoneSelected", Action::Delete, false, 0, kRows},
                      RemovalCase{"Clear", Action::Clear, false, 2, {}},
                      RemovalCase{"ClearWhileBusy", Action::Clear, true, 2, kRows}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Each action on an empty list neither fails nor shows anything.
TEST_F(FileListRemoval, EmptyListStaysQuiet) {
    start();
    dialogs.clear();
    for (Action action : {Action::DoubleClick, Action::Delete, Action::Clear})
        act(action);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(dialogs.calls().empty());
}

// Deleting the second of two equal paths removes just that row, not every row with the same text.
TEST_F(FileListRemoval, DuplicatesAreRowsOfTheirOwn) {
    start();
    fill({"/t/same.txt", "/t/same.txt", "/t/other.txt"});
    form().ListView1->select(2);
    act(Action::Delete);
    EXPECT_EQ(rows(), (QStringList{"/t/same.txt", "/t/other.txt"}));
}

} // namespace
