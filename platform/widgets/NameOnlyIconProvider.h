#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// Icons and type names for the file dialogs, decided from names alone. Qt's own provider asks the
// MIME database, which opens a file whose name tells nothing to read its first bytes; a file such
// as /proc/kmsg never answers, and the dialog would wait in that read for good.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    NameOnlyIconProvider();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeType typeByName(const QFileInfo& info) const;

    QMimeDatabase mimeTypes_;
};
