/*
 * Matches names against a pattern of "*" and "?" after case-folding both. A pattern ending in ".*"
 * is tried a second time without it, so "a.*" matches "a".
 */
#include "platform/WildcardPattern.h"

WildcardPattern::WildcardPattern(const QString& pattern) : pattern_(pattern.toCaseFolded()) {}

bool WildcardPattern::matches(const QString& name) const {
    const QString folded = name.toCaseFolded();
    if (match(pattern_, folded)) return true;
    return pattern_.endsWith(u".*") && match(QStringView(pattern_).chopped(2), folded);
}

// Greedy match with one back-track point, linear for ordinary patterns.
bool WildcardPattern::match(QStringView pattern, QStringView name) {
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}
