/*
 * Builds three lookup tables once, on first use, and shares them with every function here. The
 * first gives the simple case fold of each basic-plane character. The second is a list of every
 * character that folds to another, sorted by what it folds to. The third marks each ASCII
 * character that some character outside ASCII folds to. fold and foldInPlace read the fold table,
 * and foldInPlace asks Qt directly for a surrogate pair. variantsOf searches the sorted list, and
 * hasWideVariant reads the marks.
 */
#include "platform/system/CaseFolding.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <memory>

namespace {

struct Tables {
    std::array<char16_t, 0x10000> folded{};
    std::array<bool, 128> wideVariant{};
    // Every character of the basic plane that folds to another one, ordered by what it folds to.
    std::vector<std::pair<char16_t, char16_t>> byFolded;

    Tables() {
        for (char32_t ch = 0; ch < 0x10000; ++ch) {
            folded[ch] = static_cast<char16_t>(QChar::toCaseFolded(ch));
            if (folded[ch] != ch) byFolded.emplace_back(folded[ch], static_cast<char16_t>(ch));
        }
        // Sorting the pairs by folded character, then by source, puts all sources of one folded
        // character next to each other for variantsOf's search.
        std::sort(byFolded.begin(), byFolded.end());
        // The loop runs through every plane above ASCII. A character that folds into ASCII, such
        // as the Kelvin sign to "k", sets that ASCII character's mark.
        for (char32_t ch = 0x80; ch < 0x110000; ++ch) {
            const char32_t to = ch < 0x10000 ? folded[ch] : QChar::toCaseFolded(ch);
            if (to < 0x80) wideVariant[to] = true;
        }
    }
};

const Tables& tables() {
    // The tables are built once, on first call, under C++'s guarded static initialization, and are
    // kept on the heap.
    static const std::unique_ptr<const Tables> made = std::make_unique<const Tables>();
    return *made;
}

} // namespace

namespace CaseFolding {

char16_t fold(char16_t ch) {
    return tables().folded[ch];
}

void foldInPlace(char16_t* text, std::size_t size) {
    const auto& folded = tables().folded;
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t ch = text[i];
        // A high surrogate with no low surrogate after it is folded alone through the table.
        if (QChar::isHighSurrogate(ch) && i + 1 < size && QChar::isLowSurrogate(text[i + 1])) {
            const char32_t to = QChar::toCaseFolded(QChar::surrogateToUcs4(ch, text[i + 1]));
            text[i] = QChar::highSurrogate(to);
            text[i + 1] = QChar::lowSurrogate(to);
            ++i;
            continue;
        }
        text[i] = folded[ch];
    }
}

std::vector<char16_t> variantsOf(char16_t folded) {
    const auto& byFolded = tables().byFolded;
    std::vector<char16_t> variants;
    // A character that folds to another, such as "K", is not listed, and nothing folds to it, so
    // its list is empty.
    if (fold(folded) == folded) variants.push_back(folded);
    // A pair with 0 as its second member sorts before every other pair with the same folded
    // character, so the search starts at the first of them.
    const auto from = std::lower_bound(byFolded.begin(), byFolded.end(), std::make_pair(folded, char16_t{0}));
    for (auto at = from; at != byFolded.end() && at->first == folded; ++at)
        variants.push_back(at->second);
    return variants;
}

bool hasWideVariant(char16_t ascii) {
    return ascii < 0x80 && tables().wideVariant[ascii];
}

} // namespace CaseFolding
