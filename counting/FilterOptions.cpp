#include "counting/FilterOptions.h"

#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "platform/WindowParts.h"

#include <QRadioButton>

namespace {
QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
} // namespace

void FilterOptions::storeAll() {
    SettingsStore& settings = parts_.platform.settings;
    settings.write(QStringLiteral("Option1"), booleanText(parts_.option1->isChecked()));
    settings.write(QStringLiteral("Option2"), booleanText(parts_.option2->isChecked()));
    settings.write(QStringLiteral("Option3"), booleanText(parts_.option3->isChecked()));
}
