/*
 * Applies the optional skin file. Nothing happens unless the file is an ordinary file. When it is,
 * the window and its option buttons, check boxes, group boxes and labels take the button-face
 * colour, and the file's text becomes the window's style sheet.
 */
#include "app/Skin.h"

#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>

namespace {

bool isOrdinaryFile(const FileSystem& files, const QString& path) {
    try {
        const int attributes = files.attributes(path);
        // Attributes that cannot be read count as not ordinary, so the skin is skipped without a
        // failure. Directories, hidden files and system files are skipped as well.
        return !(attributes & (FileAttribute::Directory | FileAttribute::Hidden | FileAttribute::System));
    } catch (const Failure&) {
        return false;
    }
}

void paintButtonFace(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    widget.setPalette(palette);
    // The background role is painted only with autoFillBackground set; without it the button
    // colour would not show.
    widget.setBackgroundRole(QPalette::Window);
    widget.setAutoFillBackground(true);
}

} // namespace

void ApplySkin(QWidget& window, const FileSystem& files, const QString& programFolder) {
    const QChar sep = FileSystem::separator();
    const QString path = programFolder + sep + QStringLiteral("x") + sep + QStringLiteral("o.cjs");
    if (!isOrdinaryFile(files, path)) return;
    paintButtonFace(window);
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child) || qobject_cast<QGroupBox*>(child) ||
            qobject_cast<QLabel*>(child))
            paintButtonFace(*child);
    }
    // Read through the file system, which refuses a named pipe or a device rather than wait on it.
    const FileBytes skin = files.readAll(path);
    // A failure from readAll is not caught here and reaches the caller, after the colours have
    // already changed.
    window.setStyleSheet(QString::fromUtf8(skin.data.get(), static_cast<qsizetype>(skin.size)));
}
