/*
 * Builds the failure report text and shows it in a dialog with the exclamation icon.
 */
#include "errors/ApplicationError.h"

#include "platform/system/Dialogs.h"

QString applicationErrorText(const QString& description, const QString& location, int line) {
    // Each location literal ends with a space, so "at line " follows it directly.
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") + QString::number(line) +
           QStringLiteral("\r\rPlease email screenshot of this message to ") + kSupportAddress;
}

void ShowApplicationError(Dialogs& dialogs, const QString& description, const QString& location, int line) {
    dialogs.tell(applicationErrorText(description, location, line), QStringLiteral("Application Error"),
                 Dialogs::Icon::Exclamation);
}
