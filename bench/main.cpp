// The counting benchmark: generates its input, drives the counting engine directly (reading and
// filtering into the result store, saving, sorting) and measures each step beside the tool it is
// held against, in the same run; then one count through a headless main window with scripted
// dialogs, to show that the window adds next to nothing to the engine, and one line hundreds of
// megabytes long through the window, to show that the list stays quick to paint.
//
//   quorrelin_bench [megabytes] [line megabytes]     (defaults 300 and 200)
//
// Every timed figure is the best of two runs (the program's and the tool's alike); the sorts are
// timed once each, the first from the count's order. A repaint of the results list takes
// milliseconds: it is the best of twenty, with a list of short lines as its anchor.

#include "app/Form1.h"
#include "app/StatisticsWindow.h"
#include "bench/BenchInput.h"
#include "bench/ExternalCommand.h"
#include "bench/PeakMemory.h"
#include "counting/engine/LengthStatistics.h"
#include "counting/engine/LineFilter.h"
#include "counting/engine/ResultFileWriter.h"
#include "counting/engine/ResultStore.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

QString quoted(const QString& path) {
    return u'\'' + path + u'\'';
}

// Seconds that `work` takes.
double timed(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// A click on the headless window, timed from the click to the message it ends with.
class WindowClicks {
public:
    WindowClicks(ScriptedDialogs& dialogs, Form1& form) : dialogs_(dialogs), form_(form) {
        dialogs_.whileMessageShows([this](const Dialogs::Message& message) {
            messageAt_ = clock_.nsecsElapsed();
            message_ = message.text;
        });
    }

    // Seconds from the click to the message `expected` (or to the command's end when none is
    // expected); throws when another message shows.
    double click(void (Form1::*slot)(), const QString& expected = {}) {
        message_.clear();
        messageAt_ = -1;
        clock_.start();
        (form_.*slot)();
        const qint64 end = clock_.nsecsElapsed();
        if (message_ != expected) throw std::runtime_error("unexpected message: " + message_.toStdString());
        return static_cast<double>(expected.isEmpty() ? end : messageAt_) / 1e9;
    }

private:
    ScriptedDialogs& dialogs_;
    Form1& form_;
    QElapsedTimer clock_;
    qint64 messageAt_ = -1;
    QString message_;
};

class Bench {
public:
    // Lets the window catch up (the list lays out its rows); seconds taken.
    static double settle() {
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        return static_cast<double>(clock.nsecsElapsed()) / 1e9;
    }

    void figure(const char* name, double seconds, const char* anchorName, double anchor, double target) {
        const double ratio = seconds / anchor;
        const bool met = ratio <= target;
        std::printf("%-34s %8.3f s   %-6s %8.3f s   ratio %6.3f   target <= %.2f   %s\n", name, seconds, anchorName,
                    anchor, ratio, target, met ? "met" : "NOT met");
        record(met);
    }

    void memoryFigure(std::uint64_t peak, std::uint64_t limit) {
        const bool met = peak <= limit;
        std::printf("%-34s %8.1f MB  limit  %8.1f MB  ratio %6.3f   target <= 1.00   %s\n", "peak RSS during count",
                    peak / 1048576.0, limit / 1048576.0, static_cast<double>(peak) / limit, met ? "met" : "NOT met");
        record(met);
    }

    // As figure(), for times of milliseconds.
    void fastFigure(const char* name, double seconds, const char* anchorName, double anchor, double target) {
        const double ratio = seconds / anchor;
        const bool met = ratio <= target;
        std::printf("%-34s %8.3f ms  %-6s %8.3f ms  ratio %6.3f   target <= %.2f   %s\n", name, seconds * 1e3,
                    anchorName, anchor * 1e3, ratio, target, met ? "met" : "NOT met");
        record(met);
    }

    // Bytes a row, held against a most.
    void bytesFigure(const char* name, double bytes, double most) {
        const bool met = bytes <= most;
        std::printf("%-34s %8.2f B   most   %8.2f B   ratio %6.3f   target <= 1.00   %s\n", name, bytes, most,
                    bytes / most, met ? "met" : "NOT met");
        record(met);
    }

    // A figure held against a fixed time rather than a tool.
    void limitFigure(const char* name, double seconds, double limit) {
        const bool met = seconds <= limit;
        std::printf("%-34s %8.3f s   limit  %8.3f s   ratio %6.3f   target <= 1.00   %s\n", name, seconds, limit,
                    seconds / limit, met ? "met" : "NOT met");
        record(met);
    }

    static void info(const char* name, double seconds) {
        std::printf("%-34s %8.3f s   (information)\n", name, seconds);
    }

    int met() const { return met_; }
    int total() const { return total_; }

private:
    void record(bool met) {
        ++total_;
        met_ += met ? 1 : 0;
        std::fflush(stdout);
    }

    int met_ = 0;
    int total_ = 0;
};

// Each timed figure is the best of this many runs, for the program and the tools alike: the first
// writer of fresh memory or page cache can pay for it many times over on a virtual machine, and
// which of the two pays it would otherwise decide the ratio.
constexpr int kRuns = 2;

double best(const std::function<double()>& run) {
    double fastest = run();
    for (int i = 1; i < kRuns; ++i)
        fastest = std::min(fastest, run());
    return fastest;
}

void expect(bool holds, const char* what) {
    if (!holds) throw std::runtime_error(std::string("check failed: ") + what);
}

// Seconds for one repaint of the results list's rows, the best of twenty.
double repaintResults(Form1& form) {
    constexpr int kRepaints = 20;
    QWidget* rows = form.ListView2->viewport();
    double fastest = 0;
    for (int i = 0; i < kRepaints; ++i) {
        QElapsedTimer clock;
        clock.start();
        rows->repaint();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        fastest = i == 0 ? seconds : std::min(fastest, seconds);
    }
    return fastest;
}

double secondsOf(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// The statistics of a million rows, beside a full sort of their lengths (what a plain median and
// percentile would take), and the open statistics window following a count: within a tenth of a
// second, the time a user still takes as immediate.
void benchStatistics(Bench& bench) {
    const std::vector<std::uint32_t> lengths = benchRowLengths(1000000);
    LengthStatistics statistics;
    const double computed = best([&] { return secondsOf([&] { statistics = LengthStatistics::of(lengths); }); });
    expect(statistics.rows == lengths.size(), "statistics of every row");
    const double sorted = best([&] {
        std::vector<std::uint32_t> copy = lengths;
        return secondsOf([&] { std::sort(copy.begin(), copy.end()); });
    });
    expect(statistics.longest == *std::max_element(lengths.begin(), lengths.end()), "the longest row");
    bench.figure("length statistics, 1M rows", computed, "sort", sorted, 0.25);

    StatisticsWindow window;
    window.show();
    Bench::settle();
    const double refreshed = best([&] {
        return secondsOf([&] {
            window.setStatistics(LengthStatistics::of(lengths));
            QCoreApplication::processEvents(); // the chart lays itself out again
            window.repaint();
        });
    });
    bench.limitFigure("statistics window refresh, 1M rows", refreshed, 0.1);
}

bool ordered(const ResultStore& rows, bool descending) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::size_t before = rows.line(i - 1).size();
        const std::size_t now = rows.line(i).size();
        if (descending ? now > before : now < before) return false;
    }
    return true;
}

// A count into a fresh store, as the count command makes it for one listed file.
std::unique_ptr<ResultStore> count(const FileSystem& files, const QString& path, const LineFilter& filter) {
    auto rows = std::make_unique<ResultStore>();
    if (const std::exception_ptr failure = rows->addFile(files, path, 1, filter)) std::rethrow_exception(failure);
    return rows;
}

void save(const FileSystem& files, const ResultStore& rows, const QString& path) {
    ResultFileWriter file(files, path);
    const ResultsSnapshot shown = rows.snapshot(rows.size());
    for (std::size_t row = 0; row < shown.size();)
        row = file.writeRows(shown, row, shown.size());
    file.commit();
}

void sort(ResultStore& rows, bool descending) {
    ResultStore::SortState state;
    state.sorted = true;
    state.descending = descending;
    rows.apply(rows.reorder(state, true));
}

int run(std::uint64_t megabytes, std::uint64_t lineMegabytes) {
    QTemporaryDir dir;
    expect(dir.isValid(), "a temporary folder");
    const QString input = dir.filePath(QStringLiteral("input.txt"));
    const QString saved = dir.filePath(QStringLiteral("results.txt"));
    QDir().mkpath(dir.filePath(QStringLiteral("program")));

    const BenchInput made = writeBenchInput(input, megabytes << 20);
    std::printf("input: %.1f MB, %llu lines, %llu non-empty, %llu holding \"text\"\n", made.bytes / 1048576.0,
                static_cast<unsigned long long>(made.lines), static_cast<unsigned long long>(made.rows),
                static_cast<unsigned long long>(made.rowsWithText));

    Bench bench;
    const FileSystem files;
    const LineFilter everyLine(LineFilter::Keep::All, {}, false);
    const LineFilter holdingText(LineFilter::Keep::Containing, QByteArrayLiteral("text"), false);

    // The count first: peak memory cannot be reset, so nothing bigger may come before it.
    const double mawkPlain = best([&] {
        return timeShellCommand(
            QStringLiteral("LC_ALL=C mawk '{sub(/\\r$/,\"\"); if (length($0)>0) print length($0) \"\\t\" $0}' ") +
            quoted(input) + QStringLiteral(" > /dev/null"));
    });
    const std::uint64_t before = PeakMemory::current();
    std::unique_ptr<ResultStore> rows;
    const double firstCount = timed([&] { rows = count(files, input, everyLine); });
    const std::uint64_t peak = PeakMemory::peak();
    expect(rows->size() == made.rows, "one row per non-empty line");
    Bench::info("first count, no filter", firstCount);
    const double engineCount = std::min(firstCount, best([&] {
                                            rows.reset();
                                            return timed([&] { rows = count(files, input, everyLine); });
                                        }));
    bench.figure("count, no filter", engineCount, "mawk", mawkPlain, 0.15);
    bench.memoryFigure(peak, made.bytes * 3 / 2 + 24 * made.rows);
    std::printf("%-34s %8.1f MB before the count  (information)\n", "resident memory", before / 1048576.0);
    // What each row costs the store after the count, its lines' bytes apart; the file and line a
    // row came from may add 8 bytes at most.
    const ResultStore::RowMemory memory = rows->rowMemory();
    const double perRow = 1.0 / static_cast<double>(std::max<std::uint64_t>(made.rows, 1));
    std::printf("%-34s %8.2f B a row after the count  (information)\n", "row bookkeeping",
                static_cast<double>(memory.bytes) * perRow);
    bench.bytesFigure("row source, bytes a row", static_cast<double>(memory.sourceBytes) * perRow, 8.0);

    const double mawkFilter = best([&] {
        return timeShellCommand(
            QStringLiteral("LC_ALL=C mawk '{sub(/\\r$/,\"\"); if (length($0)>0 && index(tolower($0), \"text\")) "
                           "print length($0) \"\\t\" $0}' ") +
            quoted(input) + QStringLiteral(" > /dev/null"));
    });
    const double filtered = best([&] {
        std::unique_ptr<ResultStore> kept;
        const double seconds = timed([&] { kept = count(files, input, holdingText); });
        expect(kept->size() == made.rowsWithText, "rows holding the text");
        return seconds;
    });
    bench.figure("count, contains \"text\", any case", filtered, "mawk", mawkFilter, 0.2);

    // Both write a new file each run, the previous one removed first (untimed), so both start with
    // the same memory at hand.
    const QString copied = dir.filePath(QStringLiteral("copy.txt"));
    const double copy = best([&] {
        QFile::remove(copied);
        return timeShellCommand(QStringLiteral("cp ") + quoted(input) + u' ' + quoted(copied));
    });
    const double saving = best([&] {
        QFile::remove(saved);
        return timed([&] { save(files, *rows, saved); });
    });
    expect(static_cast<std::uint64_t>(QFileInfo(saved).size()) == made.savedBytes, "the saved file's size");
    bench.figure("save all rows", saving, "cp", copy, 3.0);

    const double gnuSort = best([&] {
        return timeShellCommand(QStringLiteral("LC_ALL=C sort -s -t \"$(printf '\\t')\" -k1,1nr ") + quoted(saved) +
                                QStringLiteral(" > /dev/null"));
    });
    const double descending = timed([&] { sort(*rows, true); });
    expect(ordered(*rows, true), "highest first");
    bench.figure("sort highest to lowest", descending, "sort", gnuSort, 0.05);
    const double ascending = timed([&] { sort(*rows, false); });
    expect(ordered(*rows, false), "lowest first");
    bench.figure("sort lowest to highest", ascending, "sort", gnuSort, 0.05);
    rows.reset();

    // The same count through the window: the click runs the engine and shows the rows at once.
    ScriptedDialogs dialogs;
    SettingsStore settings(dir.filePath(QStringLiteral("settings/Vendrake.ini")));
    Platform platform{dialogs, settings, files, dir.filePath(QStringLiteral("program"))};
    Form1 form(platform);
    form.show();
    Bench::settle();
    WindowClicks window(dialogs, form);
    const QString done = QStringLiteral("Done.");
    form.fileRows().append(input);
    form.Option3->setChecked(true);
    // Each count starts from an empty list, as the engine's counts start from an empty store.
    const double throughWindow = best([&] {
        form.PushButton5_Click();
        Bench::settle();
        const double seconds = window.click(&Form1::PushButton2_Click, done);
        expect(static_cast<std::uint64_t>(form.resultRows().rowCount()) == made.rows, "the window shows every row");
        return seconds;
    });
    // The window's share is the list taking in millions of rows at once, plus the message box.
    bench.figure("count through the window", throughWindow, "engine", engineCount, 1.3);
    Bench::info("list lays out the rows", Bench::settle());
    std::printf("%-34s %8.1f MB once the list has laid out its rows  (information)\n", "peak RSS",
                PeakMemory::peak() / 1048576.0);
    window.click(&Form1::PushButton6_Click);
    Bench::info("list lays out the sorted rows", Bench::settle());
    // The anchor of the long line's repaint: the same list with its longest short lines on top.
    const double shortRepaint = repaintResults(form);

    // One line of a minified script, hundreds of megabytes long, on top of the same list: the list
    // shows the start of it, count and save take all of it.
    const QString oneLine = dir.filePath(QStringLiteral("one-line.js"));
    const std::uint64_t lineBytes = lineMegabytes << 20;
    writeOneLineInput(oneLine, lineBytes);
    form.fileRows().append(oneLine);
    Bench::info("count with the long line", window.click(&Form1::PushButton2_Click, done));
    window.click(&Form1::PushButton6_Click);
    Bench::settle();
    expect(form.resultRows().line(0).size() == lineBytes, "the long line on top, whole");
    bench.fastFigure("repaint, a long line on top", repaintResults(form), "short", shortRepaint, 2.0);
    std::printf("%-34s %8.1f MB with the long line counted  (information)\n", "resident memory",
                PeakMemory::current() / 1048576.0);
    QFile::remove(saved);
    dialogs.answerSaveFile(saved);
    Bench::info("save with the long line", window.click(&Form1::PushButton4_Click, done));
    expect(static_cast<std::uint64_t>(QFileInfo(saved).size()) ==
               made.savedBytes + lineBytes + 2 + QByteArray::number(qulonglong(lineBytes)).size() + 1,
           "the saved file's size with the long line");

    benchStatistics(bench);

    std::printf("bench: %d of %d targets met\n", bench.met(), bench.total());
    return bench.met() == bench.total() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::uint64_t megabytes = argc > 1 ? std::stoull(argv[1]) : 300;
    const std::uint64_t lineMegabytes = argc > 2 ? std::stoull(argv[2]) : 200;
    try {
        return run(megabytes, lineMegabytes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return 2;
    }
}
