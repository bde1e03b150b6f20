#pragma once

#include <QString>
#include <string>
#include <string_view>

// A file-name pattern with "*" and "?", matched without regard to letter case. As on the
// program's original platform, a pattern ending in ".*" also matches names without an
// extension, so "*.*" matches every name.
class WildcardPattern {
public:
    explicit WildcardPattern(const QString& pattern);
    bool matches(const QString& name) const;

private:
    static bool match(std::u32string_view pattern, std::u32string_view name);
    // Folded, a character (not a UTF-16 unit) at a time, so that "?" stands for one character
    // outside the basic plane too.
    std::u32string pattern_;
};
