#pragma once

#include "counting/engine/LineFilter.h"

#include <QString>

class MousePointer;

// What the counting commands see of the main window, which implements it: the chosen filter, the
// file list's paths, the window's pointer and the caption of plain messages.
class CountingWindow {
public:
    // The filter option chosen now and its text: lines containing the first text box's text, lines
    // not containing the second's, every line (no text), or None while no option is chosen.
    struct ChosenFilter {
        LineFilter::Keep keep = LineFilter::Keep::None;
        QString text;
    };

    virtual ~CountingWindow() = default;

    virtual ChosenFilter chosenFilter() const = 0;
    // Whether "Match case" is ticked.
    virtual bool matchCase() const = 0;

    // The number of rows in the file list now, and the path in row `index` (from 1). Fails with
    // 35600 for a row that is not there: the list may shrink while a report is open.
    virtual int fileCount() const = 0;
    virtual QString filePath(int index) const = 0;

    // The window's pointer: a command shows the hourglass on it while it works.
    virtual MousePointer& windowPointer() = 0;
    // The caption of plain messages.
    virtual const QString& applicationTitle() const = 0;

    // Shows the window of the results' line length statistics, which then follows the results.
    virtual void showLineLengthStatistics() = 0;
};
