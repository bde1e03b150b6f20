#pragma once

#include <QString>

class Dialogs;
class FileSystem;
class SettingsStore;

// The stand-ins for the operating system's services that one window works with.
struct Platform {
    Dialogs& dialogs;
    SettingsStore& settings;
    const FileSystem& files;
    QString programFolder; // the folder that holds the program, without a trailing separator
};
