/*
 * Implements the program's dialogs on Qt widgets: message and input boxes, file and folder
 * choosers, opening a folder, and progress windows. Shown texts pass through displayText and
 * filters through qtNameFilter, and every file dialog goes through chosenFiles, which forces Qt's
 * own dialog with the name-only icon provider. Each dialog is parented on owner_, a QPointer set
 * by setOwner that reads as null once that widget is destroyed. While Events::ending() holds, no
 * box or file dialog opens and each returns its empty or negative answer.
 */
#include "platform/widgets/QtDialogs.h"

#include "platform/system/Events.h"
#include "platform/system/FolderLauncher.h"
#include "platform/widgets/QtProgressWindow.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

// CR LF is replaced first: replacing lone CRs first would turn "a\r\nb" into "a\n\nb", an empty
// line too many.
QString QtDialogs::displayText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

// The filter alternates name and pattern. "Text (*.txt)|*.txt;*.log|All (*.*)|*.*|" splits into
// five parts; i takes 0 and 2, and the trailing empty part has no partner, so the loop drops it.
// The result is "Text (*.txt *.log);;All (*)".
QString QtDialogs::qtNameFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const qsizetype paren = name.lastIndexOf(u'(');
        // The name's own "(…)" is cut so the pattern is not listed twice; a name starting with '('
        // (paren 0) is kept whole.
        if (paren > 0) name = name.left(paren).trimmed();
        QString pattern = parts[i + 1];
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        pattern.replace(u';', u' ');
        entries << QStringLiteral("%1 (%2)").arg(name, pattern);
    }
    return entries.join(QStringLiteral(";;"));
}

// Once the program is ending (its window closed, or told to stop by a signal) no dialog opens: it
// would keep the ending program waiting for an answer no one is there to give. Each gives its
// harmless answer instead.
Dialogs::Answer QtDialogs::messageBox(const Message& message) {
    if (Events::ending()) return message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    QMessageBox box(owner_);
    box.setWindowTitle(message.title);
    // Plain text, so a message holding '<' is never taken for rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(message.text));
    // Only Exclamation gets an icon; every other icon shows none.
    box.setIcon(message.icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    if (message.buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default unless No was asked for. Esc answers No, and anything exec returns
        // other than Yes counts as No.
        box.setDefaultButton(message.defaultButton == Answer::No ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    // Both the ending case and Cancel give an empty string, the same as an empty entry.
    if (Events::ending()) return QString();
    bool ok = false;
    const QString answer = QInputDialog::getText(owner_, title, displayText(prompt), QLineEdit::Normal, proposed, &ok);
    return ok ? answer : QString();
}

QStringList QtDialogs::chosenFiles(QFileDialog& dialog) {
    // Qt's own dialog whatever the desktop, so that its icons and types come from names alone: a
    // desktop's native dialog would take no icon provider of ours.
    dialog.setOptions(dialog.options() | QFileDialog::DontUseNativeDialog | QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&icons_);
    // The options and icons are set before this check, so an ending program answers exactly as
    // Cancel does.
    if (Events::ending()) return QStringList();
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtDialogs::openFiles(const OpenFileRequest& request) {
    QFileDialog dialog(owner_, request.title, QString(), qtNameFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // The chosen paths, possibly none, become one string through formatOpenFilesAnswer together
    // with request.bufferChars.
    return formatOpenFilesAnswer(chosenFiles(dialog), request.bufferChars);
}

QString QtDialogs::saveFile(const SaveFileRequest& request) {
    QFileDialog dialog(owner_, request.title, QString(), qtNameFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // value(0) yields an empty string when the list is empty (Cancel or ending).
    return chosenFiles(dialog).value(0);
}

QString QtDialogs::browseForFolder(const QString& title, const QString& startFolder) {
    QFileDialog dialog(owner_, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosenFiles(dialog).value(0);
}

void QtDialogs::openFolder(const QString& folder) {
    FolderLauncher::open(folder);
}

std::unique_ptr<ProgressWindow> QtDialogs::openProgress(const QString& title) {
    // owner_.data() is null if the owner was never set or is gone; the progress window then has no
    // parent.
    return std::make_unique<QtProgressWindow>(owner_.data(), title);
}
