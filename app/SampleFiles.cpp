/*
 * Keeps a list of the sample files beside the program in the settings and adds them to a file list
 * on demand. startUp records the list only while the setting is empty. The button handler loads it
 * into the window's list under its trap. Loading can happen long after recording, so each stored
 * path is checked for existence again. Paths are joined and split on kPathSeparator and scrambled
 * both ways with kSnapshotKey.
 */
#include "app/SampleFiles.h"

#include "app/TextScrambler.h"
#include "errors/FailureTrap.h"
#include "errors/Locations.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListWindow.h"
#include "filelist/IsInList.h"
#include "filelist/paths/PathChecks.h"
#include "platform/system/Dialogs.h"
#include "platform/system/FileExists.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Platform.h"
#include "platform/system/SettingsStore.h"

namespace {
const QChar kPathSeparator = u'|';
} // namespace

void SampleFiles::startUp() {
    // Once a list is stored, later starts keep it even if the folder's contents change.
    if (platform_.settings.read(kSnapshotSetting, QString()).isEmpty()) RecordSampleFiles();
}

void SampleFiles::PushButton9_Click() {
    FailureTrap trap(platform_.dialogs, Locations::PushButton9);
    trap.step(100, [&] { LoadSampleFiles(files_); });
}

QString SampleFiles::sampleFolder() const {
    return platform_.programFolder + FileSystem::separator() + QStringLiteral("Samples");
}

void SampleFiles::RecordSampleFiles() {
    const QString folder = sampleFolder() + FileSystem::separator();
    QStringList paths;
    // ListFiles yields bare names, so the folder is prefixed here to store full paths that the
    // load step can test directly.
    for (const QString& name : ListFiles(platform_.files, sampleFolder(), QStringLiteral("*.*")))
        paths << folder + name;
    const QString scrambled = ScrambleText(paths.join(kPathSeparator), kSnapshotKey);
    platform_.settings.write(kSnapshotSetting, scrambled);
}

void SampleFiles::LoadSampleFiles(FileListModel& list) {
    Platform& platform = platform_;
    const QString stored = platform.settings.read(kSnapshotSetting, QStringLiteral("False"));
    const QString plain = UnscrambleText(stored, kSnapshotKey);
    // An empty result adds nothing but still leads to the offer to open the folder.
    if (!plain.isEmpty())
        for (const QString& path : plain.split(kPathSeparator))
            if (FileExists(platform.files, path) && !IsInList(list, path)) list.append(path);

    if (platform.dialogs.ask(QStringLiteral("Would you like this software to open the folder where these sample files "
                                            "are stored (so that you can view them before working with them)?"),
                             window_.applicationTitle()))
        platform.dialogs.openFolder(sampleFolder());
}
