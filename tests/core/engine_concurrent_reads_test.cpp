// The reads that take two threads (the split read of a whole file, the read-ahead through a small
// buffer), over many random files, part sizes and cancel points, against the single-threaded read
// of the same bytes. Run it under ThreadSanitizer too (QUORRELIN_TSAN).
#include "counting/engine/LineFilter.h"
#include "counting/engine/ResultStore.h"
#include "support/LargeFileReads.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string line;
    std::uint32_t count = 0;
    std::uint32_t number = 0;
    bool operator==(const Row&) const = default;
};

std::vector<Row> rowsOf(const ResultStore& store) {
    std::vector<Row> rows;
    for (std::size_t row = 0; row < store.size(); ++row)
        rows.push_back({std::string(store.line(row)), store.count(row), store.source(row).lineNumber});
    return rows;
}

// Lines of ASCII, UTF-8, Windows-1252 and NUL bytes, ended by LF, CR LF or a lone CR, some empty.
std::string randomFile(std::mt19937& random) {
    static const std::string kPieces[] = {"a",  "e",  "word ", "\xC3\xA9", "\xE9",   "\xD0\x96", "\xF0\x9F\x98\x80",
                                          "\r", "\n", "\r\n",  "\n\n",     {"\0", 1}};
    std::string bytes;
    const std::size_t pieces = std::uniform_int_distribution<std::size_t>(0, 600)(random);
    for (std::size_t i = 0; i < pieces; ++i)
        bytes += kPieces[random() % std::size(kPieces)];
    return bytes;
}

TEST(ConcurrentReads, RandomFilesPartsAndCancelsGiveTheRowsOfTheSingleThreadedRead) {
    std::mt19937 random(20261213);
    TempFolder folder;
    // Everything, read whole by two threads; and lines with an "e", read ahead by a second thread.
    const LineFilter all(LineFilter::Keep::All, {}, false);
    const LineFilter some(LineFilter::Keep::Containing, QStringLiteral("e"), false);
    for (int file = 0; file < 2000; ++file) {
        const std::string bytes = randomFile(random);
        const QString path = folder.write(QStringLiteral("in.txt"), QByteArray(bytes.data(), qsizetype(bytes.size())));
        const std::size_t part = std::uniform_int_distribution<std::size_t>(1, 700)(random);
        const LineFilter& filter = random() % 2 ? all : some;
        // Cancel once this many bytes were handed on, or never.
        const std::size_t cancelAt =
            random() % 4 == 0 ? bytes.size() + 1 : std::uniform_int_distribution<std::size_t>(0, bytes.size())(random);

        ResultStore store;
        std::size_t handed = 0;
        ASSERT_FALSE(store.addFile(LargeFileReads(part), path, 1, filter, [&](std::size_t bytesSoFar) {
            handed = bytesSoFar;
            return bytesSoFar < cancelAt;
        }));
        // The single-threaded read of the bytes handed on before the cancel: whole lines only.
        const std::string read = cancelAt > bytes.size() ? bytes : bytes.substr(0, handed);
        const QString readPath =
            folder.write(QStringLiteral("read.txt"), QByteArray(read.data(), qsizetype(read.size())));
        ResultStore single;
        ASSERT_FALSE(single.addFile(FileSystem(), readPath, 1, filter));
        ASSERT_EQ(rowsOf(store), rowsOf(single)) << "file " << file << ", " << bytes.size() << " bytes in parts of "
                                                 << part << ", cancelled at " << cancelAt << " after " << handed;
        if (cancelAt <= bytes.size() && handed < bytes.size()) {
            ASSERT_TRUE(handed == 0 || bytes[handed - 1] == '\n') << "a cancel keeps whole lines, file " << file;
        }
    }
}

} // namespace
