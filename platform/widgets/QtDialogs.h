#pragma once

#include "platform/system/Dialogs.h"
#include "platform/widgets/NameOnlyIconProvider.h"

#include <QPointer>
#include <QWidget>

class QFileDialog;

// Dialogs on Qt's own boxes and file dialogs. The file dialogs never read a file: they tell icons
// and types from names alone.
class QtDialogs : public Dialogs {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }

    Answer messageBox(const Message& message) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& proposed) override;
    QString openFiles(const OpenFileRequest& request) override;
    QString saveFile(const SaveFileRequest& request) override;
    QString browseForFolder(const QString& title, const QString& startFolder) override;
    void openFolder(const QString& folder) override;
    std::unique_ptr<ProgressWindow> openProgress(const QString& title) override;

    // "Name (*.txt)|*.txt|" entries as a Qt name filter; "*.*" becomes "*", which on Linux shows
    // every file as the original did (Qt's "*.*" would hide names without a dot).
    static QString qtNameFilter(const QString& filter);

    // The original boxes break a line at a lone CR too; Qt breaks only at LF.
    static QString displayText(const QString& text);

private:
    // Shows a file dialog as Qt's own one with the name-only icons; the chosen paths, or none on
    // Cancel.
    QStringList chosenFiles(QFileDialog& dialog);

    QPointer<QWidget> owner_;
    NameOnlyIconProvider icons_;
};
