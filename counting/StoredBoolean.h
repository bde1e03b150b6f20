#pragma once

#include <QString>

// A stored text read as a boolean: "True" or "False" in any letter case, or a decimal number
// (0 false, anything else true), with surrounding blanks. Anything else fails as a type
// mismatch (13).
bool readStoredBoolean(const QString& text);
