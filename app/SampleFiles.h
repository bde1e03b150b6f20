#pragma once

#include <QString>

class FileListModel;
class FileListWindow;
struct Platform;

// The sample files beside the program: recorded once at the first start, added by
// "Load Sample/Example Files".
class SampleFiles {
public:
    // The stored sample list is scrambled with this key. It protects nothing (the list is no
    // secret); it is part of the stored format, so it never changes.
    static inline const QString kSnapshotKey = QStringLiteral("tamberlo");
    static inline const QString kSnapshotSetting = QStringLiteral("Snapshot");

    SampleFiles(Platform& platform, FileListWindow& window, FileListModel& files)
        : platform_(platform), window_(window), files_(files) {}

    // Start-up step: records the sample list when none is stored.
    void startUp();
    void PushButton9_Click();

    // Stores the full paths of the files in the sample folder, joined by "|" and scrambled.
    void RecordSampleFiles();

    // Appends the recorded samples that exist and are not in `list` yet, then offers to open the
    // sample folder. Fails, before asking, when the stored list cannot be read back.
    void LoadSampleFiles(FileListModel& list);

private:
    QString sampleFolder() const;

    Platform& platform_;
    FileListWindow& window_;
    FileListModel& files_;
};
