#pragma once

#include <QByteArray>
#include <QString>

class NeedleSearch;
class RowAppender;

// Which non-empty lines of a file become rows: all of them, those that contain a text, those that
// do not, or none (no option chosen). The text is compared with the characters of the line, as
// LineText decodes it: with case matched they must be equal, otherwise both sides are folded by
// Unicode simple case folding.
class LineFilter {
public:
    enum class Keep { All, Containing, NotContaining, None };

    LineFilter(Keep keep, QString text, bool matchCase);

    // True when the filter keeps only lines that contain a text: typically a small part of a file.
    bool keepsFew() const { return keep_ == Keep::Containing || keep_ == Keep::None; }

    // Adds every kept line of [begin, end), a range of whole lines (see LineRangeSink), in line
    // order; an empty line is never kept.
    void run(const char* begin, const char* end, RowAppender& rows) const;

private:
    void runSearch(const char* begin, const char* end, NeedleSearch& search, RowAppender& rows) const;
    void runDecoded(const char* begin, const char* end, RowAppender& rows) const;

    Keep keep_;
    QString text_;
    bool matchCase_;
    // The text as bytes when a search of the bytes finds exactly the lines that hold it (plain
    // ASCII with a fallback page of one byte a character); empty when each line must be decoded.
    QByteArray bytes_;
};
