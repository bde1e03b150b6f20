#pragma once

class SettingsStore;

// The code page of lines that are not UTF-8, as the settings name it under "FallbackEncoding" (a
// name iconv knows, e.g. "WINDOWS-1251" or "SHIFT_JIS"; Windows-1252 when the key is missing or
// empty). Read once at start-up, before any count.
namespace FallbackEncoding {

// Chooses the stored code page. Fails with 5, naming the setting and the file, for a name that is
// no code page the program can read lines in; Windows-1252 stays.
void restore(const SettingsStore& settings);

} // namespace FallbackEncoding
