/*
 * Checks Form1 as start() builds it. Each control is found by object name and checked for its
 * caption and its geometry, which is given in twips and converted at 15 twips to a pixel. The
 * remaining tests check the window's fixed size and title-bar buttons, its fonts, the tab order,
 * the two lists' tooltips and columns, and the option buttons. The fixture supplies the window;
 * every test calls start() before looking at it.
 */
#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MouseTrackingButton.h"
#include "platform/widgets/MouseTrackingGroupBox.h"
#include "support/Form1Fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// One control's expected caption and its place as left, top, width and height.
struct ControlCase {
    const char* name;
    const char* caption;          // nullptr: none to check
    int left, top, width, height; // twips
};

// Twips to device-independent pixels: 15 to one, rounded.
int px(int twips) {
    // lround rounds to the nearest pixel, and halves away from zero: 700 twips is 46.67 and gives
    // 47, while 2025 gives exactly 135.
    return static_cast<int>(std::lround(twips / 15.0));
}

void PrintTo(const ControlCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case finds its control in a freshly started window.
class WindowLayout : public Form1Fixture, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(WindowLayout, ControlHasItsCaptionAndPlace) {
    const ControlCase& c = GetParam();
    Form1& window = start();
    // findChild searches every descendant, so controls inside Frame1 and Frame2 are found as well.
    auto* control = window.findChild<QWidget*>(QString::fromLatin1(c.name));
    ASSERT_NE(control, nullptr) << c.name;
    // geometry() is relative to the parent widget, so Option3's top of 300 twips is measured
    // within its parent, not within the window.
    EXPECT_EQ(control->geometry(), QRect(px(c.left), px(c.top), px(c.width), px(c.height))) << c.name;
    if (c.caption) {
        QString caption;
        // The caption is a button's text (push, radio or check) or a group box's title; any other
        // widget leaves it empty, so a caption expected of such a control fails.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            caption = button->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(control))
            caption = frame->title();
        EXPECT_EQ(caption, QString::fromLatin1(c.caption)) << c.name;
    }
}

// Text boxes and lists have a nullptr caption, so only their place is checked.
INSTANTIATE_TEST_SUITE_P(
    Controls, WindowLayout,
    ::testing::Values(ControlCase{"ListView1", nullptr, 120, 120, 7800, 1815},
                      ControlCase{"PushButton1", "Add Text File(s)", 120, 2025, 3840, 405},
                      ControlCase{"PushButton3", "Add All Text File(s) In Folder", 4080, 2025, 3840, 405},
                      ControlCase{"PushButton8", "Clear List", 120, 2520, 3840, 405},
                      ControlCase{"PushButton9", "Load Sample/Example Files", 4080, 2520, 3840, 405},
                      ControlCase{"Frame1", "Options", 120, 2970, 7800, 2295},
                      ControlCase{"Option3", "Do not filter (get count for all lines)", 240, 300, 5535, 255},
                      ControlCase{"Option1", "Filter - Only look at lines containing this..", 240, 650, 5535, 255},
                      ControlCase{"Text1", nullptr, 480, 950, 6810, 345},
                      ControlCase{"Option2", "Filter - Only look at lines not containing this..", 240, 1440, 6030, 255},
                      ControlCase{"Text2", nullptr, 480, 1740, 6810, 345},
                      ControlCase{"Frame2", "Case Options", 120, 5355, 7800, 700},
                      ControlCase{"Check6", "Match case", 240, 300, 1455, 255},
                      ControlCase{"PushButton2", "Start Counting", 120, 6190, 7800, 405},
                      ControlCase{"ListView2", nullptr, 120, 6700, 7800, 1815},
                      ControlCase{"PushButton6", "Sort Results From Highest To Lowest", 120, 8610, 7800, 405},
                      ControlCase{"PushButton7", "Sort Results From Lowest To Higest", 120, 9120, 7800, 405},
                      ControlCase{"PushButton4", "Save Results As New Text File", 120, 9630, 3840, 405},
                      ControlCase{"PushButton5", "Clear List", 4080, 9630, 3840, 405}),
    [](const ::testing::TestParamInfo<ControlCase>& tested) { return std::string(tested.param.name); });

using Window = Form1Fixture;

TEST_F(Window, IsFixedSizeWithMinimiseButNoMaximise) {
    Form1& window = start();
    // 8040 × 10140 twips is 536 × 676 pixels.
    EXPECT_EQ(window.size(), QSize(px(8040), px(10140)));
    // A minimum size equal to the maximum size is what stops the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(Window, FontsAreArialBold) {
    Form1& window = start();
    // A sample of the window and three controls of different kinds; every one of them must be 9 pt
    // bold Arial.
    for (QWidget* control : {static_cast<QWidget*>(&window), static_cast<QWidget*>(window.ListView1),
                             static_cast<QWidget*>(window.Text1), static_cast<QWidget*>(window.Option2)}) {
        EXPECT_EQ(control->font().family(), QStringLiteral("Arial"));
        EXPECT_TRUE(control->font().bold());
        EXPECT_DOUBLE_EQ(control->font().pointSizeF(), 9.0);
    }
    // PushButton6 is the one control checked at a larger size, 11.25 pt.
    EXPECT_DOUBLE_EQ(window.PushButton6->font().pointSizeF(), 11.25);
    EXPECT_TRUE(window.PushButton6->font().bold());
}

TEST_F(Window, TabOrderFollowsTheTabIndexes) {
    Form1& window = start();
    // The controls in the order a user tabbing from ListView1 should reach them.
    const QList<QWidget*> expected = {window.ListView1,   window.PushButton1, window.PushButton3, window.PushButton2,
                                      window.Option1,     window.Text1,       window.Option2,     window.Text2,
                                      window.ListView2,   window.PushButton4, window.PushButton5, window.PushButton6,
                                      window.PushButton7, window.Check6,      window.Option3,     window.PushButton8,
                                      window.PushButton9};
    // The focus chain also holds parts that take no focus (a list's header, say): keep only the controls.
    QList<QWidget*> chain;
    QWidget* at = window.ListView1;
    // The walk relies on Qt's focus chain being a ring; it stops once it comes back to ListView1.
    do {
        if (expected.contains(at)) chain << at;
        at = at->nextInFocusChain();
    } while (at != window.ListView1);
    EXPECT_EQ(chain, expected);
}

TEST_F(Window, ListsHaveTheirTooltipsAndColumns) {
    Form1& window = start();
    EXPECT_EQ(window.ListView1->toolTip(),
              QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line to right and "
                             "out of window to reveal full names."));
    EXPECT_EQ(window.ListView2->toolTip(),
              QStringLiteral("Move | line to right and out of window to reveal full names."));

    struct Column {
        ListTableView* list;
        int column;
        const char* caption;
        int twips;
    };
    // Widths in pixels: 7000 twips is 467, 500 is 33, 6500 is 433, and column 1's single twip
    // rounds to 0, so that column has an empty caption and no visible width.
    for (const Column& c : {Column{window.ListView1, 0, "Text File(s)", 7000}, Column{window.ListView2, 0, "#", 500},
                            Column{window.ListView2, 1, "", 1}, Column{window.ListView2, 2, "Line", 6500}}) {
        EXPECT_EQ(c.list->rows()->headerData(c.column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromLatin1(c.caption));
        EXPECT_EQ(c.list->columnWidth(c.column), px(c.twips)) << c.caption;
    }
    EXPECT_EQ(window.ListView1->rows()->columnCount(), 1);
    EXPECT_EQ(window.ListView1->count(), 0);
    EXPECT_EQ(window.ListView2->count(), 0);
    // ListView2's header must show, since its columns carry captions.
    EXPECT_FALSE(window.ListView2->horizontalHeader()->isHidden());
}

TEST_F(Window, FilterControlsStartEmptyAndOptionsFormOneGroup) {
    Form1& window = start();
    EXPECT_TRUE(window.Text1->text().isEmpty());
    EXPECT_TRUE(window.Text2->text().isEmpty());
    EXPECT_FALSE(window.Check6->isChecked());
    // setOption sets a button programmatically; switching Option1 off leaves no option checked at
    // all, which an exclusive group does not allow through clicks.
    window.setOption(window.Option1, true);
    EXPECT_TRUE(window.Option1->isChecked());
    EXPECT_FALSE(window.Option3->isChecked());
    window.setOption(window.Option1, false);
    EXPECT_FALSE(window.Option1->isChecked() || window.Option2->isChecked() || window.Option3->isChecked());
    // A click on Option1 after Option2 must uncheck Option2.
    window.Option2->click(); // a user's click still makes the group exclusive
    window.Option1->click();
    EXPECT_TRUE(window.Option1->isChecked());
    EXPECT_FALSE(window.Option2->isChecked());
}

} // namespace
