#pragma once

#include <QByteArray>

class NeedleSearch;
class RowAppender;

// Which non-empty lines of a file become rows: all of them, those that contain a text, those that
// do not, or none (no option chosen). Works on the code page's bytes: with case matched the bytes
// must be equal, otherwise letters compare by the code page's case folding.
class LineFilter {
public:
    enum class Keep { All, Containing, NotContaining, None };

    LineFilter(Keep keep, QByteArray text, bool matchCase);

    // True when the filter keeps only lines that contain a text: typically a small part of a file.
    bool keepsFew() const { return keep_ == Keep::Containing || keep_ == Keep::None; }

    // Adds every kept line of [begin, end), a range of whole lines (see LineRangeSink), in line
    // order; an empty line is never kept.
    void run(const char* begin, const char* end, RowAppender& rows) const;

private:
    void runSearch(const char* begin, const char* end, NeedleSearch& search, RowAppender& rows) const;

    Keep keep_;
    QByteArray text_;
    bool matchCase_;
};
