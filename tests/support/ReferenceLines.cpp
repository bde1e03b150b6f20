/*
 * Splits file bytes into numbered lines without the program's reader, turning a file that opens
 * with a UTF-16 mark into UTF-8 first.
 */
#include "support/ReferenceLines.h"

#include "support/ReferenceText.h"

namespace ReferenceLines {

std::vector<NumberedLine> fileLines(std::string_view file) {
    std::string text(file);
    if (file.size() >= 2 && (file.substr(0, 2) == "\xFF\xFE" || file.substr(0, 2) == "\xFE\xFF"))
        text = ReferenceText::utf8OfUtf16(file.substr(2), file[0] == '\xFE');
    std::vector<NumberedLine> lines;
    std::size_t at = 0;
    std::uint32_t number = 1;
    while (at < text.size()) {
        const std::size_t feed = text.find('\n', at);
        std::string line = text.substr(at, (feed == std::string::npos ? text.size() : feed) - at);
        // A CR is dropped only before an LF, so a last unterminated line keeps its CR; a trailing
        // LF adds no empty line because the loop ends at the text's end.
        if (feed != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back({line, number++});
        at = feed == std::string::npos ? text.size() : feed + 1;
    }
    return lines;
}

} // namespace ReferenceLines
