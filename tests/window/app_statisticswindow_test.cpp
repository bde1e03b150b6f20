/*
 * Checks what StatisticsWindow shows: its title, modality and axis titles, and, after
 * setStatistics, its six figure labels, the range categories of the horizontal axis and the bar
 * values. The fixture sets the default locale to US English so that grouped figures such as
 * "1,500" come out the same on every machine, and its destructor restores the system locale. The
 * helpers find the labels, the chart view and its axes by object name and type. The parameterised
 * test loads one statistics and then another, so each case checks that a refresh replaces the
 * earlier figures and bars.
 */
#include "app/StatisticsWindow.h"
#include "counting/engine/LengthStatistics.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLocale>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

// The figures in a known locale, so that digit grouping is part of what is checked.
class StatisticsWindowTest : public ::testing::Test {
protected:
    // QLocale::setDefault changes what a default-constructed QLocale formats with, for the whole
    // process, which is why the destructor restores the system locale for the tests that follow.
    StatisticsWindowTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~StatisticsWindowTest() override { QLocale::setDefault(QLocale::system()); }

    QString figure(const char* name) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        // A missing label gives the text "(no label name)", so the comparison fails and names the
        // label.
        return label ? label->text() : QStringLiteral("(no label %1)").arg(QString::fromLatin1(name));
    }
    QStringList figures() {
        return {figure("rowsFigure"), figure("shortestFigure"), figure("longestFigure"),
                figure("meanFigure"), figure("medianFigure"),   figure("percentile95Figure")};
    }
    QChart* chart() { return window.findChild<QChartView*>(QStringLiteral("lengthChart"))->chart(); }
    // value(0) gives null when the chart has no horizontal axis, and qobject_cast gives null when
    // that axis is not a category axis; the first test asserts against both.
    QBarCategoryAxis* rangeAxis() { return qobject_cast<QBarCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0)); }
    QValueAxis* rowAxis() { return qobject_cast<QValueAxis*>(chart()->axes(Qt::Vertical).value(0)); }
    // Reads only the first bar set of the first series, in category order; with no categories the
    // list is empty.
    QList<qreal> bars() {
        const auto* series = qobject_cast<QBarSeries*>(chart()->series().value(0));
        QList<qreal> values;
        for (int i = 0; i < series->barSets().value(0)->count(); ++i)
            values << series->barSets().value(0)->at(i);
        return values;
    }

    StatisticsWindow window;
};

TEST_F(StatisticsWindowTest, IsANonModalWindowWithLabelledAxes) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Line Length Statistics"));
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
    ASSERT_NE(rangeAxis(), nullptr);
    ASSERT_NE(rowAxis(), nullptr);
    EXPECT_EQ(rangeAxis()->titleText(), QStringLiteral("Line length (characters)"));
    EXPECT_EQ(rowAxis()->titleText(), QStringLiteral("Rows"));
    EXPECT_TRUE(rangeAxis()->isTitleVisible() && rowAxis()->isTitleVisible());
    // Before any statistics: empty figures, no bars.
    EXPECT_EQ(figures(), (QStringList{"0", "\u2013", "\u2013", "\u2013", "\u2013", "\u2013"}));
    EXPECT_TRUE(bars().isEmpty());
}

struct ShownCase {
    const char* name;
    std::vector<std::uint32_t> lengths;
    QStringList figures; // rows, shortest, longest, mean, median, 95th percentile
    QStringList ranges;
    // One value per entry of ranges, in the same order.
    QList<qreal> bars;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const ShownCase& c, std::ostream* out) {
    *out << c.name;
}

class StatisticsShown : public StatisticsWindowTest, public ::testing::WithParamInterface<ShownCase> {};

// Each case replaces what an earlier, different statistics had put there.
TEST_P(StatisticsShown, RefreshReplacesFiguresAndBars) {
    const ShownCase& c = GetParam();
    // 3000 rows of 250,000 characters give ranges and bars that no case shares, so anything left
    // behind shows up in the comparisons.
    const std::vector<std::uint32_t> before(3000, 250000);
    window.setStatistics(LengthStatistics::of(before));
    window.setStatistics(LengthStatistics::of(c.lengths));
    EXPECT_EQ(figures(), c.figures);
    EXPECT_EQ(rangeAxis()->categories(), c.ranges);
    EXPECT_EQ(bars(), c.bars);
    // The row axis reaches the tallest bar, in whole-number steps.
    const qreal tallest = c.bars.isEmpty() ? 0 : *std::max_element(c.bars.begin(), c.bars.end());
    EXPECT_EQ(rowAxis()->min(), 0);
    EXPECT_GE(rowAxis()->max(), tallest);
    // The top may be rounded up but must stay within twice the tallest bar, or 1 when there are no
    // bars; a tallest bar of 3 allows a top from 3 to 6.
    EXPECT_LE(rowAxis()->max(), std::max<qreal>(1, 2 * tallest));
    // A top of 4 with 5 ticks gives a step of 4 / 4 = 1, which is whole.
    const qreal step = rowAxis()->max() / (rowAxis()->tickCount() - 1);
    EXPECT_EQ(step, std::round(step));
}

// repeated(2000, 10, {25}) gives 2000 tens followed by one 25, 2001 lengths in all.
std::vector<std::uint32_t> repeated(std::size_t times, std::uint32_t length, std::vector<std::uint32_t> more) {
    std::vector<std::uint32_t> lengths(times, length);
    lengths.insert(lengths.end(), more.begin(), more.end());
    return lengths;
}

// Worked figures: EvenCount has lengths 1 to 4, so mean 10 / 4 = 2.5 and median (2 + 3) / 2 = 2.5.
// ThinTailSharesOneBar has mean (2000 × 10 + 5,000,000) / 2001 = 2,508.7. HugeLineAfterTenBars has
// mean 4,000,000,010 / 4 = 1,000,000,002.5 and median (3 + 4) / 2 = 3.5. OneRow and
// TailOfOneRangeKeepsItsRange show that the mean has one decimal ("7.0", "10.0") while the median
// has none.
INSTANTIATE_TEST_SUITE_P(
    Inputs, StatisticsShown,
    ::testing::Values(
        ShownCase{"EvenCount", {4, 1, 3, 2}, {"4", "1", "4", "2.5", "2.5", "4"}, {"1", "2\u20134"}, {1, 3}},
        ShownCase{"OneRow", {7}, {"1", "7", "7", "7.0", "7", "7"}, {"5\u20139"}, {1}},
        // Too few rows for a thin tail: every range has its bar, longer ranges on two lines.
        ShownCase{"FewRowsKeepEveryRange",
                  {3, 12, 12, 12, 1500},
                  {"5", "3", "1,500", "307.8", "12", "1,500"},
                  {"2\u20134", "5\u20139", "10\u201319", "20\u201349", "50\u201399", "100\u2013<br>199",
                   "200\u2013<br>499", "500\u2013<br>999", "1,000\u2013<br>1,999"},
                  {1, 0, 3, 0, 0, 0, 0, 0, 1}},
        // One row in 2,001 is within the 0.1% tail: it joins the empty ranges after the last bar.
        ShownCase{"ThinTailSharesOneBar",
                  repeated(2000, 10, {5000000}),
                  {"2,001", "10", "5,000,000", "2,508.7", "10", "10"},
                  {"10\u201319", "20+"},
                  {2000, 1}},
        ShownCase{"TailOfOneRangeKeepsItsRange",
                  repeated(2000, 10, {25}),
                  {"2,001", "10", "25", "10.0", "10", "10"},
                  {"10\u201319", "20\u201349"},
                  {2000, 1}},
        ShownCase{"PastTenBars",
                  {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000},
                  {"12", "1", "5,000", "740.7", "75", "5,000"},
                  {"1", "2\u20134", "5\u20139", "10\u201319", "20\u201349", "50\u201399", "100\u2013<br>199",
                   "200\u2013<br>499", "500\u2013<br>999", "1,000+"},
                  {1, 1, 1, 1, 1, 1, 1, 1, 1, 3}},
        // A huge line past ten bars: the rest starts after the last bar that has rows.
        ShownCase{"HugeLineAfterTenBars",
                  {3, 3, 4, 4000000000u},
                  {"4", "3", "4,000,000,000", "1,000,000,002.5", "3.5", "4,000,000,000"},
                  {"2\u20134", "5+"},
                  {3, 1}},
        ShownCase{"NoRows", {}, {"0", "\u2013", "\u2013", "\u2013", "\u2013", "\u2013"}, {}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
