#include "filelist/FolderScan.h"

#include "errors/FailureTrap.h"
#include "errors/Locations.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListWindow.h"
#include "filelist/paths/FolderWalk.h"
#include "filelist/paths/PathChecks.h"
#include "platform/system/DialogChoice.h"
#include "platform/system/Dialogs.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Platform.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/MousePointer.h"

namespace {
const QString kPrompt = QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, doc "
                                       "for all doc files, etc.)");
} // namespace

void FolderScan::PushButton3_Click() {
    Platform& platform = platform_;
    FailureTrap trap(platform.dialogs, Locations::PushButton3);

    QString extension;
    trap.step(100, [&] {
        extension =
            platform.dialogs.inputBox(kPrompt, window_.applicationTitle(),
                                      platform.settings.read(QStringLiteral("Extension"), QStringLiteral("txt")));
        if (!extension.isEmpty()) platform.settings.write(QStringLiteral("Extension"), extension);
    });
    if (trap.when(102, [&] { return extension.isEmpty(); })) return;

    QString chosen;
    trap.step(104, [&] {
        lastFolder_ = platform.settings.read(QStringLiteral("LastFolder"), QString());
        chosen = BrowseForFolder(platform.dialogs, QStringLiteral("Please select folder:"), lastFolder_);
    });
    if (trap.when(106, [&] { return chosen.isEmpty(); })) return;
    // A folder the browser could not show as it is comes back as another folder's: refused.
    if (!trap.step(106, chosen, [&] { requireUnambiguousChoice(platform.files, chosen); })) return;
    trap.step(333, [&] { lastFolder_ = chosen; });
    trap.step(334, [&] { platform.settings.write(QStringLiteral("LastFolder"), lastFolder_); });

    trap.step(108, [&] { window_.windowPointer().setCode(PointerCode::Hourglass); });
    QStringList folders;
    trap.step(110, [&] { folders = QStringList{chosen + FileSystem::separator()}; });
    trap.step(112, [&] { FolderWalk(platform.dialogs, platform.files).GetSubDirectories2016(folders, true); });
    // The files found join the list in one go at the end (the list lays itself out once, not once
    // a file); a report shows the files found before it first.
    QStringList adding;
    trap.setInterceptor([&](const Failure&) {
        try {
            showAdded(adding);
        } catch (...) {
            // The report comes first; the files show at the folder's end.
        }
        return false;
    });
    for (const QString& entry : folders) // 114
        addMatchingFiles(entry, QStringLiteral("*.") + extension, trap, adding);
    trap.step(126, [&] { showAdded(adding); });
    trap.step(130, [&] { window_.windowPointer().setCode(PointerCode::Default); });
}

// Statements 116 to 128 for one folder of the list.
void FolderScan::addMatchingFiles(const QString& entry, const QString& pattern, FailureTrap& trap,
                                  QStringList& adding) {
    const FileSystem& files = platform_.files;
    const QString folder = entry.chopped(1); // 116
    // A folder whose listing fails has been reported; it adds nothing.
    const std::optional<std::vector<ListedFile>> listed =
        trap.value(118, folder, [&] { return listFilesWithAttributes(files, folder, pattern); });
    if (!listed) return;
    for (const ListedFile& file : *listed) { // 120
        if (trap.when(122, [&] { return isTemporaryName(file.name); })) continue;
        const QString path = folder + FileSystem::separator() + file.name; // 124
        trap.step(126, path, [&] {
            requireFaithfulName(path);
            if (joinsFromFolder(files, path, file)) adding << NormalizePath(path);
        });
    } // 128
}

void FolderScan::showAdded(QStringList& adding) {
    files_.append(adding);
    adding.clear();
}
