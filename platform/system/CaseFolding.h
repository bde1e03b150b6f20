#pragma once

#include <QStringView>
#include <cstddef>
#include <vector>

// Unicode simple case folding, one character to one character (É to é, Ж to ж, Σ and ς to σ), as
// a case-blind compare of typed text and a line uses it.
namespace CaseFolding {

// The folded form of a character of the basic plane.
char16_t fold(char16_t ch);

// Folds the text in place; a pair of surrogates is folded as the one character it stands for.
void foldInPlace(char16_t* text, std::size_t size);

// Every character of the basic plane that folds to `folded` (itself among them when it folds to
// itself): for "k", "k", "K" and the Kelvin sign.
std::vector<char16_t> variantsOf(char16_t folded);

// True when a character outside ASCII folds to the same character as `ascii` (the Kelvin sign
// and "k", the long s and "s").
bool hasWideVariant(char16_t ascii);

} // namespace CaseFolding
