#pragma once

#include <QByteArray>
#include <cstdint>
#include <string_view>

// One line of the locations form, as compilers and grep -n report and editors' lists of places
// read: PATH:LINE:COLUMN: MEASURE > LIMIT: TEXT and LF, in UTF-8. COLUMN is the first column past
// the limit; TEXT is the line's characters (a line that is not UTF-8 is decoded from the fallback
// code page, so that the output is UTF-8 throughout).
namespace LocationLine {

// Appends the line to `out`; `path` is in UTF-8 already. `plain`: the line is known to be ASCII.
void append(QByteArray& out, const QByteArray& path, std::uint32_t lineNumber, std::uint32_t measure,
            std::uint32_t limit, std::string_view line, bool plain = false);

} // namespace LocationLine
