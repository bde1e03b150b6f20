#include "counting/engine/LineFilter.h"
#include "counting/engine/ResultStore.h"
#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "support/ReferenceText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Independent of the program's own code: the lines and the case folding written out afresh.
std::vector<std::string> referenceLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') {
            line += bytes[i];
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The store fed straight from a file, no window: over four megabytes, so the file arrives in
// several parts (read ahead of the filter when streamed) and a sparse filter copies its rows out
// of the buffer; short words over a small alphabet so that matches are many, and a run of
// thousands of empty lines, more than a byte can count.
TEST(ResultStoreFromAFile, ALargeMixedFileMatchesAnIndependentReference) {
    TempFolder work;
    std::mt19937 random(7);
    // Windows-1252 bytes, UTF-8 of two to four bytes a character, and pieces of it cut apart.
    const std::vector<std::string> words = {
        "ab",   "AB",   "\xE9", "\xC9", "a\rb", "\x8A", "\x9A", "ba", " ",        "\t",   "Ab\r",
        "text", "TeXt", "é",    "É",    "Ж",    "ж",    "日本", "😀",  "\xF0\x9F", "\xE6", std::string("\0", 1)};
    std::string bytes;
    bool emptyRun = false;
    while (bytes.size() < 4500000) {
        if (!emptyRun && bytes.size() > 2000000) bytes += std::string(20000, '\n');
        emptyRun = bytes.size() > 2000000;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i)
            bytes += words[random() % words.size()];
        bytes += random() % 3 == 0 ? "\n" : "\r\n";
    }
    const QString path =
        work.write(QStringLiteral("mixed.txt"), QByteArray(bytes.data(), static_cast<int>(bytes.size())));
    const std::vector<std::string> all = referenceLines(bytes);
    struct Try {
        LineFilter::Keep keep;
        std::string text;
        bool matchCase;
    };
    using Keep = LineFilter::Keep;
    const FileSystem files;
    for (const Try& t :
         {Try{Keep::All, "", false}, Try{Keep::Containing, "ab", false}, Try{Keep::Containing, "ab", true},
          Try{Keep::NotContaining, "é", false}, Try{Keep::NotContaining, "ba\r", true},
          Try{Keep::Containing, "b\r", false}, Try{Keep::Containing, "text", false}, Try{Keep::Containing, "š", false},
          Try{Keep::NotContaining, "AB", true}, Try{Keep::Containing, "жé", false},
          Try{Keep::Containing, "日本", true}}) {
        ResultStore store;
        const LineFilter filter(t.keep, QString::fromUtf8(t.text.data(), static_cast<qsizetype>(t.text.size())),
                                t.matchCase);
        EXPECT_FALSE(store.addFile(files, path, 3, filter));
        // Each kept line with its number in the file (every line counts, empty ones too) and its
        // count of UTF-16 code units.
        std::vector<std::tuple<std::string, std::uint32_t, std::size_t>> expected;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (!all[i].empty() && (t.keep == Keep::All || ReferenceText::contains(all[i], t.text, t.matchCase) ==
                                                               (t.keep == Keep::Containing)))
                expected.emplace_back(all[i], static_cast<std::uint32_t>(i + 1),
                                      ReferenceText::lineText(all[i]).size());
        std::vector<std::tuple<std::string, std::uint32_t, std::size_t>> got;
        for (std::size_t i = 0; i < store.size(); ++i) {
            const ResultStore::RowSource source = store.source(i);
            EXPECT_EQ(source.path, path);
            EXPECT_EQ(source.listIndex, 3);
            got.emplace_back(store.line(i), source.lineNumber, store.count(i));
        }
        EXPECT_EQ(got.size(), expected.size()) << "keep " << static_cast<int>(t.keep) << " text " << t.text;
        EXPECT_TRUE(got == expected) << "keep " << static_cast<int>(t.keep) << " text " << t.text;
    }
}

} // namespace
