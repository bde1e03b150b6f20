#include "counting/LineCounter.h"

#include "counting/LineFilter.h"
#include "counting/ResultsModel.h"
#include "counting/TextFileReader.h"
#include "errors/Locations.h"
#include "errors/Trap.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/ListView.h"
#include "platform/Platform.h"
#include "platform/Pointer.h"
#include "platform/WindowParts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <exception>

namespace {

constexpr int kIndexOutOfBounds = 35600;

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

void showPlain(WindowParts& parts, const QString& text) {
    Dialogs::Message message;
    message.text = text;
    message.title = parts.applicationTitle;
    parts.platform.dialogs.messageBox(message);
}

} // namespace

LineFilter LineCounter::currentFilter(bool matchCase) const {
    // The options are tested in this order; the first one chosen decides.
    if (parts_.option1->isChecked())
        return LineFilter(LineFilter::Keep::Containing, CodePage::encode(parts_.text1->text()), matchCase);
    if (parts_.option2->isChecked())
        return LineFilter(LineFilter::Keep::NotContaining, CodePage::encode(parts_.text2->text()), matchCase);
    if (parts_.option3->isChecked()) return LineFilter(LineFilter::Keep::All, {}, matchCase);
    return LineFilter(LineFilter::Keep::None, {}, matchCase);
}

int LineCounter::addStep() const {
    return parts_.option1->isChecked() ? 126 : parts_.option2->isChecked() ? 136 : 144;
}

void LineCounter::countFile(Trap& trap, int index, bool matchCase) {
    const std::optional<QString> path = trap.value(114, [&] {
        // The list may have shrunk while a report was open.
        if (index > parts_.fileList->count()) throw Failure(kIndexOutOfBounds, QStringLiteral("Index out of bounds"));
        return parts_.fileList->text(index);
    });
    if (!path) return;
    // Lines are filtered as the file arrives, while its bytes are still in the processor's cache.
    // A failure to add a row is held until the read is over and then reported at its own step.
    const LineFilter filter = currentFilter(matchCase);
    const std::size_t firstRow = results_.rowsSoFar();
    std::exception_ptr addFailure;
    const auto sink = [&](RowAppender& rows) {
        return [&](const char* begin, const char* end) {
            if (addFailure) return;
            try {
                filter.run(begin, end, rows);
            } catch (...) {
                addFailure = std::current_exception();
            }
        };
    };
    // Rows that keep most of a file take over its buffer; a filter that keeps few lines copies them
    // and reads the file through a small buffer, never holding it whole.
    const bool streamed = filter.keepsFew();
    const std::optional<FileBytes> bytes = trap.value(116, *path, [&] {
        try {
            RowAppender rows = results_.appender(streamed);
            if (streamed) {
                StreamTextFileLines(parts_.platform.files, *path, sink(rows));
                return FileBytes{};
            }
            return ReadTextFileLines(parts_.platform.files, *path, sink(rows));
        } catch (...) {
            // A file that cannot be read adds no rows, and never the rows of the one before.
            results_.dropFrom(firstRow);
            throw;
        }
    });
    if (!bytes) return;
    trap.step(addStep(), [&] {
        if (!streamed) results_.keepFile(firstRow, *bytes);
        if (addFailure) std::rethrow_exception(addFailure);
    });
}

void LineCounter::PushButton2_Click() {
    Trap trap(parts_.platform.dialogs, Locations::PushButton2);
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

    if (!trap.when(104, [&] { return parts_.fileList->count() == 0; })) {
        trap.step(106, [&] { parts_.windowPointer->setCode(PointerCode::Hourglass); });
        bool matchCase = false;
        trap.step(108, [&] { matchCase = parts_.check6->checkState() == Qt::Checked; });
        trap.step(110, [&] { results_.clearRows(); });
        const int files = trap.value(112, [&] { return parts_.fileList->count(); }).value_or(0);
        for (int i = 1; i <= files; ++i)
            countFile(trap, i, matchCase);
        trap.step(152, [&] { results_.publish(); });
        trap.step(154, [&] { parts_.windowPointer->setCode(PointerCode::Default); });
        trap.step(156, [&] { showPlain(parts_, QStringLiteral("Done.")); });
    } else {
        trap.step(158, [&] { showPlain(parts_, QStringLiteral("No files added.")); });
    }
    trap.step(160, [&] {
        results_.publish();
        counting_ = false;
    });
}
