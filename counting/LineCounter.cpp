#include "counting/LineCounter.h"

#include "counting/CountProgress.h"
#include "counting/CountingWindow.h"
#include "counting/ResultsModel.h"
#include "counting/engine/LineFilter.h"
#include "errors/FailureTrap.h"
#include "errors/Locations.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Platform.h"
#include "platform/widgets/MousePointer.h"

#include <exception>

namespace {

// Ends the busy state however the count ends, even when the program ends under it.
class CountingFlag {
public:
    explicit CountingFlag(bool& flag) : flag_(flag) {}
    ~CountingFlag() { flag_ = false; }
    CountingFlag(const CountingFlag&) = delete;
    CountingFlag& operator=(const CountingFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

LineFilter LineCounter::currentFilter(bool matchCase) const {
    const CountingWindow::ChosenFilter chosen = window_.chosenFilter();
    return LineFilter(chosen.keep, chosen.text, matchCase);
}

int LineCounter::addStep() const {
    switch (window_.chosenFilter().keep) {
    case LineFilter::Keep::Containing:
        return 126;
    case LineFilter::Keep::NotContaining:
        return 136;
    default:
        return 144;
    }
}

bool LineCounter::countFile(FailureTrap& trap, int index, const LineFilter& filter, int rowsStep,
                            CountProgress& progress) {
    // What the progress is told after each part of the file; one reference, so that the read's
    // callback holds it without an allocation of its own.
    struct Reading {
        CountProgress& progress;
        int index;
        std::uint64_t handed = 0;
    } reading{progress, index};
    const std::optional<QString> path = trap.value(114, [&] {
        // The list may have shrunk while a report was open.
        return window_.filePath(index);
    });
    if (path) {
        // A failure to add a row is held until the read is over and then reported at its own step.
        std::exception_ptr addFailure;
        const auto goOn = [&reading](std::size_t bytesSoFar) {
            reading.handed = bytesSoFar;
            return reading.progress.reading(reading.index, bytesSoFar);
        };
        if (trap.step(116, *path, [&] { addFailure = results_.addFile(platform_.files, *path, index, filter, goOn); }))
            trap.step(rowsStep, [&] {
                if (addFailure) std::rethrow_exception(addFailure);
            });
    }
    return progress.fileDone(index, reading.handed);
}

void LineCounter::PushButton2_Click() {
    FailureTrap trap(platform_.dialogs, Locations::PushButton2);
    // Rows are shown in one go per count; a report in the middle shows the rows found so far.
    trap.setInterceptor([this](const Failure&) {
        try {
            results_.publish();
        } catch (...) {
            // The report comes first; the rows show at the next chance.
        }
        return false;
    });
    if (trap.when(100, [&] { return counting_; })) return;
    CountingFlag countingEnds(counting_);
    trap.step(102, [&] { counting_ = true; });

    if (!trap.when(104, [&] { return window_.fileCount() == 0; })) {
        trap.step(106, [&] { window_.windowPointer().setCode(PointerCode::Hourglass); });
        bool matchCase = false;
        trap.step(108, [&] { matchCase = window_.matchCase(); });
        // The options and their texts hold for the whole count as they stand at its start, like the
        // compare mode: the filter is made once, not once a file.
        const LineFilter filter = currentFilter(matchCase);
        const int rowsStep = addStep();
        trap.step(110, [&] { results_.clearRows(); });
        const int files = trap.value(112, [&] { return window_.fileCount(); }).value_or(0);
        bool cancelled = false;
        {
            // A long count shows how far it is, and may be cancelled between parts of a file.
            CountProgress progress(platform_.dialogs, platform_.files, files,
                                   [this](int i) { return window_.filePath(i); });
            for (int i = 1; i <= files && !cancelled; ++i)
                cancelled = !countFile(trap, i, filter, rowsStep, progress);
        }
        trap.step(152, [&] { results_.publish(); });
        trap.step(154, [&] { window_.windowPointer().setCode(PointerCode::Default); });
        const QString ending = cancelled ? QStringLiteral("Counting cancelled.") : QStringLiteral("Done.");
        trap.step(156, [&] { platform_.dialogs.tell(ending, window_.applicationTitle()); });
    } else {
        trap.step(158, [&] { platform_.dialogs.tell(QStringLiteral("No files added."), window_.applicationTitle()); });
    }
    trap.step(160, [&] {
        results_.publish();
        counting_ = false;
    });
}
