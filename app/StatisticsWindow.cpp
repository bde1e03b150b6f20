#include "app/StatisticsWindow.h"

#include "counting/engine/LengthStatistics.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <vector>

namespace {

const QString kNoFigure = QStringLiteral("\u2013");
constexpr std::size_t kMostBars = 10;

QString number(std::uint64_t value) {
    return QLocale().toString(static_cast<qulonglong>(value));
}

// One decimal where the value has a fraction, none where it has not (a median of whole lengths).
QString decimal(double value) {
    return QLocale().toString(value, 'f', value == static_cast<double>(static_cast<std::uint64_t>(value)) ? 0 : 1);
}

struct Bar {
    QString label; // on the axis
    QString range; // in the bar's tip
    std::uint64_t rows = 0;
};

// A range of longer numbers breaks after its dash on the axis, so that ten bars keep labels that
// can be read whole in a narrow window.
Bar rangeBar(const LengthStatistics::Range& range) {
    if (range.shortest == range.longest) return {number(range.shortest), number(range.shortest), range.rows};
    const QString from = number(range.shortest) + u'\u2013';
    const QString to = number(range.longest);
    return {from.size() + to.size() > 5 ? from + QStringLiteral("<br>") + to : from + to, from + to, range.rows};
}

// The bars to draw (see the class comment): the ranges kept as they are, then one bar for the rest
// when there is a rest worth a bar of its own.
std::vector<Bar> barsOf(const LengthStatistics& statistics) {
    const std::vector<LengthStatistics::Range>& ranges = statistics.histogram;
    std::size_t kept = ranges.size();
    std::uint64_t tail = 0;
    while (kept > 1 && tail + ranges[kept - 1].rows <= statistics.rows / 1000)
        tail += ranges[--kept].rows;
    if (kept + 1 == ranges.size()) kept = ranges.size(); // a tail of one range shows as itself
    if (kept > kMostBars || (kept < ranges.size() && kept + 1 > kMostBars)) kept = kMostBars - 1;
    if (kept < ranges.size())
        while (kept > 1 && ranges[kept - 1].rows == 0) // the rest starts after the last bar with rows
            --kept;

    std::vector<Bar> bars;
    for (std::size_t i = 0; i < kept; ++i)
        bars.push_back(rangeBar(ranges[i]));
    if (kept < ranges.size()) {
        const QString from = number(ranges[kept].shortest);
        Bar rest{from + u'+', from + QStringLiteral(" or longer"), 0};
        for (std::size_t i = kept; i < ranges.size(); ++i)
            rest.rows += ranges[i].rows;
        bars.push_back(rest);
    }
    return bars;
}

// The top of the row axis and its step: steps of 1, 2 or 5 times a power of ten, at most five of
// them, so that every tick is a whole number of rows.
std::pair<std::uint64_t, std::uint64_t> rowScale(std::uint64_t mostRows) {
    for (std::uint64_t decade = 1;; decade *= 10)
        for (const std::uint64_t step : {decade, 2 * decade, 5 * decade})
            if (mostRows <= 5 * step) return {std::max<std::uint64_t>(1, (mostRows + step - 1) / step) * step, step};
}

} // namespace

StatisticsWindow::StatisticsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("Line Length Statistics"));

    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(12);
    rows_ = addFigure(*figures, 0, 0, QStringLiteral("Rows:"), "rowsFigure");
    shortest_ = addFigure(*figures, 0, 1, QStringLiteral("Shortest:"), "shortestFigure");
    longest_ = addFigure(*figures, 0, 2, QStringLiteral("Longest:"), "longestFigure");
    mean_ = addFigure(*figures, 1, 0, QStringLiteral("Mean:"), "meanFigure");
    median_ = addFigure(*figures, 1, 1, QStringLiteral("Median:"), "medianFigure");
    percentile95_ = addFigure(*figures, 1, 2, QStringLiteral("95th percentile:"), "percentile95Figure");
    figures->setColumnStretch(6, 1);
    auto* note =
        new QLabel(QStringLiteral("Lengths in characters. 95% of the rows are no longer than the 95th percentile."));

    bars_ = new QBarSet(QStringLiteral("Rows"));
    auto* series = new QBarSeries;
    series->append(bars_);
    series->setBarWidth(0.9);
    chart_ = new QChart;
    chart_->addSeries(series);
    chart_->legend()->hide();
    chart_->setLocalizeNumbers(true);
    ranges_ = new QBarCategoryAxis;
    ranges_->setTitleText(QStringLiteral("Line length (characters)"));
    counts_ = new QValueAxis;
    counts_->setTitleText(QStringLiteral("Rows"));
    // Whole rows, digits grouped as the figures are (a localized format takes a precision).
    counts_->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(ranges_, Qt::AlignBottom);
    chart_->addAxis(counts_, Qt::AlignLeft);
    series->attachAxis(ranges_);
    series->attachAxis(counts_);
    connect(bars_, &QBarSet::hovered, this, &StatisticsWindow::showBarTip);

    auto* view = new QChartView(chart_);
    view->setObjectName(QStringLiteral("lengthChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(760, 300); // room for ten bars with their labels whole

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(figures);
    layout->addWidget(note);
    layout->addWidget(view, 1);
    resize(900, 560);
    setStatistics(LengthStatistics{});
}

QLabel* StatisticsWindow::addFigure(QGridLayout& figures, int row, int column, const QString& caption,
                                    const char* name) {
    auto* value = new QLabel;
    value->setObjectName(QString::fromLatin1(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0,000,000,000")));
    figures.addWidget(new QLabel(caption), row, 2 * column);
    figures.addWidget(value, row, 2 * column + 1);
    return value;
}

void StatisticsWindow::setStatistics(const LengthStatistics& statistics) {
    const bool any = statistics.rows != 0;
    rows_->setText(number(statistics.rows));
    shortest_->setText(any ? number(statistics.shortest) : kNoFigure);
    longest_->setText(any ? number(statistics.longest) : kNoFigure);
    mean_->setText(any ? QLocale().toString(statistics.mean, 'f', 1) : kNoFigure);
    median_->setText(any ? decimal(statistics.median) : kNoFigure);
    percentile95_->setText(any ? number(statistics.percentile95) : kNoFigure);

    barRanges_.clear();
    QStringList labels;
    QList<qreal> rows;
    std::uint64_t mostRows = 0;
    for (const Bar& bar : barsOf(statistics)) {
        barRanges_.append(bar.range);
        labels.append(bar.label);
        rows.append(static_cast<qreal>(bar.rows));
        mostRows = std::max(mostRows, bar.rows);
    }
    bars_->remove(0, bars_->count());
    ranges_->setCategories(labels);
    bars_->append(rows);
    const auto [top, step] = rowScale(mostRows);
    counts_->setRange(0, static_cast<qreal>(top));
    counts_->setTickCount(static_cast<int>(top / step) + 1);
}

// The tip is the chart's own, set while a bar is under the pointer: the scene shows an item's tip
// when the pointer rests, and would hide one shown from outside it. Without memory for its text
// there is no tip: nothing here may reach the event loop.
void StatisticsWindow::showBarTip(bool hovering, int bar) noexcept {
    try {
        QString tip;
        if (hovering && bar >= 0 && bar < barRanges_.size()) {
            const auto rows = static_cast<std::uint64_t>(bars_->at(bar));
            tip = barRanges_[bar] + QStringLiteral(": ") + number(rows) +
                  (rows == 1 ? QStringLiteral(" row") : QStringLiteral(" rows"));
        }
        chart_->setToolTip(tip);
    } catch (...) {
    }
}
