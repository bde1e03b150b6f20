#pragma once

#include <QString>

// The per-user settings store: named texts under application "Vendrake" and section
// "Quorrelin Software". Every read goes to the store and every write reaches the disk at once,
// since nothing is saved at exit.
class SettingsStore {
public:
    // The store in the given INI file.
    explicit SettingsStore(QString iniFile);

    // $XDG_CONFIG_HOME/Vendrake/Vendrake.ini (~/.config when the variable is not set).
    static QString defaultFile();

    // The stored text of `key`, or `defaultText` when there is none.
    QString read(const QString& key, const QString& defaultText) const;

    // Stores `text` under `key`, leaving the rest of the file as it was. Fails with 75, naming the
    // file, when the text did not reach it.
    void write(const QString& key, const QString& text);

    const QString& file() const { return file_; }

private:
    QString file_;
};
