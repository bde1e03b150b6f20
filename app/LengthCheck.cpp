/*
 * Checks the rows of a command-line count against the request's limit and writes those over it, as
 * saved rows or as location lines. scan streams one file and writes each long line as LongLineScan
 * reports it. write walks a ResultStore snapshot, filtering by count first and measuring only the
 * rows that might pass. Both paths gather their output in out_, sent in 64 KiB batches, and both
 * set foundLonger_.
 */
#include "app/LengthCheck.h"

#include "app/LocationLine.h"
#include "app/RowOutput.h"
#include "counting/engine/LongLineScan.h"
#include "counting/engine/ResultStore.h"
#include "counting/engine/SavedRow.h"
#include "counting/engine/TextFileReader.h"
#include "errors/FailureLadder.h"

#include <algorithm>
#include <cstring>

namespace {
// Location lines gather in a buffer this large before they go out.
constexpr qsizetype kBatch = 1 << 16;
} // namespace

// Sorting here is needed only when an order was asked for and the measure is not the character
// count the rows may already be sorted by. Scanning needs a limit and neither an order nor a
// filter, since both of those work on every stored row.
LengthCheck::LengthCheck(const CheckRequest& request, std::optional<bool> descending, bool filtered,
                         const QStringList& names)
    : request_(request), sortsByMeasure_(descending && request.measure.kind != LineMeasure::Kind::Characters),
      scans_(request.longerThan && !descending && !filtered), descending_(descending.value_or(false)) {
    names_.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names)
        names_.push_back(name.toUtf8());
}

std::optional<Failure> LengthCheck::scan(const FileSystem& files, const QString& path, int listIndex,
                                         RowOutput& output) {
    // scan assumes a limit is set and that listIndex counts from 1, so list row 1 is named by
    // names_[0].
    const std::uint32_t limit = *request_.longerThan;
    const QByteArray& name = names_[static_cast<std::size_t>(listIndex - 1)];
    const bool locations = request_.format == CheckRequest::Format::Locations;
    LongLineScan lines(request_.measure, limit);
    std::optional<Failure> unwritten;
    // Sends and clears out_. An output failure is kept in unwritten, and a false result asks the
    // caller to stop.
    const auto send = [&] {
        unwritten = failureOf([&] { output.writeBytes({out_.constData(), static_cast<std::size_t>(out_.size())}); });
        out_.clear();
        return !unwritten;
    };
    StreamTextFileLines(files, path, [&](const char* begin, const char* end) {
        lines.range(begin, end, [&](std::string_view line, std::uint64_t number, std::uint32_t measure, bool plain) {
            foundLonger_ = true;
            if (locations)
                LocationLine::append(out_, name, static_cast<std::uint32_t>(number), measure, limit, line, plain);
            else
                SavedRow::write(line, measure, [&](const char* bytes, std::size_t size) {
                    out_.append(bytes, static_cast<qsizetype>(size));
                });
        });
        // The size is checked once per chunk from the reader, so out_ can grow past kBatch within
        // a chunk. StopReading ends the read after a failed send.
        if (out_.size() >= kBatch && !send()) throw StopReading();
    });
    // The remainder goes out unless a send has already failed.
    if (!unwritten && !out_.isEmpty()) send();
    return unwritten;
}

// Counts TABs with memchr, then bounds the columns: "a\tb" with tabWidth 8 gives min(3 bytes, 2·3)
// + 1·7 = 10.
std::uint64_t LengthCheck::columnsAtMost(std::string_view line, std::uint32_t characters) const {
    // A character takes two columns at most, and at most one a byte of its own (the wide ones take
    // three bytes or four); only a TAB takes more. Most lines are passed over on this alone.
    std::uint64_t tabs = 0;
    const char* end = line.data() + line.size();
    for (const char* at = line.data();; ++at, ++tabs) {
        at = static_cast<const char*>(std::memchr(at, '\t', static_cast<std::size_t>(end - at)));
        if (!at) break;
    }
    return std::min<std::uint64_t>(line.size(), std::uint64_t{2} * characters) + tabs * (request_.measure.tabWidth - 1);
}

void LengthCheck::write(const ResultStore& rows, RowOutput& output) {
    const bool counted = request_.measure.kind == LineMeasure::Kind::Characters;
    if (counted && !request_.longerThan && request_.format == CheckRequest::Format::Rows) {
        output.write(rows.snapshot(rows.size())); // every row as the window saves it
        return;
    }
    const ResultsSnapshot snapshot = rows.snapshot(rows.size());
    // Without a limit this is 0, so only rows measuring 0 are left out.
    const std::uint32_t limit = request_.longerThan.value_or(0);
    std::vector<Kept> kept;
    std::size_t segment = 0;
    for (std::size_t shown = 0; shown < snapshot.size(); ++shown) {
        const std::uint32_t count = snapshot.count(shown);
        // The count needs no look at the line: most rows are passed over on it alone.
        if (counted && count <= limit) continue;
        std::uint32_t measure = count;
        if (!counted) {
            const std::string_view line = snapshot.line(shown, segment);
            if (columnsAtMost(line, count) <= limit) continue;
            measure = request_.measure.of(line, count);
        }
        // For counted rows this repeats the first test. A measured row can pass the bound and
        // still measure at or under the limit.
        if (measure <= limit) continue;
        // Only rows sorted here carry their source, which is the tie key. The other rows keep the
        // shown order and go out every 4096 rows, which bounds memory.
        if (sortsByMeasure_) {
            const ResultStore::RowSource source = rows.source(shown);
            kept.push_back({measure, shown, source.listIndex, source.lineNumber});
        } else {
            kept.push_back({measure, shown, 0, 0});
        }
        if (!sortsByMeasure_ && kept.size() >= 4096) {
            writeKept(rows, kept, output);
            kept.clear();
        }
    }
    if (sortsByMeasure_)
        // The rows may show sorted by count already: equal measures go back to the order found.
        std::sort(kept.begin(), kept.end(), [this](const Kept& a, const Kept& b) {
            // Measures 90, 120, 120 sorted descending give 120, 120, 90, with the two 120s ordered
            // by list row, then by line number.
            if (a.measure != b.measure) return descending_ ? a.measure > b.measure : a.measure < b.measure;
            return a.listIndex != b.listIndex ? a.listIndex < b.listIndex : a.lineNumber < b.lineNumber;
        });
    writeKept(rows, kept, output);
}

// Output failures are not caught here and reach the caller.
void LengthCheck::writeKept(const ResultStore& rows, const std::vector<Kept>& kept, RowOutput& output) {
    if (request_.longerThan && !kept.empty()) foundLonger_ = true;
    const std::uint32_t limit = request_.longerThan.value_or(0);
    for (const Kept& row : kept) {
        const std::string_view line = rows.line(row.shown);
        if (request_.format == CheckRequest::Format::Rows) {
            output.writeRow(line, row.measure);
            continue;
        }
        const ResultStore::RowSource source = rows.source(row.shown);
        // A listIndex of 0 wraps to a huge index here, so it falls back to the source's own path,
        // like any row past the names given.
        const auto name = static_cast<std::size_t>(source.listIndex - 1);
        LocationLine::append(out_, name < names_.size() ? names_[name] : source.path.toUtf8(), source.lineNumber,
                             row.measure, limit, line);
        if (out_.size() >= kBatch) {
            output.writeBytes({out_.constData(), static_cast<std::size_t>(out_.size())});
            out_.clear();
        }
    }
    if (!out_.isEmpty()) output.writeBytes({out_.constData(), static_cast<std::size_t>(out_.size())});
    out_.clear();
}
