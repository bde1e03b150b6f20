/*
 * Checks the band rule that decides which row to bring into view during a drag, first as a plain
 * function and then on the real list. DragScrollBand::rowToShow takes the pointer's y, the visible
 * height, the row height, the row under the pointer and the row count. It returns the row to
 * reveal, or 0 for none. The second suite fills the list with 30 rows, drags one row onto another
 * in the top, middle or bottom of the visible area, and checks that the first visible row moves
 * up, stays or moves down.
 */
#include "feedback/DragScrollBand.h"
#include "filelist/FileListModel.h"
#include "platform/widgets/ListTableView.h"
#include "support/Form1Fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// ---- The decision ----

struct BandCase {
    const char* name;
    DragScrollBand::Position at;
    int shown;
};
void PrintTo(const BandCase& c, std::ostream* out) {
    *out << c.name;
}

class DragScrollBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(DragScrollBandTest, TopBandShowsTheRowAboveBottomBandTheRowBelow) {
    EXPECT_EQ(DragScrollBand::rowToShow(GetParam().at), GetParam().shown);
}

// Rows of 20 in an area of 100, 30 rows in all.
DragScrollBand::Position at(int y, int rowUnder) {
    return {.pointerY = y, .visibleHeight = 100, .rowHeight = 20, .rowUnder = rowUnder, .rowCount = 30};
}

// With rows of 20, the top band covers y 0 to 19 and the bottom band covers 80 to 99. For example,
// at(19, 5) gives row 4, at(20, 6) gives 0, and at(80, 9) gives row 10. At the ends of the list
// nothing lies beyond: row 1 in the top band gives 0, and row 30 in the bottom band gives 0, while
// row 29 gives 30.
INSTANTIATE_TEST_SUITE_P(Bands, DragScrollBandTest,
                         ::testing::Values(BandCase{"topEdge", at(0, 5), 4}, BandCase{"topBandLastPixel", at(19, 5), 4},
                                           BandCase{"belowTopBand", at(20, 6), 0}, BandCase{"middle", at(50, 7), 0},
                                           BandCase{"aboveBottomBand", at(79, 8), 0},
                                           BandCase{"bottomBandFirstPixel", at(80, 9), 10},
                                           BandCase{"bottomEdge", at(99, 9), 10},
                                           BandCase{"secondRowShowsTheFirst", at(5, 2), 1},
                                           BandCase{"firstRowNothingAbove", at(5, 1), 0},
                                           BandCase{"rowBeforeLastShowsTheLast", at(95, 29), 30},
                                           BandCase{"lastRowNothingBelow", at(95, 30), 0}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// ---- The drag scrolling the real list ----

enum class Place { Top, Middle, Bottom };

struct ScrollCase {
    const char* name;
    Place pressed;
    Place movedTo;
    int firstVisibleChange; // -1 up, 0 none, +1 down
};
void PrintTo(const ScrollCase& c, std::ostream* out) {
    *out << c.name;
}

class DragScrollTest : public Form1Fixture, public ::testing::WithParamInterface<ScrollCase> {
protected:
    ListTableView& list() { return *form().ListView1; }
    // A point of the row area on a row, in the given band.
    QPoint point(Place place) {
        const int height = list().rowAreaHeight();
        // The top point is 1 pixel below the top, the middle is half the height, and the bottom is
        // 2 pixels above the bottom edge.
        int y = place == Place::Top ? 1 : place == Place::Middle ? height / 2 : height - 2;
        if (list().hitTest(QPoint(5, y)) == 0) // a part row's room at the bottom stays empty
            y = list().rowRect(list().hitTest(QPoint(5, y - list().rowRect(1).height()))).bottom();
        return {5, y};
    }
};

TEST_P(DragScrollTest, ASwapInAnEndBandBringsTheNextRowIntoView) {
    const ScrollCase& c = GetParam();
    start();
    for (int n = 1; n <= 30; ++n)
        form().fileRows().append(QStringLiteral("/rows/%1.txt").arg(n));
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    // Model row 14 is list row 15. Centring it leaves rows both above and below the view, and the
    // assertion checks that there is room to scroll up.
    list().scrollTo(list().model()->index(14, 0), QAbstractItemView::PositionAtCenter);
    const int firstBefore = list().firstVisibleIndex();
    ASSERT_GT(firstBefore, 1);

    const QPoint from = point(c.pressed);
    const QPoint to = point(c.movedTo);
    const int dragged = list().hitTest(from);
    const int under = list().hitTest(to);
    // Pressing and moving on the same row would swap nothing, so both points must name different
    // rows.
    ASSERT_NE(dragged, under);
    const QString draggedText = form().fileRows().path(dragged);
    QTest::mousePress(list().viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, list().viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list().viewport(), &move);
    QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, to);

    // The dragged text must now sit in the row that was under the pointer.
    EXPECT_EQ(form().fileRows().path(under), draggedText);
    const int firstAfter = list().firstVisibleIndex();
    // (a > b) - (a < b) turns the change into -1, 0 or +1, to match firstVisibleChange.
    EXPECT_EQ((firstAfter > firstBefore) - (firstAfter < firstBefore), c.firstVisibleChange)
        << "first visible row " << firstBefore << " -> " << firstAfter;
}

INSTANTIATE_TEST_SUITE_P(Places, DragScrollTest,
                         ::testing::Values(ScrollCase{"ontoTheTopBand", Place::Middle, Place::Top, -1},
                                           ScrollCase{"ontoTheMiddle", Place::Top, Place::Middle, 0},
                                           ScrollCase{"ontoTheBottomBand", Place::Middle, Place::Bottom, +1}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
