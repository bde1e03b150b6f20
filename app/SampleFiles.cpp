#include "app/SampleFiles.h"

#include "app/TextScrambler.h"
#include "errors/Locations.h"
#include "errors/Trap.h"
#include "filelist/FileListModel.h"
#include "filelist/IsInList.h"
#include "filelist/PathChecks.h"
#include "platform/Dialogs.h"
#include "platform/FileExists.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "platform/WindowParts.h"

namespace {
const QChar kPathSeparator = u'|';
} // namespace

void SampleFiles::startUp() {
    if (parts_.platform.settings.read(kSnapshotSetting, QString()).isEmpty())
        RecordSampleFiles();
}

void SampleFiles::PushButton9_Click() {
    Trap trap(parts_.platform.dialogs, Locations::PushButton9);
    trap.step(100, [&] { LoadSampleFiles(*parts_.fileList); });
}

QString SampleFiles::sampleFolder() const {
    return parts_.platform.programFolder + FileSystem::separator() + QStringLiteral("Samples");
}

void SampleFiles::RecordSampleFiles() {
    const QString folder = sampleFolder() + FileSystem::separator();
    QStringList paths;
    for (const QString& name : ListFiles(parts_.platform.files, sampleFolder(), QStringLiteral("*.*")))
        paths << folder + name;
    const QString scrambled = ScrambleText(paths.join(kPathSeparator), kSnapshotKey);
    parts_.platform.settings.write(kSnapshotSetting, scrambled);
}

void SampleFiles::LoadSampleFiles(ListView& list) {
    Platform& platform = parts_.platform;
    const QString stored = platform.settings.read(kSnapshotSetting, QStringLiteral("False"));
    const QString plain = UnscrambleText(stored, kSnapshotKey);
    if (!plain.isEmpty())
        for (const QString& path : plain.split(kPathSeparator))
            if (FileExists(platform.files, path) && !IsInList(list, path))
                files_.append(path);

    Dialogs::Message question;
    question.text = QStringLiteral("Would you like this software to open the folder where these sample files are "
                                   "stored (so that you can view them before working with them)?");
    question.title = parts_.applicationTitle;
    question.buttons = Dialogs::Buttons::YesNo;
    question.icon = Dialogs::Icon::None;
    question.defaultButton = Dialogs::Answer::Yes;
    if (platform.dialogs.messageBox(question) == Dialogs::Answer::Yes)
        platform.dialogs.openFolder(sampleFolder());
}
