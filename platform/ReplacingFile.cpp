#include "platform/ReplacingFile.h"

#include "platform/Failure.h"

#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>

namespace {

// QSaveFile tells that opening failed, not why: the path itself tells the classic number.
[[noreturn]] void failOpening(const QString& path) {
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists() || !folder.isDir()) throw Failure(Failure::PathNotFound);
    if (target.isDir()) throw Failure(Failure::PathFileAccessError);
    if ((target.exists() && !target.isWritable()) || (!target.exists() && !folder.isWritable()))
        throw Failure(Failure::PermissionDenied);
    throw Failure(Failure::PathFileAccessError);
}

class SavedFile : public ReplacingFile {
public:
    explicit SavedFile(const QString& path) : file_(path) {
        // A file marked read-only is never replaced, even for a user (root) whom the system would let.
        const QFileInfo target(path);
        if (target.isFile() && !(target.permissions() & QFileDevice::WriteOwner))
            throw Failure(Failure::PathFileAccessError);
        // A folder where no new file may be made, but whose file may be written, is written in place.
        file_.setDirectWriteFallback(true);
        if (path.isEmpty() || !file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) failOpening(path);
    }

    void write(const char* bytes, std::size_t size) override {
        std::size_t done = 0;
        while (done < size) {
            const qint64 wrote = file_.write(bytes + done, static_cast<qint64>(size - done));
            if (wrote <= 0)
                throw Failure(file_.error() == QFileDevice::ResourceError ? Failure::DiskFull : Failure::DeviceError);
            done += static_cast<std::size_t>(wrote);
        }
    }

    void startWriteBack(std::int64_t offset, std::int64_t length) override {
#ifdef SYNC_FILE_RANGE_WRITE
        if (file_.handle() >= 0 && length > 0)
            ::sync_file_range(file_.handle(), offset, length, SYNC_FILE_RANGE_WRITE);
#else
        (void)offset;
        (void)length;
#endif
    }

    void commit() override {
        if (!file_.commit()) throw Failure(Failure::PathFileAccessError);
    }

private:
    QSaveFile file_;
};

} // namespace

std::unique_ptr<ReplacingFile> openReplacingFile(const QString& path) { return std::make_unique<SavedFile>(path); }
