#include "counting/ResultSaver.h"

#include "counting/CountingWindow.h"
#include "counting/ResultsModel.h"
#include "counting/engine/ResultFileWriter.h"
#include "errors/FailureTrap.h"
#include "errors/Locations.h"
#include "platform/system/DialogChoice.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Events.h"
#include "platform/system/FileExists.h"
#include "platform/system/Platform.h"
#include "platform/widgets/MousePointer.h"

#include <QElapsedTimer>
#include <algorithm>
#include <optional>

namespace {

constexpr int kSaveFlags = 2621953;
// The window stays responsive, but events are let in at a bounded rate, not before every row.
constexpr qint64 kEventPauseMs = 50;
constexpr std::size_t kRowsBetweenClockChecks = 4096;

// The default pointer again however the save ends.
class PointerRestore {
public:
    explicit PointerRestore(MousePointer& pointer) : pointer_(pointer) {}
    ~PointerRestore() { pointer_.setCode(PointerCode::Default); }
    PointerRestore(const PointerRestore&) = delete;
    PointerRestore& operator=(const PointerRestore&) = delete;

private:
    MousePointer& pointer_;
};

} // namespace

bool ResultSaver::writeRows(FailureTrap& trap, ResultFileWriter& file, const QString& path) {
    // The rows as they stand now; a count, sort or clear during an event pause changes the list,
    // not what this save writes.
    const std::optional<ResultsSnapshot> rows = trap.value(132, [&] { return results_.snapshot(); });
    if (!rows) return false;
    QElapsedTimer clock;
    std::size_t row = 0;
    while (row < rows->size()) {
        if (row == 0 || clock.elapsed() >= kEventPauseMs) {
            trap.step(134, [] { Events::process(); });
            clock.start();
        }
        // A slice of rows ends at the latest when a buffer has been written out.
        const std::size_t sliceEnd = std::min(rows->size(), row + kRowsBetweenClockChecks);
        if (!trap.step(136, path, [&] { row = file.writeRows(*rows, row, sliceEnd); })) return false;
    }
    return true;
}

void ResultSaver::PushButton4_Click() {
    Dialogs& dialogs = platform_.dialogs;
    FailureTrap trap(dialogs, Locations::PushButton4);
    Dialogs::SaveFileRequest request;
    QString chosen;
    trap.step(106, [&] { chosen.clear(); }); // the dialog opens with an empty name
    trap.step(108, [&] { request.flags = kSaveFlags; });
    trap.step(110, [&] { request.title = QStringLiteral("Save"); });
    trap.step(112, [&] { request.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"); });
    trap.step(114, [&] { chosen = dialogs.saveFile(request); });
    QString path;
    // A name the dialog could not show as it is comes back as another file's: refused, nothing written.
    trap.step(116, chosen, [&] {
        requireUnambiguousChoice(platform_.files, chosen);
        path = chosen;
    });
    if (trap.when(118, [&] { return path.isEmpty(); })) return;

    bool yes = false;
    if (trap.when(120, [&] { return FileExists(platform_.files, path); })) {
        trap.step(122, [&] {
            yes = dialogs.ask(QStringLiteral("Are you sure you wish to overwrite ") + path + QStringLiteral(" ?"),
                              window_.applicationTitle());
        });
    } else {
        trap.step(124, [&] { yes = true; });
    }
    if (trap.when(126, [&] { return !yes; })) return;

    PointerRestore restore(window_.windowPointer());
    trap.step(128, [&] { window_.windowPointer().setCode(PointerCode::Hourglass); });
    std::optional<ResultFileWriter> file;
    trap.step(130, path, [&] { file.emplace(platform_.files, path); });
    // A file that did not open, or was not written whole, is reported once and not called done;
    // an existing file stays as it was, also when the window is closed during the save.
    if (file && writeRows(trap, *file, path) && trap.step(140, path, [&] { file->commit(); })) {
        trap.step(142, [&] { dialogs.tell(QStringLiteral("Done."), window_.applicationTitle()); });
    }
    trap.step(144, [&] { window_.windowPointer().setCode(PointerCode::Default); });
}
