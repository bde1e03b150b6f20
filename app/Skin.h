#pragma once

#include <QString>

class QWidget;
class FileSystem;

// The optional skin: when "x/o.cjs" lies beside the program as an ordinary file, the window and
// its option buttons, check boxes, frames and labels take the button-face colour, and the file's
// style sheet is laid over the window. Fails when the file cannot be read, as for a named pipe or a
// device in its place (75), which is never waited on.
void ApplySkin(QWidget& window, const FileSystem& files, const QString& programFolder);
