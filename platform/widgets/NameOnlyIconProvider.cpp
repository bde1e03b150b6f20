#include "platform/widgets/NameOnlyIconProvider.h"

NameOnlyIconProvider::NameOnlyIconProvider() {
    setOptions(DontUseCustomDirectoryIcons);
}

// The database's guesses from the name alone; it opens nothing.
QMimeType NameOnlyIconProvider::typeByName(const QFileInfo& info) const {
    const QList<QMimeType> guesses = mimeTypes_.mimeTypesForFileName(info.fileName());
    return guesses.isEmpty() ? mimeTypes_.mimeTypeForName(QStringLiteral("application/octet-stream")) : guesses.front();
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot()) return icon(Drive);
    if (info.isDir()) return icon(Folder);
    const QMimeType type = typeByName(info);
    QIcon themed = QIcon::fromTheme(type.iconName());
    if (themed.isNull()) themed = QIcon::fromTheme(type.genericIconName());
    return themed.isNull() ? icon(File) : themed;
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    // Only the type of a file is a guess from its contents; folders, links and the rest are told
    // from what the system says of them.
    if (info.isRoot() || !info.isFile()) return QFileIconProvider::type(info);
    const QMimeType type = typeByName(info);
    return type.comment().isEmpty() ? type.name() : type.comment();
}
