/*
 * Generates the benchmark's deterministic inputs and, while writing them, tallies the figures a
 * count of them must reproduce. A seeded SplitMix drives every choice, so the same call gives the
 * same bytes every run. lineLength sets the spread of line lengths, and the lines are built from
 * word tables up to that length. Output gathers in a block that is written whenever it reaches
 * about 4 MB, so memory stays bounded whatever the target size. benchRowLengths draws lengths the
 * same way without writing anything.
 */
#include "bench/BenchInput.h"

#include "platform/system/CodePage.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Each next() adds a fixed step to the state and mixes the sum by shifts and multiplies, so the
// seed fixes the whole sequence.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n − 1 by remainder; n must not be 0.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }

private:
    std::uint64_t state_;
};

// Some words hold single bytes above 127. "fa\xE7" "ade" is split into two literals because the
// hex escape would otherwise swallow the hex digits a, d and e that follow it.
const std::array<std::string_view, 24> kWords = {"the",
                                                 "error",
                                                 "line",
                                                 "request",
                                                 "server",
                                                 "client",
                                                 "value",
                                                 "\xE9t\xE9",
                                                 "caf\xE9",
                                                 "na\xEFve",
                                                 "\xC9T\xC9",
                                                 "user",
                                                 "id=42",
                                                 "ok",
                                                 "warn",
                                                 "INFO",
                                                 "timeout",
                                                 "\x8Akoda",
                                                 "\xDF",
                                                 "data",
                                                 "queue",
                                                 "retry",
                                                 "fa\xE7"
                                                 "ade",
                                                 "end"};
// "texture" holds the word too, so holdsText counts such lines as holding it.
const std::array<std::string_view, 5> kNeedles = {"text", "Text", "TEXT", "tExt", "texture"};

// 70% of lines are 0 to 60 long, 25% are 40 to 120, and 5% are 0 to 300. For example, a pick of 80
// gives 40 + below(81).
std::uint32_t lineLength(SplitMix& random) {
    const std::uint32_t pick = random.below(100);
    if (pick < 70) return random.below(61);      // mostly short
    if (pick < 95) return 40 + random.below(81); // some medium
    return random.below(301);                    // a few up to 300
}

// Words are joined by a space, or one time in twelve by a TAB, until the line reaches length. The
// line is then cut to exactly length, so its last word may be cut mid-way. Length 0 gives an empty
// line. In 8% of lines, a quarter of the words are needles.
void fillLine(SplitMix& random, std::string& line, std::uint32_t length) {
    line.clear();
    const bool withText = random.below(100) < 8;
    while (line.size() < length) {
        if (!line.empty()) line += random.below(12) == 0 ? '\t' : ' ';
        if (withText && random.below(4) == 0)
            line += kNeedles[random.below(kNeedles.size())];
        else
            line += kWords[random.below(kWords.size())];
    }
    line.resize(length);
}

// Folds each byte through the code page's fold table, then searches for lower-case "text", so it
// counts every letter case the table folds.
bool holdsText(std::string_view line) {
    const auto& fold = CodePage::foldTable();
    std::string folded(line.size(), '\0');
    std::transform(line.begin(), line.end(), folded.begin(),
                   [&](char c) { return static_cast<char>(fold[static_cast<unsigned char>(c)]); });
    return folded.find("text") != std::string::npos;
}

// Counts decimal digits, at least 1: 0 gives 1 and 300 gives 3. The result sizes the length field
// of a saved row.
std::uint64_t digits(std::uint64_t value) {
    std::uint64_t count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

} // namespace

BenchInput writeBenchInput(const QString& path, std::uint64_t targetBytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the benchmark input");
    SplitMix random(20210831);
    BenchInput input;
    std::string line;
    std::string block;
    block.reserve(4 << 20);
    while (input.bytes < targetBytes) {
        fillLine(random, line, lineLength(random));
        // 70% of lines end in CR LF, the rest in LF.
        const std::string_view terminator = random.below(10) < 7 ? "\r\n" : "\n";
        block += line;
        block += terminator;
        ++input.lines;
        // An empty line counts as a line but not as a row, since a count skips it.
        if (!line.empty()) {
            ++input.rows;
            input.rowsWithText += holdsText(line) ? 1 : 0;
            // A saved row is the length's digits, a TAB, the line and CR LF. For example, a
            // 45-byte line adds 2 + 1 + 45 + 2 = 50.
            input.savedBytes += digits(line.size()) + 1 + line.size() + 2;
        }
        // The terminator is included, and the loop checks only between lines, so the file may run
        // past targetBytes by up to one line.
        input.bytes += line.size() + terminator.size();
        if (block.size() >= (4u << 20)) {
            if (file.write(block.data(), static_cast<qint64>(block.size())) != static_cast<qint64>(block.size()))
                throw std::runtime_error("cannot write the benchmark input");
            block.clear();
        }
    }
    // Writes what is left of the last block, which may be empty.
    if (file.write(block.data(), static_cast<qint64>(block.size())) != static_cast<qint64>(block.size()))
        throw std::runtime_error("cannot write the benchmark input");
    return input;
}

namespace {

// A piece of UTF-8 text and its length in UTF-16 code units.
struct Piece {
    std::string_view bytes;
    std::uint32_t units;
    bool journal = false; // holds "журнал" in some letter case
};

// The first four pieces are plain ASCII, which the lines drawing from 4 kinds use. Units are
// UTF-16 code units, so each emoji counts 2.
const std::array<Piece, 20> kUtf8Pieces = {{{"the", 3},
                                            {"error", 5},
                                            {"request", 7},
                                            {"id=42", 5},
                                            {"café", 4},
                                            {"naïve", 5},
                                            {"résumé", 6},
                                            {"Ärger", 5},
                                            {"событий", 7},
                                            {"Москва", 6},
                                            {"журнал", 6, true},
                                            {"Журнал", 6, true},
                                            {"ЖУРНАЛ", 6, true},
                                            {"日本語", 3},
                                            {"テキスト", 4},
                                            {"数据", 2},
                                            {"😀", 2},
                                            {"🚀ok", 4},
                                            {"server", 6},
                                            {"value", 5}}};

// Writes and empties block once it reaches 4 MB, or whatever it holds when always is set. The
// final calls with always write out the rest.
void writeOut(QFile& file, std::string& block, bool always) {
    if (!always && block.size() < (4u << 20)) return;
    if (file.write(block.data(), static_cast<qint64>(block.size())) != static_cast<qint64>(block.size()))
        throw std::runtime_error("cannot write the benchmark input");
    block.clear();
}

} // namespace

BenchInput writeUtf8BenchInput(const QString& path, const QString& expectedPath, std::uint64_t targetBytes) {
    QFile file(path);
    QFile expected(expectedPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !expected.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the benchmark input");
    SplitMix random(20261213);
    BenchInput input;
    std::string line;
    std::string block;
    std::string rows;
    while (input.bytes < targetBytes) {
        const std::uint32_t wanted = lineLength(random);
        // Half the lines plain ASCII words, the others drawn from every piece.
        const std::size_t kinds = random.below(2) == 0 ? 4 : kUtf8Pieces.size();
        line.clear();
        std::uint32_t units = 0;
        bool journal = false;
        // Pieces are never cut, so units stays exact; a line may run past wanted by up to one
        // piece. A wanted length of 0 leaves the line empty.
        while (units < wanted) {
            if (!line.empty()) {
                line += random.below(12) == 0 ? '\t' : ' ';
                ++units;
            }
            const Piece& piece = kUtf8Pieces[random.below(static_cast<std::uint32_t>(kinds))];
            line += piece.bytes;
            units += piece.units;
            journal = journal || piece.journal;
        }
        // One line in a hundred damaged: a Windows-1252 byte makes it a line of one character a byte.
        if (!line.empty() && random.below(100) == 0) {
            // The byte is inserted at the byte middle, so the line is no longer valid UTF-8. Its
            // expected length becomes its byte count, and its pieces no longer read as "журнал".
            line = line.substr(0, line.size() / 2) + '\xE9' + line.substr(line.size() / 2);
            units = static_cast<std::uint32_t>(line.size());
            journal = false;
        }
        const std::string_view terminator = random.below(10) < 7 ? "\r\n" : "\n";
        block += line;
        block += terminator;
        ++input.lines;
        if (!line.empty()) {
            ++input.rows;
            input.rowsWithText += journal ? 1 : 0;
            // An expected row is units, a TAB, the line's bytes and CR LF, in the same format as
            // the saved results.
            rows += std::to_string(units);
            rows += '\t';
            rows += line;
            rows += "\r\n";
            input.savedBytes += digits(units) + 1 + line.size() + 2;
        }
        input.bytes += line.size() + terminator.size();
        // The input and the expected rows fill and flush separately, each at its own 4 MB.
        writeOut(file, block, false);
        writeOut(expected, rows, false);
    }
    writeOut(file, block, true);
    writeOut(expected, rows, true);
    return input;
}

// Fills a block with random pieces to a little over 4 MB, cuts it to what remains of bytes, and
// writes it, so the file ends at exactly bytes. The pieces hold no line feed, only a bare CR, so
// the file stays one line.
void writeOneLineInput(const QString& path, std::uint64_t bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the one-line input");
    const std::array<std::string_view, 8> pieces = {
        "function(a,b){return a+b}", ";var q=", "[1,2,3]", "if(x&&y)z()", ",\"caf\xE9\"", "{k:\"v\",n:null}",
        "\twhile(i--)s+=t[i]",       "\r"};
    SplitMix random(19700101);
    std::string block;
    block.reserve(4 << 20);
    std::uint64_t written = 0;
    while (written < bytes) {
        while (block.size() < (4u << 20))
            block += pieces[random.below(pieces.size())];
        block.resize(static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), bytes - written)));
        if (file.write(block.data(), static_cast<qint64>(block.size())) != static_cast<qint64>(block.size()))
            throw std::runtime_error("cannot write the one-line input");
        written += block.size();
        block.clear();
    }
}

// One draw in 200,000 is a length from 2,000,000 to 2,999,999; the others follow lineLength. Zero
// lengths are dropped, since rows are never empty, so the loop draws until it has rows lengths.
std::vector<std::uint32_t> benchRowLengths(std::size_t rows) {
    SplitMix random(20240101);
    std::vector<std::uint32_t> lengths;
    lengths.reserve(rows);
    while (lengths.size() < rows) {
        const std::uint32_t length = random.below(200000) == 0 ? 2000000 + random.below(1000000) : lineLength(random);
        if (length != 0) lengths.push_back(length);
    }
    return lengths;
}
