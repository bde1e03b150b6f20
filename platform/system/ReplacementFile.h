#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// The new content of a file, written to a file of its own beside the target and put in the
// target's place in one step (a rename) by commit(). Until then the target is untouched; a
// replacement that is not committed (a failure, the program ending mid-way) is removed, so the
// target is always either the old file, no file, or the whole new one; a program stopped by a
// signal removes it too (see UnfinishedFiles). The target is never written in place. A symbolic link is followed: its
// final target gets the new content and the link stays.
class ReplacementFile {
public:
    // Fails with 76 (no such folder), 75 (a folder, a named pipe, a device or anything but a
    // regular file; a file marked read-only; a folder where no new file can be made for another
    // reason, such as a read-only disk), 70 (a file that may not be written or replaced, another
    // user's file whose owner the new one could not keep, or no new file may be created beside it) or 61 (no room for
    // the new file).
    explicit ReplacementFile(const QString& target);
    virtual ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Appends bytes and asks the system to start writing them to the disk now, so that the sync at
    // commit finds little left to wait for. Fails with 61 (disk full) or 57 (device error).
    virtual void write(const char* bytes, std::size_t size);

    // Makes the new content durable and puts it in the target's place. Fails with 61 or 57, or 75
    // when the target has meanwhile become something other than a regular file; the target then
    // stays as it was.
    virtual void commit();

    // The file that gets the content (the target with its links followed).
    const QString& finalPath() const { return finalPath_; }

private:
    void discard() noexcept;
    [[noreturn]] void fail(int error);

    QString finalPath_;
    QByteArray finalName_; // finalPath_ in the file system's encoding
    QByteArray tempName_;
    int fd_ = -1;
    int slot_ = -1; // as UnfinishedFiles knows the hidden file
    std::int64_t written_ = 0;
    bool committed_ = false;
};
