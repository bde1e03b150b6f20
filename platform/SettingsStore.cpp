#include "platform/SettingsStore.h"

#include "platform/Failure.h"
#include "platform/IniText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kSection = QStringLiteral("Quorrelin Software");

// Another writer holding the file longer than this is taken for a store that cannot be written.
constexpr int kLockWaitMs = 5000;

} // namespace

SettingsStore::SettingsStore(QString iniFile) : file_(std::move(iniFile)) {}

QString SettingsStore::defaultFile() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Vendrake/Vendrake.ini");
}

QString SettingsStore::read(const QString& key, const QString& defaultText) const {
    QSettings store(file_, QSettings::IniFormat);
    store.beginGroup(kSection);
    const QVariant value = store.value(key);
    return value.isValid() ? value.toString() : defaultText;
}

// QSettings would rewrite the whole file in its own form, dropping the comments and odd lines of
// other programs that share it and renaming their sections; and it reports a damaged line read on
// the way as a failed write. So the write changes the one line in place, under the lock that
// QSettings writers take too, and is judged by what the file holds afterwards.
void SettingsStore::write(const QString& key, const QString& text) {
    const auto cannotWrite = [&] { return Failure(Failure::PathFileAccessError).about(file_); };
    // A value the file already holds is not written again: a command that stores what the user
    // chose last time (most do) then costs no flush to the disk.
    if (QFile held(file_); held.open(QIODevice::ReadOnly) &&
                           IniText::rawValue(held.readAll(), kSection, key) == IniText::escapedValue(text))
        return;
    QDir().mkpath(QFileInfo(file_).absolutePath());
    QLockFile lock(file_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) throw cannotWrite();

    // QSettings readers take a file of the same size and time as unchanged: each rewrite must carry
    // a later time than the one it replaces, even within the same millisecond.
    const QFileInfo before(file_);
    const bool existed = before.exists();
    const QDateTime previous = existed ? before.lastModified() : QDateTime();
    QByteArray content;
    if (existed) {
        QFile in(file_);
        if (!in.open(QIODevice::ReadOnly)) throw cannotWrite();
        content = in.readAll();
        if (in.error() != QFileDevice::NoError) throw cannotWrite();
    }
    const std::optional<QByteArray> changed = IniText::withValue(content, kSection, key, text);
    if (!changed) throw cannotWrite();

    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly) || out.write(*changed) != changed->size() || !out.commit()) throw cannotWrite();
    if (existed && QFileInfo(file_).lastModified() <= previous) {
        QFile touched(file_);
        if (touched.open(QIODevice::ReadOnly))
            touched.setFileTime(previous.addMSecs(1), QFileDevice::FileModificationTime);
    }

    QFile written(file_);
    if (!written.open(QIODevice::ReadOnly) ||
        IniText::rawValue(written.readAll(), kSection, key) != IniText::escapedValue(text))
        throw cannotWrite();
}
