#pragma once

#include <QString>

// A file-name pattern with "*" and "?", matched without regard to letter case. As on the
// program's original platform, a pattern ending in ".*" also matches names without an
// extension, so "*.*" matches every name.
class WildcardPattern {
public:
    explicit WildcardPattern(const QString& pattern);
    bool matches(const QString& name) const;

private:
    static bool match(QStringView pattern, QStringView name);
    QString pattern_;
};
