#pragma once

#include <QString>

// Hands a folder to the desktop's file manager.
namespace FolderLauncher {

// The program that opens a folder for the desktop in use, looked up in PATH.
inline const QString kLauncher = QStringLiteral("xdg-open");

// Starts the launcher on `folder` and returns at once. Fails, naming the folder, with 76 when there
// is no such folder, or with 53 when the launcher could not be started (none installed, or it would
// not run). What the launcher does after it started is its own to report.
void open(const QString& folder);

} // namespace FolderLauncher
