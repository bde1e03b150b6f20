// The counting benchmark: generates its input, drives the counting engine directly (reading and
// filtering into the result store, saving, sorting) and measures each step beside the tool it is
// held against, in the same run; then one count through a headless main window with scripted
// dialogs, to show that the window adds next to nothing to the engine, and one line hundreds of
// megabytes long through the window, to show that the list stays quick to paint.
//
//   quorrelin_bench [megabytes] [line megabytes] [many-files megabytes]     (defaults 300, 200, 2400)
//   quorrelin_bench small
//   quorrelin_bench clear [many-files megabytes]
//
// The third is a count over eight files of an eighth of that size each (0 leaves it out), timed
// beside mawk over the same files, with the peak memory it takes. "small" runs only the part on
// many small files. Then the same eight files through the window, counted and cleared, counted,
// cancelled half-way and cleared, and filtered, sorted and cleared: the resident size after Clear
// beside the size before the count (and the count's peak). "clear" runs only that part.
//
// Every timed figure is the best of two runs (the program's and the tool's alike); the sorts are
// timed once each, the first from the count's order. A repaint of the results list takes
// milliseconds: it is the best of twenty, with a list of short lines as its anchor.
//
// Then a tree of 10,000 small files in 200 folders: the folder scan through the window against
// `find`, and the count of the files it found against mawk over the same files, each checked to
// find the same files and make the same rows. `quorrelin_bench small` runs only that part.

#include "app/Form1.h"
#include "app/StatisticsWindow.h"
#include "bench/BenchInput.h"
#include "bench/CommandLineCheck.h"
#include "bench/ExternalCommand.h"
#include "bench/PeakMemory.h"
#include "bench/SmallFilesTree.h"
#include "counting/engine/LengthStatistics.h"
#include "counting/engine/LineFilter.h"
#include "counting/engine/ResultFileWriter.h"
#include "counting/engine/ResultStore.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Platform.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ListTableView.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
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

    void memoryFigure(std::uint64_t peak, std::uint64_t limit, const char* name = "peak RSS during count") {
        const bool met = peak <= limit;
        std::printf("%-34s %8.1f MB  limit  %8.1f MB  ratio %6.3f   target <= 1.00   %s\n", name, peak / 1048576.0,
                    limit / 1048576.0, static_cast<double>(peak) / limit, met ? "met" : "NOT met");
        record(met);
    }

    // Memory held after a count of `rows` rows from `bytes` bytes: at most the bytes and 16 bytes a row.
    void keptFigure(std::uint64_t kept, std::uint64_t bytes, std::uint64_t rows) {
        const double perRow = (static_cast<double>(kept) - static_cast<double>(bytes)) / static_cast<double>(rows);
        const bool met = kept <= bytes + 16 * rows;
        std::printf("%-34s %8.1f MB  file   %8.1f MB  %6.2f bytes a row beyond the file   target <= 16   %s\n",
                    "memory the rows keep", kept / 1048576.0, bytes / 1048576.0, perRow, met ? "met" : "NOT met");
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

    // Resident memory after a command that should give back what a count took: at most `slack`
    // above what it was before the count.
    void givenBackFigure(const char* name, std::uint64_t before, std::uint64_t peak, std::uint64_t after,
                         std::uint64_t slack) {
        const bool met = after <= before + slack;
        std::printf("%-34s %8.1f MB  before %7.1f MB  peak %8.1f MB   target <= before + %.0f MB   %s\n", name,
                    after / 1048576.0, before / 1048576.0, peak / 1048576.0, slack / 1048576.0,
                    met ? "met" : "NOT met");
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

// UTF-8 text counted in characters, against mawk (which counts bytes, so does less) and gawk in a
// UTF-8 locale (whose length() counts characters); the saved rows checked against the file the
// input's maker computed from the pieces of each line.
void countUtf8(Bench& bench, const QTemporaryDir& dir, std::uint64_t megabytes) {
    const QString input = dir.filePath(QStringLiteral("utf8.txt"));
    const QString expected = dir.filePath(QStringLiteral("utf8-expected.txt"));
    const QString saved = dir.filePath(QStringLiteral("utf8-results.txt"));
    const BenchInput made = writeUtf8BenchInput(input, expected, megabytes << 20);
    std::printf("UTF-8 input: %.1f MB, %llu non-empty lines, %llu holding \"журнал\" in some case\n",
                made.bytes / 1048576.0, static_cast<unsigned long long>(made.rows),
                static_cast<unsigned long long>(made.rowsWithText));
    const FileSystem files;
    const LineFilter everyLine(LineFilter::Keep::All, {}, false);
    const LineFilter journal(LineFilter::Keep::Containing, QStringLiteral("ЖУРНАЛ"), false);
    const QString program = QStringLiteral("{sub(/\\r$/,\"\"); if (length($0)>0) print length($0) \"\\t\" $0}' ");
    const double mawk = best(
        [&] { return timeShellCommand(QStringLiteral("LC_ALL=C mawk '") + program + quoted(input) + " > /dev/null"); });
    const double gawk = best([&] {
        return timeShellCommand(QStringLiteral("LC_ALL=C.UTF-8 gawk '") + program + quoted(input) + " > /dev/null");
    });
    std::unique_ptr<ResultStore> rows;
    const double counted = best([&] {
        rows.reset();
        return timed([&] { rows = count(files, input, everyLine); });
    });
    expect(rows->size() == made.rows, "one row per non-empty UTF-8 line");
    save(files, *rows, saved);
    expect(shellCommandOutput(QStringLiteral("cmp ") + quoted(saved) + u' ' + quoted(expected) +
                              QStringLiteral(" && echo same"))
                   .trimmed() == "same",
           "the UTF-8 rows as computed from the input's pieces");
    rows.reset();
    bench.figure("UTF-8 count, no filter", counted, "mawk", mawk, 0.25);
    bench.figure("UTF-8 count, no filter", counted, "gawk", gawk, 0.05);

    const double gawkFilter = best([&] {
        return timeShellCommand(
            QStringLiteral("LC_ALL=C.UTF-8 gawk 'BEGIN {IGNORECASE=1} {sub(/\\r$/,\"\"); if (length($0)>0 && "
                           "index($0, \"ЖУРНАЛ\")) print length($0) \"\\t\" $0}' ") +
            quoted(input) + QStringLiteral(" > /dev/null"));
    });
    const double filtered = best([&] {
        std::unique_ptr<ResultStore> kept;
        const double seconds = timed([&] { kept = count(files, input, journal); });
        expect(kept->size() == made.rowsWithText, "rows holding \"журнал\" in any case");
        return seconds;
    });
    bench.figure("UTF-8 count, contains \"ЖУРНАЛ\"", filtered, "gawk", gawkFilter, 0.10);
    const CommandLineCheck::Times columns = CommandLineCheck::locationsOverALimit(input, true);
    bench.figure("command line, columns over 100", columns.program, "mawk", columns.mawk, 0.25);
    QFile::remove(input);
    QFile::remove(expected);
    QFile::remove(saved);
}

// The rows of a count as the saved file has them, made by mawk from the files listed in `list`
// (NUL-separated), all of them in one mawk run. `output` is where they go.
QString mawkOverList(const QString& list, const QString& output) {
    return QStringLiteral("xargs -0 -s 1500000 -a ") + quoted(list) +
           QStringLiteral(" env LC_ALL=C mawk 'BEGIN{ORS=\"\\r\\n\"} {sub(/\\r$/,\"\"); if (length($0)>0) print "
                          "length($0) \"\\t\" $0}' > ") +
           output;
}

// Many small files: the scan of a folder tree through the window against `find`, then the count of
// the files found against mawk over the same files.
void smallFiles(Bench& bench, const QTemporaryDir& dir) {
    const QString root = dir.filePath(QStringLiteral("tree"));
    const SmallFilesTree tree = writeSmallFilesTree(root);
    std::printf("tree: %lld files to add, %lld to pass over, in 200 folders\n",
                static_cast<long long>(tree.scanned.size()), static_cast<long long>(tree.skipped.size()));

    ScriptedDialogs dialogs;
    SettingsStore settings(dir.filePath(QStringLiteral("settings/Vendrake.ini")));
    const FileSystem files;
    Platform platform{dialogs, settings, files, dir.filePath(QStringLiteral("program"))};
    Form1 form(platform);
    form.show();
    Bench::settle();
    WindowClicks window(dialogs, form);

    const QString find = QStringLiteral("find -L ") + quoted(root) + QStringLiteral(" -iname '*.txt'");
    const double found = best([&] { return timeShellCommand(find + QStringLiteral(" > /dev/null")); });
    const double scan = best([&] {
        form.fileRows().clear();
        Bench::settle();
        dialogs.answerInput(QStringLiteral("txt"));
        dialogs.answerBrowseFolder(root);
        const double seconds = window.click(&Form1::PushButton3_Click);
        Bench::settle();
        return seconds;
    });
    // The same files as find's, less the names the scan passes over.
    QSet<QString> fromFind;
    for (const QByteArray& line : shellCommandOutput(find).split('\n')) {
        const QString path = QFile::decodeName(line);
        const QString name = path.mid(path.lastIndexOf(u'/') + 1);
        if (!path.isEmpty() && !name.startsWith(u'~') && !name.startsWith(u'.')) fromFind.insert(path);
    }
    QSet<QString> fromScan;
    QByteArray list;
    for (int index = 1; index <= form.fileRows().count(); ++index) {
        const QString path = form.fileRows().path(index);
        fromScan.insert(path);
        list += QFile::encodeName(path) + '\0';
    }
    expect(form.fileRows().count() == tree.scanned.size(), "each file added once");
    expect(fromScan == fromFind, "the scan finds the files find finds");
    expect(fromScan == QSet<QString>(tree.scanned.begin(), tree.scanned.end()), "the scan finds the tree's files");
    bench.figure("scan 10,000 small files", scan, "find", found, 3.0);

    const QString listed = dir.filePath(QStringLiteral("list"));
    QFile listFile(listed);
    expect(listFile.open(QIODevice::WriteOnly) && listFile.write(list) == list.size(), "the list for mawk");
    listFile.close();
    const double mawk = best([&] { return timeShellCommand(mawkOverList(listed, QStringLiteral("/dev/null"))); });
    form.Option3->setChecked(true);
    const double counted = best([&] {
        form.PushButton5_Click();
        Bench::settle();
        return window.click(&Form1::PushButton2_Click, QStringLiteral("Done."));
    });
    Bench::settle();
    // The same rows in the same order: the saved file against mawk's.
    const QString saved = dir.filePath(QStringLiteral("small-results.txt"));
    const QString expected = dir.filePath(QStringLiteral("small-mawk.txt"));
    dialogs.answerSaveFile(saved);
    window.click(&Form1::PushButton4_Click, QStringLiteral("Done."));
    timeShellCommand(mawkOverList(listed, quoted(expected)));
    timeShellCommand(QStringLiteral("cmp ") + quoted(saved) + u' ' + quoted(expected));
    bench.figure("count 10,000 small files", counted, "mawk", mawk, 0.3);
    std::printf("%-34s %8d rows  (information)\n", "rows of the small files", form.resultRows().rowCount());
}

// Eight files, the count of all of them into one store beside mawk over the same files, and the
// peak memory; the files are links to one input, so that the system's cache holds it once for both.
void countManyFiles(Bench& bench, const QTemporaryDir& dir, std::uint64_t megabytes) {
    constexpr int kFiles = 8;
    const QString first = dir.filePath(QStringLiteral("many-1.txt"));
    const BenchInput made = writeBenchInput(first, (megabytes << 20) / kFiles);
    QStringList paths{first};
    for (int i = 2; i <= kFiles; ++i) {
        paths << dir.filePath(QStringLiteral("many-%1.txt").arg(i));
        expect(QFile::link(first, paths.back()) || QFile::copy(first, paths.back()), "a copy of the input");
    }
    const FileSystem files;
    const LineFilter everyLine(LineFilter::Keep::All, {}, false);
    QString quotedPaths;
    for (const QString& path : paths)
        quotedPaths += u' ' + quoted(path);
    const double mawk = best([&] {
        return timeShellCommand(
            QStringLiteral("LC_ALL=C mawk '{sub(/\\r$/,\"\"); if (length($0)>0) print length($0) \"\\t\" $0}'") +
            quotedPaths + QStringLiteral(" > /dev/null"));
    });
    const double engine = best([&] {
        auto rows = std::make_unique<ResultStore>();
        const double seconds = timed([&] {
            for (int index = 0; index < paths.size(); ++index)
                if (const std::exception_ptr failure = rows->addFile(files, paths[index], index + 1, everyLine))
                    std::rethrow_exception(failure);
        });
        expect(rows->size() == made.rows * kFiles, "one row per non-empty line of every file");
        return seconds;
    });
    char name[64];
    std::snprintf(name, sizeof name, "count, %d files of %.0f MB", kFiles, made.bytes / 1048576.0);
    bench.figure(name, engine, "mawk", mawk, 0.15);
    bench.memoryFigure(PeakMemory::peak(), kFiles * (made.bytes * 3 / 2 + 24 * made.rows), "peak RSS, all runs so far");
    for (const QString& path : paths)
        QFile::remove(path);
}

// What a count through the window gives back: eight files counted, then Clear; the same count
// cancelled half-way, then Clear; and filtered by a text and sorted, then Clear. A desktop tool that
// has cleared its rows returns their memory, so the resident size after Clear is held against the
// size before the count.
void clearGivesMemoryBack(Bench& bench, const QTemporaryDir& dir, std::uint64_t megabytes) {
    constexpr int kFiles = 8;
    constexpr std::uint64_t kSlack = std::uint64_t{64} << 20;
    const QString first = dir.filePath(QStringLiteral("clear-1.txt"));
    const BenchInput made = writeBenchInput(first, (megabytes << 20) / kFiles);
    QStringList paths{first};
    for (int i = 2; i <= kFiles; ++i) {
        paths << dir.filePath(QStringLiteral("clear-%1.txt").arg(i));
        expect(QFile::link(first, paths.back()) || QFile::copy(first, paths.back()), "a copy of the input");
    }
    const FileSystem files;
    ScriptedDialogs dialogs;
    SettingsStore settings(dir.filePath(QStringLiteral("settings/Vendrake.ini")));
    QDir().mkpath(dir.filePath(QStringLiteral("program")));
    Platform platform{dialogs, settings, files, dir.filePath(QStringLiteral("program"))};
    Form1 form(platform);
    form.show();
    WindowClicks window(dialogs, form);
    for (const QString& path : paths)
        form.fileRows().append(path);
    Bench::settle();

    struct Run {
        const char* name;
        bool cancel;
        bool filterAndSort; // lines holding "e", sorted highest first before the Clear
    };
    const Run runs[] = {{"RSS after count, Clear", false, false},
                        {"RSS after cancelled count, Clear", true, false},
                        {"RSS after filter and sort, Clear", false, true}};
    for (const Run& run : runs) {
        (run.filterAndSort ? form.Option1 : form.Option3)->setChecked(true);
        form.Text1->setText(run.filterAndSort ? QStringLiteral("e") : QString());
        const std::uint64_t before = PeakMemory::current();
        PeakMemory::resetPeak();
        if (run.cancel)
            dialogs.whileProgressShows([](const ProgressWindow::Progress& progress) {
                return progress.bytesRead * 2 >= progress.bytesToRead;
            });
        window.click(&Form1::PushButton2_Click,
                     run.cancel ? QStringLiteral("Counting cancelled.") : QStringLiteral("Done."));
        dialogs.whileProgressShows({});
        const auto rows = static_cast<std::uint64_t>(form.resultRows().rowCount());
        expect(run.cancel || run.filterAndSort ? rows > 0 && rows < made.rows * kFiles : rows == made.rows * kFiles,
               "the rows of the files counted");
        if (run.filterAndSort) window.click(&Form1::PushButton6_Click);
        Bench::settle();
        const std::uint64_t peak = PeakMemory::peak();
        window.click(&Form1::PushButton5_Click);
        Bench::settle();
        expect(form.resultRows().rowCount() == 0, "no rows after Clear");
        bench.givenBackFigure(run.name, before, peak, PeakMemory::current(), kSlack);
    }
    for (const QString& path : paths)
        QFile::remove(path);
}

int runClear(std::uint64_t megabytes) {
    QTemporaryDir dir;
    expect(dir.isValid(), "a temporary folder");
    Bench bench;
    clearGivesMemoryBack(bench, dir, megabytes);
    std::printf("bench: %d of %d targets met\n", bench.met(), bench.total());
    return bench.met() == bench.total() ? 0 : 1;
}

int run(std::uint64_t megabytes, std::uint64_t lineMegabytes, std::uint64_t manyMegabytes) {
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
    const LineFilter holdingText(LineFilter::Keep::Containing, QStringLiteral("text"), false);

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
    // Reading the bytes once and finding their line feeds: the floor of a count on this machine.
    const double lineFeeds =
        best([&] { return timeShellCommand(QStringLiteral("wc -l ") + quoted(input) + " > /dev/null"); });
    bench.figure("count, no filter", engineCount, "wc -l", lineFeeds, 2.5);
    // The same count from the command line, its rows written out, and the check of a limit.
    bench.figure("command line, full count", CommandLineCheck::fullCount(input), "engine", engineCount, 1.2);
    const CommandLineCheck::Times overLimit = CommandLineCheck::locationsOverALimit(input, false);
    bench.figure("command line, locations over 100", overLimit.program, "mawk", overLimit.mawk, 0.25);
    bench.memoryFigure(peak, made.bytes * 3 / 2 + 24 * made.rows);
    std::printf("%-34s %8.1f MB before the count  (information)\n", "resident memory", before / 1048576.0);
    // What the rows hold once the count is over: the file's bytes and what each row adds to them.
    bench.keptFigure(PeakMemory::current() - std::min(before, PeakMemory::current()), made.bytes, made.rows);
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
    bench.figure("count, contains \"text\", any case", filtered, "mawk", mawkFilter, 0.10);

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
    // The save syncs its file before it takes the target's place; so does this copy.
    const double syncedCopy = best([&] {
        QFile::remove(copied);
        return timeShellCommand(QStringLiteral("dd bs=1M conv=fsync status=none if=") + quoted(input) +
                                QStringLiteral(" of=") + quoted(copied));
    });
    QFile::remove(copied);
    bench.figure("save all rows", saving, "dd", syncedCopy, 1.3);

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
    smallFiles(bench, dir);
    countUtf8(bench, dir, megabytes);

    // Last, so that its peak memory is the largest of the run.
    form.PushButton5_Click();
    QFile::remove(oneLine);
    QFile::remove(input);
    if (manyMegabytes > 0) countManyFiles(bench, dir, manyMegabytes);
    // After every peak that is measured from the start of the run.
    if (manyMegabytes > 0) clearGivesMemoryBack(bench, dir, manyMegabytes);

    std::printf("bench: %d of %d targets met\n", bench.met(), bench.total());
    return bench.met() == bench.total() ? 0 : 1;
}

int runSmallFiles() {
    QTemporaryDir dir;
    expect(dir.isValid(), "a temporary folder");
    QDir().mkpath(dir.filePath(QStringLiteral("program")));
    Bench bench;
    smallFiles(bench, dir);
    std::printf("bench: %d of %d targets met\n", bench.met(), bench.total());
    return bench.met() == bench.total() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        if (argc > 1 && std::string(argv[1]) == "small") return runSmallFiles();
        if (argc > 1 && std::string(argv[1]) == "clear") return runClear(argc > 2 ? std::stoull(argv[2]) : 2400);
        const std::uint64_t megabytes = argc > 1 ? std::stoull(argv[1]) : 300;
        const std::uint64_t lineMegabytes = argc > 2 ? std::stoull(argv[2]) : 200;
        const std::uint64_t manyMegabytes = argc > 3 ? std::stoull(argv[3]) : 2400;
        return run(megabytes, lineMegabytes, manyMegabytes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return 2;
    }
}
