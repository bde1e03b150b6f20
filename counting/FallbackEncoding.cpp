/*
 * Sets the fallback code page from the FallbackEncoding setting, trimmed. An empty or missing
 * setting leaves the fallback as it is, and a name that setFallback refuses throws a Failure
 * naming the setting's file.
 */
#include "counting/FallbackEncoding.h"

#include "platform/system/Failure.h"
#include "platform/system/LineText.h"
#include "platform/system/SettingsStore.h"

namespace FallbackEncoding {

void restore(const SettingsStore& settings) {
    const QString name = settings.read(QStringLiteral("FallbackEncoding"), QString()).trimmed();
    if (name.isEmpty() || LineText::setFallback(name)) return;
    throw Failure(Failure::InvalidProcedureCall,
                  QStringLiteral("Unknown fallback encoding \"%1\" (setting FallbackEncoding in %2); lines that are "
                                 "not UTF-8 are read as Windows-1252")
                      .arg(name, settings.file()));
}

} // namespace FallbackEncoding
