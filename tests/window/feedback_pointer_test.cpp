/*
 * Checks which pointer the window shows after one plain mouse move over a control. Each case
 * starts every target from a given pointer code and sends a single buttonless move to a spot that
 * no child covers. Buttons switch Default to Custom, while lists, frames and the bare window
 * switch Custom back to Default. Both of these groups leave the Hourglass as it is, and the text
 * boxes, option buttons and check box leave Custom unchanged.
 */
#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MousePointer.h"
#include "platform/widgets/MouseTrackingButton.h"
#include "platform/widgets/MouseTrackingGroupBox.h"
#include "support/Form1Fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Which control a move is over; lists take moves in their row area, frames and the window on a
// spot of their own that no child covers.
enum class Spot { Centre, FrameBottomCorner, BareWindow };

struct Target {
    const char* name;
    Spot spot = Spot::Centre;
};

struct PointerCase {
    const char* name;
    std::vector<Target> targets;
    int before;
    int after;
};
void PrintTo(const PointerCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowPointerTest : public Form1Fixture, public ::testing::WithParamInterface<PointerCase> {
protected:
    // A pointer movement with no button pressed, delivered the way Qt delivers it: to the widget
    // under the pointer and on to its parents while it is not taken.
    void moveOver(const Target& target) {
        // Controls are looked up by object name. For BareWindow the form itself is used, so the
        // name "Form1" is not looked up.
        QWidget* control = form().findChild<QWidget*>(QString::fromLatin1(target.name));
        if (target.spot == Spot::BareWindow) control = &form();
        ASSERT_NE(control, nullptr) << target.name;
        // A list takes moves on its viewport, not on the list widget itself.
        if (auto* list = qobject_cast<ListTableView*>(control)) control = list->viewport();
        QPoint at = control->rect().center();
        // The frame spot sits 6 pixels in from the right and 4 up from the bottom, inside the
        // frame but clear of the controls it holds.
        if (target.spot == Spot::FrameBottomCorner) at = QPoint(control->width() - 6, control->height() - 4);
        if (target.spot == Spot::BareWindow) at = QPoint(2, 2);
        // sendEvent goes only to this widget. If a child covered the spot, Qt would deliver a real
        // move to that child instead, so the test would not match real delivery.
        ASSERT_EQ(control->childAt(at), nullptr) << target.name << ": a child covers the spot";
        QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &move);
    }
};

TEST_P(WindowPointerTest, AMoveSetsTheWindowPointerUnlessTheHourglassShows) {
    const PointerCase& c = GetParam();
    start();
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    for (const Target& target : c.targets) {
        // The starting code is set again before each target, so every target is judged on its own.
        form().pointer().setCode(c.before);
        moveOver(target);
        EXPECT_EQ(form().pointer().code(), c.after) << "over " << target.name;
    }
    EXPECT_TRUE(dialogs.calls().empty());
}

const std::vector<Target> kButtons = {{"PushButton1"}, {"PushButton2"}, {"PushButton3"},
                                      {"PushButton4"}, {"PushButton5"}, {"PushButton6"},
                                      {"PushButton7"}, {"PushButton8"}, {"PushButton9"}};
const std::vector<Target> kResetters = {{"ListView1"},
                                        {"ListView2"},
                                        {"Frame1", Spot::FrameBottomCorner},
                                        {"Frame2", Spot::FrameBottomCorner},
                                        {"Form1", Spot::BareWindow}};
const std::vector<Target> kWithoutHandler = {{"Text1"}, {"Text2"}, {"Option1"}, {"Option2"}, {"Option3"}, {"Check6"}};

INSTANTIATE_TEST_SUITE_P(
    Moves, WindowPointerTest,
    ::testing::Values(PointerCase{"buttonsShowTheHand", kButtons, PointerCode::Default, PointerCode::Custom},
                      PointerCase{"buttonsLeaveTheHourglass", kButtons, PointerCode::Hourglass, PointerCode::Hourglass},
                      PointerCase{"listsFramesAndWindowReset", kResetters, PointerCode::Custom, PointerCode::Default},
                      PointerCase{"listsFramesAndWindowLeaveTheHourglass", kResetters, PointerCode::Hourglass,
                                  PointerCode::Hourglass},
                      PointerCase{"controlsWithoutHandlerLeaveTheHand", kWithoutHandler, PointerCode::Custom,
                                  PointerCode::Custom}),
    [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
