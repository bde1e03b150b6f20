#include "app/StatisticsWindow.h"

#include "counting/engine/LengthStatistics.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolTip>
#include <QValueAxis>

namespace {

const QString kNoFigure = QStringLiteral("\u2013");

QString number(std::uint64_t value) {
    return QLocale().toString(static_cast<qulonglong>(value));
}

// One decimal where the value has a fraction, none where it has not (a median of whole lengths).
QString decimal(double value) {
    return QLocale().toString(value, 'f', value == static_cast<double>(static_cast<std::uint64_t>(value)) ? 0 : 1);
}

QString rangeLabel(const LengthStatistics::Range& range) {
    if (range.shortest == range.longest) return number(range.shortest);
    return number(range.shortest) + u'\u2013' + number(range.longest);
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

    auto* figures = new QFormLayout;
    rows_ = addFigure(*figures, QStringLiteral("Rows:"), "rowsFigure");
    shortest_ = addFigure(*figures, QStringLiteral("Shortest:"), "shortestFigure");
    longest_ = addFigure(*figures, QStringLiteral("Longest:"), "longestFigure");
    mean_ = addFigure(*figures, QStringLiteral("Mean:"), "meanFigure");
    median_ = addFigure(*figures, QStringLiteral("Median:"), "medianFigure");
    percentile95_ = addFigure(*figures, QStringLiteral("95th percentile:"), "percentile95Figure");
    auto* note = new QLabel(QStringLiteral("Lengths in characters. 95% of the rows are no longer than the 95th "
                                           "percentile."));
    note->setWordWrap(true);
    figures->addRow(note);

    bars_ = new QBarSet(QStringLiteral("Rows"));
    auto* series = new QBarSeries;
    series->append(bars_);
    series->setBarWidth(0.9);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setLocalizeNumbers(true);
    ranges_ = new QBarCategoryAxis;
    ranges_->setTitleText(QStringLiteral("Line length (characters)"));
    counts_ = new QValueAxis;
    counts_->setTitleText(QStringLiteral("Rows"));
    counts_->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(ranges_, Qt::AlignBottom);
    chart->addAxis(counts_, Qt::AlignLeft);
    series->attachAxis(ranges_);
    series->attachAxis(counts_);
    connect(bars_, &QBarSet::hovered, this, &StatisticsWindow::showRangeTip);

    auto* view = new QChartView(chart);
    view->setObjectName(QStringLiteral("lengthChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(480, 320);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(figures);
    layout->addWidget(view, 1);
    resize(900, 460);
    setStatistics(LengthStatistics{});
}

QLabel* StatisticsWindow::addFigure(QFormLayout& figures, const QString& caption, const char* name) {
    auto* value = new QLabel;
    value->setObjectName(QString::fromLatin1(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0,000,000,000")));
    figures.addRow(caption, value);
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

    QStringList labels;
    QList<qreal> rows;
    std::uint64_t mostRows = 0;
    for (const LengthStatistics::Range& range : statistics.histogram) {
        labels.append(rangeLabel(range));
        rows.append(static_cast<qreal>(range.rows));
        mostRows = std::max(mostRows, range.rows);
    }
    bars_->remove(0, bars_->count());
    ranges_->setCategories(labels);
    bars_->append(rows);
    const auto [top, step] = rowScale(mostRows);
    counts_->setRange(0, static_cast<qreal>(top));
    counts_->setTickCount(static_cast<int>(top / step) + 1);
}

void StatisticsWindow::showRangeTip(bool hovering, int range) {
    if (!hovering || range < 0 || range >= ranges_->count()) {
        QToolTip::hideText();
        return;
    }
    const auto rows = static_cast<std::uint64_t>(bars_->at(range));
    QToolTip::showText(QCursor::pos(), ranges_->at(range) + QStringLiteral(": ") + number(rows) +
                                           (rows == 1 ? QStringLiteral(" row") : QStringLiteral(" rows")));
}
