/*
 * Builds the results list's context menu and keeps its items' enabled state in line with the
 * selection and the rows. attach creates the menu as the list's child, adds the actions, and
 * installs a key filter that sends Ctrl+C to Copy. It also connects the selection and model
 * signals to updateItems. Each row action finds its row through selectedRow, which subtracts one
 * from the list's selected index, and does nothing when that gives -1. attach must come first,
 * since every action pointer starts null.
 */
#include "counting/ResultRowActions.h"

#include "counting/CountingWindow.h"
#include "counting/ResultsModel.h"
#include "platform/system/Dialogs.h"
#include "platform/system/EditorLaunch.h"
#include "platform/system/Platform.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/Clipboard.h"
#include "platform/widgets/ListTableView.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace {

// The list view copies its current cell on Ctrl+C by itself, before a shortcut is looked at: the
// key goes to the Copy item instead.
class CopyKey : public QObject {
public:
    CopyKey(QAction& copy, QObject* parent) : QObject(parent), copy_(copy) {}

    // Every key press matching the Copy sequence is swallowed, even while Copy is disabled, so the
    // view never copies its cell itself; all other events pass on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return QObject::eventFilter(watched, event);
        if (copy_.isEnabled()) copy_.trigger();
        return true;
    }

private:
    QAction& copy_;
};

} // namespace

void ResultRowActions::attach(ListTableView& list) {
    list_ = &list;
    menu_ = new QMenu(&list);
    copy_ = menu_->addAction(QStringLiteral("Copy"));
    copyLocation_ = menu_->addAction(QStringLiteral("Copy Location"));
    openEditor_ = menu_->addAction(QStringLiteral("Open in Editor"));
    openFolder_ = menu_->addAction(QStringLiteral("Open Containing Folder"));
    menu_->addSeparator();
    statistics_ = menu_->addAction(QStringLiteral("Line Length Statistics"));
    // Ctrl+C while the list has the focus, and shown beside the item.
    copy_->setShortcut(QKeySequence::Copy);
    copy_->setShortcutContext(Qt::WidgetShortcut);
    list.addAction(copy_);
    // The filter is parented to the menu, so it is deleted together with the menu.
    list.installEventFilter(new CopyKey(*copy_, menu_));
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    // The shortcut follows the selection, not only the menu.
    QObject::connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, menu_, [this] { updateItems(); });
    QObject::connect(&results_, &QAbstractItemModel::modelReset, menu_, [this] { updateItems(); });
    QObject::connect(&results_, &QAbstractItemModel::rowsInserted, menu_, [this] { updateItems(); });
    QObject::connect(&results_, &QAbstractItemModel::rowsRemoved, menu_, [this] { updateItems(); });
    updateItems();
}

int ResultRowActions::selectedRow() const {
    // Before attach, list_ is null and this gives -1, so the row actions do nothing.
    return list_ ? list_->selectedIndex() - 1 : -1;
}

void ResultRowActions::updateItems() {
    const bool row = selectedRow() >= 0;
    copy_->setEnabled(row);
    copyLocation_->setEnabled(row);
    openEditor_->setEnabled(row);
    openFolder_->setEnabled(row);
    // Statistics needs only some rows, not a selected one.
    statistics_->setEnabled(results_.rowCount() > 0);
}

void ResultRowActions::showResultsMenu(const QPoint& at) {
    updateItems();
    // The point is in viewport coordinates, so it is mapped through the viewport to a global
    // position for the popup.
    menu_->popup(list_->viewport()->mapToGlobal(at));
}

QString ResultRowActions::rowText(int row) const {
    // The saved file's own row, without its CR LF: a single row pasted into a mail or a report
    // should not bring a line break along.
    return QString::number(results_.count(row)) + u'\t' + results_.text(row);
}

QString ResultRowActions::locationText(int row) const {
    const ResultStore::RowSource source = results_.source(row);
    return QDir::toNativeSeparators(source.path) + QLatin1Char(':') + QString::number(source.lineNumber);
}

void ResultRowActions::copyRow() {
    const int row = selectedRow();
    if (row >= 0) Clipboard::setText(rowText(row));
}

void ResultRowActions::copyLocation() {
    const int row = selectedRow();
    if (row >= 0) Clipboard::setText(locationText(row));
}

void ResultRowActions::openInEditor() {
    const int row = selectedRow();
    if (row < 0) return;
    const ResultStore::RowSource source = results_.source(row);
    // A missing EditorCommand reads as an empty string, and EditorLaunch::choose receives it
    // unchanged.
    const QString setting = platform_.settings.read(QStringLiteral("EditorCommand"), QString());
    EditorLaunch::start(EditorLaunch::choose(setting, source.path, source.lineNumber));
}

void ResultRowActions::openContainingFolder() {
    const int row = selectedRow();
    // absolutePath resolves a relative source path against the current directory before the folder
    // is opened.
    if (row >= 0) platform_.dialogs.openFolder(QFileInfo(results_.source(row).path).absolutePath());
}

void ResultRowActions::showStatistics() {
    // Checked again here, so a call with no rows does nothing whatever the item's enabled state.
    if (results_.rowCount() > 0) window_.showLineLengthStatistics();
}
