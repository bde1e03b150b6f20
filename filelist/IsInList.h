#pragma once

#include <QString>

class ListView;

// True when some row's text equals `text` exactly (letter case counts, nothing trimmed). Every
// row is visited, also after a match.
bool IsInList(const ListView& list, const QString& text);
