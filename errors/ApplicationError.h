#pragma once

#include <QString>

class Dialogs;

// The product's support address, named at the end of every failure report.
inline const QString kSupportAddress = QStringLiteral("support@quorrelin.example");

// The failure report: description, CR LF, location literal, "at line ", the number, CR, CR and the
// request for a screenshot.
QString applicationErrorText(const QString& description, const QString& location, int line);

// Shows the report in a warning box titled "Application Error" with OK alone.
void ShowApplicationError(Dialogs& dialogs, const QString& description, const QString& location, int line);
