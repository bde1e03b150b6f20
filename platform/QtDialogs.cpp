/*
 * Shows the program's message, input, file and folder dialogs through Qt's standard dialogs, each
 * parented to owner_. Shown text has its line breaks turned into plain newlines. Filters written
 * as alternating name|pattern parts are rebuilt into Qt's name-filter form. The input, save and
 * folder dialogs give an empty string when cancelled.
 */
#include "platform/QtDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

QString QtDialogs::displayText(const QString& text) {
    QString shown = text;
    // CRLF is replaced first so that each pair becomes one newline, not two; the lone CRs left
    // over are handled next.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QString QtDialogs::qtNameFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // Parts are taken in pairs, name then pattern, and an unpaired last part is ignored: "Text
    // (*.txt)|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const qsizetype paren = name.lastIndexOf(u'(');
        // The name's own bracketed pattern is cut off, because the pattern is added back from the
        // next part; a "(" at position 0 is kept.
        if (paren > 0)
            name = name.left(paren).trimmed();
        QString pattern = parts[i + 1];
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        pattern.replace(u';', u' ');
        entries << QStringLiteral("%1 (%2)").arg(name, pattern);
    }
    return entries.join(QStringLiteral(";;"));
}

Dialogs::Answer QtDialogs::messageBox(const Message& message) {
    QMessageBox box(owner_);
    box.setWindowTitle(message.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(message.text));
    box.setIcon(message.icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    if (message.buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(message.defaultButton == Answer::No ? QMessageBox::No : QMessageBox::Yes);
        // Escape answers No; Enter gives Yes unless the message asks for No.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(owner_, title, displayText(prompt), QLineEdit::Normal, proposed, &ok);
    return ok ? answer : QString();
}

QString QtDialogs::openFiles(const OpenFileRequest& request) {
    const QStringList paths = QFileDialog::getOpenFileNames(owner_, request.title, QString(),
                                                            qtNameFilter(request.filter));
    return formatOpenFilesAnswer(paths, request.bufferChars);
}

QString QtDialogs::saveFile(const SaveFileRequest& request) {
    // DontConfirmOverwrite keeps the dialog from asking about replacing an existing file.
    return QFileDialog::getSaveFileName(owner_, request.title, QString(), qtNameFilter(request.filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDialogs::browseForFolder(const QString& title, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(owner_, title, startFolder, QFileDialog::ShowDirsOnly);
}

void QtDialogs::openFolder(const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }
