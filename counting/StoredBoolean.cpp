#include "counting/StoredBoolean.h"

#include "platform/system/Failure.h"

#include <QLocale>
#include <cmath>

bool readStoredBoolean(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0) return false;
    bool isNumber = false;
    const double number = QLocale::c().toDouble(trimmed, &isNumber);
    // The C locale also reads "nan" and "inf", which are no numbers of a stored setting.
    if (!isNumber || !std::isfinite(number)) throw Failure(Failure::TypeMismatch);
    return number != 0.0;
}
