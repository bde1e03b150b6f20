/*
 * Maps each filter option to its settings key and its first-start value; store writes every key at
 * once, and restore reads one key back through readStoredBoolean.
 */
#include "counting/FilterSettings.h"

#include "counting/StoredBoolean.h"
#include "platform/system/SettingsStore.h"

namespace {

struct Key {
    LineFilter::Keep option;
    const char* name;
    const char* firstStart; // the value a key never stored reads as
};

// Only Option3 starts as "1", so on a first start the unfiltered option alone reads as chosen.
constexpr Key kKeys[] = {{LineFilter::Keep::Containing, "Option1", "0"},
                         {LineFilter::Keep::NotContaining, "Option2", "0"},
                         {LineFilter::Keep::All, "Option3", "1"}};

// Gives nullptr for Keep::None, which no key matches.
const Key* keyOf(LineFilter::Keep option) {
    for (const Key& key : kKeys)
        if (key.option == option) return &key;
    return nullptr;
}

} // namespace

namespace FilterSettings {

void store(SettingsStore& settings, LineFilter::Keep chosen) {
    // Writing every key, not just the chosen one, clears the previous choice; with None chosen all
    // three become "False".
    for (const Key& key : kKeys)
        settings.write(QString::fromLatin1(key.name),
                       key.option == chosen ? QStringLiteral("True") : QStringLiteral("False"));
}

bool restore(const SettingsStore& settings, LineFilter::Keep option) {
    const Key* key = keyOf(option); // "no option" has no key of its own
    return key &&
           readStoredBoolean(settings.read(QString::fromLatin1(key->name), QString::fromLatin1(key->firstStart)));
}

} // namespace FilterSettings
