#pragma once

#include <QHash>
#include <QString>

// The per-user settings store: named texts under application "Vendrake" and section
// "Quorrelin Software". Every read goes to the store and every write reaches the disk at once,
// since nothing is saved at exit.
//
// The file is replaced as a saved results file is (see ReplacementFile): a link is followed and its
// target gets the new content with its owner, group and permissions; only a regular file is ever
// read or replaced, and one its owner may not write (0444) is left alone even for root.
class SettingsStore {
public:
    // The store in the given INI file.
    explicit SettingsStore(QString iniFile);

    // $XDG_CONFIG_HOME/Vendrake/Vendrake.ini (~/.config when the variable is not set).
    static QString defaultFile();

    // The stored text of `key`, or `defaultText` when there is none. A file that is not a regular
    // one (a device, a named pipe, a folder) is not read: it holds no settings.
    QString read(const QString& key, const QString& defaultText) const;

    // Stores `text` under `key`, leaving the rest of the file as it was. Fails, naming the file, when
    // the text did not reach it (75 for a file that is not a regular one or is marked read-only, 70
    // when the system refuses, 61 when the disk is full). After one failure the store writes no more:
    // this and every later text are kept for the rest of the run in memory, where reads find them,
    // and later writes report nothing, so the user is told once.
    void write(const QString& key, const QString& text);

    const QString& file() const { return file_; }

private:
    void writeFile(const QString& key, const QString& text);

    QString file_;
    bool inMemory_ = false;        // a write has failed: the file is left alone from now on
    QHash<QString, QString> kept_; // texts that did not reach the file
};
