// Any bytes as a file, read every way a count reads one (whole or through a small buffer; in parts
// of 1 byte to 1 MB; by one thread, by two into one buffer, and with a thread reading ahead): the
// rows are those a plain one-pass split of the bytes gives, each with its line number, its count in
// characters, its text and its saved bytes.
#include "FuzzCheck.h"
#include "counting/engine/LineFilter.h"
#include "counting/engine/ResultStore.h"
#include "counting/engine/SavedRow.h"
#include "platform/system/LineText.h"
#include "support/LargeFileReads.h"
#include "support/ReferenceLines.h"
#include "support/ReferenceText.h"
#include "support/TinyParts.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

std::u16string utf16Of(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The part size the first bytes choose: half the time a few bytes, so that every line end meets a
// part's edge; otherwise anything up to 1 MB, as often under 1 KB as over it.
std::size_t partSize(const std::uint8_t* data) {
    const std::uint32_t raw = data[0] | std::uint32_t{data[1]} << 8 | std::uint32_t{data[2]} << 16;
    if (raw & 1) return 1 + (raw >> 1) % 16;
    const std::uint32_t bits = (raw >> 1) % 21;
    return 1 + (raw >> 1) % (std::size_t{1} << bits);
}

struct Filter {
    LineFilter::Keep keep;
    std::u16string text;
};

// ASCII (a search of the bytes), Cyrillic (a search of each line's characters), and none.
const Filter kFilters[] = {{LineFilter::Keep::All, u""},
                           {LineFilter::Keep::Containing, u"e"},
                           {LineFilter::Keep::NotContaining, u"e"},
                           {LineFilter::Keep::Containing, u"\u0436"},
                           {LineFilter::Keep::NotContaining, u"\u0436"}};

bool kept(const Filter& filter, bool matchCase, const std::string& line) {
    if (line.empty()) return false;
    if (filter.keep == LineFilter::Keep::All) return true;
    const std::u16string text = ReferenceText::lineText(line);
    const bool found =
        matchCase ? text.find(filter.text) != std::u16string::npos
                  : ReferenceText::folded(text).find(ReferenceText::folded(filter.text)) != std::u16string::npos;
    return found == (filter.keep == LineFilter::Keep::Containing);
}

const QString& filePath() {
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("fuzzed.txt"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::size_t part = partSize(data + 1);
    const Filter& filter = kFilters[data[0] % std::size(kFilters)];
    const bool matchCase = (data[0] & 0x80) != 0;
    const std::string file(reinterpret_cast<const char*>(data) + 4, size - 4);
    {
        QFile out(filePath());
        require(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "the file can be written");
        require(out.write(file.data(), qint64(file.size())) == qint64(file.size()), "the file is written whole");
    }

    std::vector<ReferenceLines::NumberedLine> expected;
    std::string saved;
    for (const ReferenceLines::NumberedLine& line : ReferenceLines::fileLines(file))
        if (kept(filter, matchCase, line.bytes)) {
            expected.push_back(line);
            saved += std::to_string(ReferenceText::lineText(line.bytes).size()) + '\t' + line.bytes + "\r\n";
        }

    const LineFilter lineFilter(filter.keep, QString::fromStdU16String(filter.text), matchCase);
    const TinyParts tiny(part);
    const LargeFileReads large(part);
    const FileSystem plain;
    for (const FileSystem* files :
         {static_cast<const FileSystem*>(&tiny), static_cast<const FileSystem*>(&large), &plain}) {
        ResultStore store;
        require(!store.addFile(*files, filePath(), 1, lineFilter), "the rows are added");
        std::vector<ReferenceLines::NumberedLine> got;
        std::string gotSaved;
        for (std::size_t row = 0; row < store.size(); ++row) {
            const std::string_view line = store.line(row);
            got.push_back({std::string(line), store.source(row).lineNumber});
            SavedRow::write(line, store.count(row), [&](const char* b, std::size_t n) { gotSaved.append(b, n); });
            require(utf16Of(LineText::decodeCounted(line, !store.wide(row), true)) == ReferenceText::lineText(line),
                    "a row's text is its line's");
            require(utf16Of(LineText::decode(line)) == ReferenceText::lineText(line), "a line's text is its own");
        }
        require(got == expected, "the rows are the file's lines, numbered");
        require(gotSaved == saved, "the saved rows are the lines counted in characters");
    }
    return 0;
}
