#pragma once

#include <QStringList>
#include <QWidget>

class QBarCategoryAxis;
class QBarSet;
class QChart;
class QGridLayout;
class QLabel;
class QValueAxis;
struct LengthStatistics;

// The window "Line Length Statistics": a window of its own, not modal, showing the figures of a
// set of line lengths and their histogram as a bar chart. Closing it only hides it, so it can be
// shown again with what it last showed.
//
// The chart draws the statistics' ranges, except that the thin tail of long lines (the last ranges
// holding together at most 0.1% of the rows) and anything past ten bars share one last bar "N+":
// a few very long lines neither stretch the axis with empty ranges nor make the labels too narrow
// to read.
class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsWindow(QWidget* parent = nullptr);

    // Shows `statistics` in place of what was shown. It reuses the chart's series and axes, so
    // following every count while the window is open costs next to nothing.
    void setStatistics(const LengthStatistics& statistics);

private:
    QLabel* addFigure(QGridLayout& figures, int row, int column, const QString& caption, const char* name);
    void showBarTip(bool hovering, int bar) noexcept;

    QLabel* rows_ = nullptr;
    QLabel* shortest_ = nullptr;
    QLabel* longest_ = nullptr;
    QLabel* mean_ = nullptr;
    QLabel* median_ = nullptr;
    QLabel* percentile95_ = nullptr;
    QChart* chart_ = nullptr;
    QBarSet* bars_ = nullptr;
    QBarCategoryAxis* ranges_ = nullptr;
    QValueAxis* counts_ = nullptr;
    QStringList barRanges_; // each bar's range in words, for its tip
};
