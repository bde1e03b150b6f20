#include "platform/SettingsStore.h"

#include "platform/Failure.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString kSection = QStringLiteral("Quorrelin Software");
}

SettingsStore::SettingsStore(QString iniFile) : file_(std::move(iniFile)) {}

QString SettingsStore::defaultFile() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Vendrake/Vendrake.ini");
}

QString SettingsStore::read(const QString& key, const QString& defaultText) const {
    QSettings store(file_, QSettings::IniFormat);
    store.beginGroup(kSection);
    const QVariant value = store.value(key);
    return value.isValid() ? value.toString() : defaultText;
}

void SettingsStore::write(const QString& key, const QString& text) {
    QDir().mkpath(QFileInfo(file_).absolutePath());
    QSettings store(file_, QSettings::IniFormat);
    store.beginGroup(kSection);
    store.setValue(key, text);
    store.endGroup();
    store.sync();
    if (store.status() != QSettings::NoError)
        throw Failure(Failure::PathFileAccessError);
}
