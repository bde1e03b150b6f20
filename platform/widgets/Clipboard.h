#pragma once

#include <QString>

// The desktop's clipboard.
namespace Clipboard {

// Puts `text` on the clipboard as plain text, in place of what was there.
void setText(const QString& text);

} // namespace Clipboard
