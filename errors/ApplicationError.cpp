#include "errors/ApplicationError.h"

#include "platform/Dialogs.h"

QString applicationErrorText(const QString& description, const QString& location, int line) {
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") + QString::number(line) +
           QStringLiteral("\r\rPlease email screenshot of this message to ") + kSupportAddress;
}

void ShowApplicationError(Dialogs& dialogs, const QString& description, const QString& location, int line) {
    Dialogs::Message message;
    message.text = applicationErrorText(description, location, line);
    message.title = QStringLiteral("Application Error");
    message.buttons = Dialogs::Buttons::Ok;
    message.icon = Dialogs::Icon::Exclamation;
    dialogs.messageBox(message);
}
