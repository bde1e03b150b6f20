// Any typed text and any lines, case matched or not: the lines the filter keeps are those whose
// characters (UTF-8, else Windows-1252) hold the text, found by a plain search over characters
// folded one by one by ICU's simple case folding. Both of the filter's searches are reached: the
// search of the bytes for ASCII text, and the search of each decoded line for any other.
#include "FuzzCheck.h"
#include "counting/engine/LineFilter.h"
#include "counting/engine/ResultTable.h"
#include "counting/engine/RowAppender.h"
#include "platform/system/CaseFolding.h"
#include "support/ReferenceLines.h"
#include "support/ReferenceText.h"

#include <QString>
#include <cstdint>
#include <string>
#include <unicode/uchar.h>
#include <vector>

namespace {

bool holds(const std::string& line, const std::u16string& text, bool matchCase) {
    const std::u16string characters = ReferenceText::lineText(line);
    if (matchCase) return characters.find(text) != std::u16string::npos;
    return ReferenceText::folded(characters).find(ReferenceText::folded(text)) != std::u16string::npos;
}

} // namespace

// The first byte: the case mode, whether the lines that hold the text are kept or those that do
// not, whether the text is UTF-8 or raw UTF-16 units (lone surrogates too), whether rows copy their
// lines, and the segments' reach; the second: the text's length in bytes. Then the text, then the lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const bool matchCase = data[0] & 1;
    const bool containing = (data[0] & 2) == 0;
    const bool rawUnits = data[0] & 4;
    const std::size_t textSize = std::min<std::size_t>(data[1], size - 2);
    const auto* textBytes = reinterpret_cast<const char*>(data + 2);
    const QString text = rawUnits ? QString(reinterpret_cast<const QChar*>(textBytes), qsizetype(textSize / 2))
                                  : QString::fromUtf8(textBytes, qsizetype(textSize));
    const std::string file(textBytes + textSize, size - 2 - textSize);

    const std::u16string typed(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    std::u16string folded = typed;
    CaseFolding::foldInPlace(folded.data(), folded.size());
    require(folded == ReferenceText::folded(typed), "the text folds as ICU folds it");
    // The characters near those of the text too, a block of the basic plane each: a letter no line
    // happened to hold is still checked once the text comes near it.
    for (std::size_t i = 0; i < std::min<std::size_t>(typed.size(), 4); ++i)
        for (char32_t ch = typed[i] & 0xFF00u; ch <= (typed[i] | 0xFFu); ++ch)
            require(CaseFolding::fold(static_cast<char16_t>(ch)) ==
                        static_cast<char16_t>(
                            ch >= 0xD800 && ch <= 0xDFFF ? ch : u_foldCase(UChar32(ch), U_FOLD_CASE_DEFAULT)),
                    "a character near the text's folds as ICU folds it");

    // The reference reads a file that opens with a UTF-16 mark as the UTF-8 it holds; the filter is
    // handed lines already converted.
    if (file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF")) return 0;
    std::vector<std::string> expected;
    for (const ReferenceLines::NumberedLine& line : ReferenceLines::fileLines(file))
        if (!line.bytes.empty() && holds(line.bytes, typed, matchCase) == containing) expected.push_back(line.bytes);

    const LineFilter filter(containing ? LineFilter::Keep::Containing : LineFilter::Keep::NotContaining, text,
                            matchCase);
    ResultTable table;
    // Rows kept where they are or copied, in segments a few bytes long, so that rows start new
    // segments as they would every 4 GiB of a large file.
    RowAppender rows(table, (data[0] & 8) != 0, 1 + std::uint64_t{data[0]} / 16 * 7);
    rows.beginRange(file.data(), file.data() + file.size());
    filter.run(file.data(), file.data() + file.size(), rows);
    rows.endRange(file.data() + file.size());
    std::vector<std::string> got;
    for (std::size_t row = 0; row < table.size(); ++row)
        got.emplace_back(table.line(row));
    require(got == expected, "the filter keeps the lines a plain search keeps");
    return 0;
}
