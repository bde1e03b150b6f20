#pragma once

#include <QString>

// The product's name, the main window's caption.
inline const QString kProductName = QStringLiteral("Quorrelin Software");

// The application title: the product name less its last word, then less further words while it
// is longer than 40 characters.
QString SetApplicationTitle(const QString& productName);
