#pragma once

#include "counting/engine/LineFilter.h"

class SettingsStore;

// The chosen filter option as the settings store keeps it, one key an option, each "True" or
// "False": "Option1" lines containing the text, "Option2" lines not containing it, "Option3" no
// filter. Written when the user picks an option, read back at start-up.
namespace FilterSettings {

// Stores all three keys for the chosen option (all "False" while none is chosen). Fails with 75
// when the store cannot be written.
void store(SettingsStore& settings, LineFilter::Keep chosen);

// Whether the stored key of `option` (Containing, NotContaining or All) selects it; a key never
// stored reads as at a first start, where only the unfiltered option is chosen. Fails with 13 for a
// stored text that is no boolean (see readStoredBoolean).
bool restore(const SettingsStore& settings, LineFilter::Keep option);

} // namespace FilterSettings
