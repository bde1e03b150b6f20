#pragma once

#include <QByteArray>

class RowAppender;
class TextFileLines;

// Which non-empty lines of a file become rows: all of them, those that contain a text, those that
// do not, or none (no option chosen). Works on the code page's bytes: with case matched the bytes
// must be equal, otherwise letters compare by the code page's case folding.
class LineFilter {
public:
    enum class Keep { All, Containing, NotContaining, None };

    LineFilter(Keep keep, QByteArray text, bool matchCase);

    // Adds every kept line of `lines`, in line order; an empty line is never kept.
    void run(const TextFileLines& lines, RowAppender& rows) const;

private:
    template <typename Search> void runSearch(const TextFileLines& lines, Search& search, RowAppender& rows) const;

    Keep keep_;
    QByteArray text_;
    bool matchCase_;
};
