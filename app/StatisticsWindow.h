#pragma once

#include <QWidget>

class QBarCategoryAxis;
class QBarSet;
class QFormLayout;
class QLabel;
class QValueAxis;
struct LengthStatistics;

// The window "Line Length Statistics": a window of its own, not modal, showing the figures of a
// set of line lengths and their histogram as a bar chart. Closing it only hides it, so it can be
// shown again with what it last showed.
class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsWindow(QWidget* parent = nullptr);

    // Shows `statistics` in place of what was shown. It reuses the chart's series and axes, so
    // following every count while the window is open costs next to nothing.
    void setStatistics(const LengthStatistics& statistics);

private:
    QLabel* addFigure(QFormLayout& figures, const QString& caption, const char* name);
    void showRangeTip(bool hovering, int range);

    QLabel* rows_ = nullptr;
    QLabel* shortest_ = nullptr;
    QLabel* longest_ = nullptr;
    QLabel* mean_ = nullptr;
    QLabel* median_ = nullptr;
    QLabel* percentile95_ = nullptr;
    QBarSet* bars_ = nullptr;
    QBarCategoryAxis* ranges_ = nullptr;
    QValueAxis* counts_ = nullptr;
};
