/*
 * Matches names against a wildcard pattern, both case-folded and compared as code points.
 * matches() also retries without a trailing ".*". For example, "*.*" fails on "readme" because
 * there is no dot, then matches as "*".
 */
#include "platform/system/WildcardPattern.h"

#include <QList>
#include <optional>

namespace {

std::u32string foldedCharacters(const QString& text) {
    const QList<uint> characters = text.toCaseFolded().toUcs4();
    return {characters.begin(), characters.end()};
}

} // namespace

WildcardPattern::WildcardPattern(const QString& pattern) : pattern_(foldedCharacters(pattern)) {}

bool WildcardPattern::matches(const QString& name) const {
    const std::u32string folded = foldedCharacters(name);
    if (match(pattern_, folded)) return true;
    return pattern_.ends_with(U".*") && match(std::u32string_view(pattern_).substr(0, pattern_.size() - 2), folded);
}

// Greedy match with one back-track point, linear for ordinary patterns.
bool WildcardPattern::match(std::u32string_view pattern, std::u32string_view name) {
    // starP is the last star seen, and starN is the name position where that star's run currently
    // ends.
    std::size_t p = 0, n = 0, starN = 0;
    std::optional<std::size_t> starP;
    while (n < name.size()) {
        // A star first: names may hold "*" too, which the pattern's star does not match literally.
        if (p < pattern.size() && pattern[p] == U'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP) {
            // On a mismatch after a star, the star takes one more name character and matching
            // resumes after it. For example, "a*c" against "abc" retries "c" at "b", then at "c".
            p = *starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the pattern's end match the empty rest, so "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}
