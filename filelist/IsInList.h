#pragma once

#include <QString>

class FileListModel;

// True when some row's text equals `text` exactly (letter case counts, nothing trimmed). Every
// row is visited, also after a match.
bool IsInList(const FileListModel& list, const QString& text);
