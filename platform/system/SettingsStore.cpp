#include "platform/system/SettingsStore.h"

#include "platform/system/Failure.h"
#include "platform/system/IniText.h"
#include "platform/system/ReplacementFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSection = QStringLiteral("Quorrelin Software");

// Another writer holding the file longer than this is taken for a store that cannot be written.
constexpr int kLockWaitMs = 5000;

// The content of the settings file at `path` (links followed), or nothing when there is none. Only
// a regular file is opened, and without waiting: a named pipe would block the program and a device
// could give bytes without end. Fails with 75 for anything else.
std::optional<QByteArray> readRegular(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw Failure(Failure::PathFileAccessError);
    }
    if (!S_ISREG(info.st_mode)) throw Failure(Failure::PathFileAccessError);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Failure(errno == EACCES || errno == EPERM ? Failure::PermissionDenied : Failure::PathFileAccessError);
    QFile in;
    // Swapped for something else between the look and the opening.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Failure(Failure::PathFileAccessError);
    }
    QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError) throw Failure(Failure::PathFileAccessError);
    return content;
}

// True when the file is a regular one or there is none yet, so that QSettings may look at it.
bool readable(const QString& path) {
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

} // namespace

SettingsStore::SettingsStore(QString iniFile) : file_(std::move(iniFile)) {}

QString SettingsStore::defaultFile() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Vendrake/Vendrake.ini");
}

QString SettingsStore::read(const QString& key, const QString& defaultText) const {
    if (const auto kept = kept_.constFind(key); kept != kept_.cend()) return *kept;
    if (!readable(file_)) return defaultText;
    QSettings store(file_, QSettings::IniFormat);
    store.beginGroup(kSection);
    const QVariant value = store.value(key);
    return value.isValid() ? value.toString() : defaultText;
}

void SettingsStore::write(const QString& key, const QString& text) {
    if (inMemory_) {
        kept_.insert(key, text);
        return;
    }
    try {
        writeFile(key, text);
    } catch (const Failure& failure) {
        inMemory_ = true;
        kept_.insert(key, text);
        throw failure.about(file_);
    }
}

// QSettings would rewrite the whole file in its own form, dropping the comments and odd lines of
// other programs that share it and renaming their sections; and it reports a damaged line read on
// the way as a failed write. So the write changes the one line, under the lock that QSettings
// writers take too, in a replacement of the file, and is judged by what the file holds afterwards.
void SettingsStore::writeFile(const QString& key, const QString& text) {
    const auto cannotWrite = [&] { return Failure(Failure::PathFileAccessError); };
    // A value the file already holds is not written again: a command that stores what the user
    // chose last time (most do) then costs no flush to the disk.
    if (const std::optional<QByteArray> held = readRegular(file_);
        held && IniText::rawValue(*held, kSection, key) == IniText::escapedValue(text))
        return;
    QDir().mkpath(QFileInfo(file_).absolutePath());
    QLockFile lock(file_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) throw cannotWrite();

    // Refuses anything but a regular file the owner may write, before a byte is read.
    ReplacementFile out(file_);
    const QString target = out.finalPath();
    // QSettings readers take a file of the same size and time as unchanged: each rewrite must carry
    // a later time than the one it replaces, even within the same millisecond.
    const QFileInfo before(target);
    const bool existed = before.exists();
    const QDateTime previous = existed ? before.lastModified() : QDateTime();
    const QByteArray content = readRegular(target).value_or(QByteArray());
    const std::optional<QByteArray> changed = IniText::withValue(content, kSection, key, text);
    if (!changed) throw cannotWrite();

    out.write(changed->constData(), static_cast<std::size_t>(changed->size()));
    out.commit();
    if (existed && QFileInfo(target).lastModified() <= previous) {
        QFile touched(target);
        if (touched.open(QIODevice::ReadOnly))
            touched.setFileTime(previous.addMSecs(1), QFileDevice::FileModificationTime);
    }

    const std::optional<QByteArray> written = readRegular(target);
    if (!written || IniText::rawValue(*written, kSection, key) != IniText::escapedValue(text)) throw cannotWrite();
}
