#include "platform/widgets/ListTableView.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

ListTableView::ListTableView(QWidget* parent) : QTableView(parent), pointer_(viewport()) {
    // A table rather than a tree: with millions of rows a tree view keeps about 40 bytes of layout
    // for every row and lays them all out again at each reset; a table keeps a few bytes a row.
    setUpRowHeader();
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setAutoScroll(false);
    setSortingEnabled(false);
    // Moves without a pressed button reach the handlers too (the scroll area passes it to its viewport).
    setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(DropOnly);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(0);
}

void ListTableView::setUpRowHeader() {
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitRowsToFont();
}

void ListTableView::reset() {
    QTableView::reset();
    // Qt's row header keeps room for every row it ever had, 8 bytes a row, through a reset: after
    // tens of millions of rows an emptied list would hold hundreds of megabytes. A new header has none.
    if (rows_ && rows_->rowCount() == 0) {
        setVerticalHeader(new QHeaderView(Qt::Vertical, this));
        setUpRowHeader();
    }
}

void ListTableView::fitRowsToFont() {
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void ListTableView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitRowsToFont();
}

void ListTableView::setRows(CaptionedTableModel* rows) {
    rows_ = rows;
    setModel(rows);
}

void ListTableView::addColumn(const QString& caption) {
    rows_->addColumn(caption);
}

void ListTableView::setColumnWidthTwips(int column, int twips) {
    setColumnWidth(column - 1, static_cast<int>(std::lround(twips / 15.0)));
}

int ListTableView::count() const {
    return rows_ ? rows_->rowCount() : 0;
}

int ListTableView::selectedIndex() const {
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return selected.isEmpty() ? 0 : selected.front().row() + 1;
}

void ListTableView::select(int index) {
    const QModelIndex at = rows_->index(index - 1, 0);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ListTableView::hitTest(const QPoint& viewportPos) const {
    const QModelIndex at = indexAt(viewportPos);
    return at.isValid() ? at.row() + 1 : 0;
}

void ListTableView::ensureVisible(int index) {
    scrollTo(rows_->index(index - 1, 0), EnsureVisible);
}

int ListTableView::firstVisibleIndex() const {
    return hitTest(QPoint(1, 1));
}

int ListTableView::rowAreaHeight() const {
    return viewport()->height();
}

QRect ListTableView::rowRect(int index) const {
    return visualRect(rows_->index(index - 1, 0));
}

int ListTableView::keyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Insert:
        return 45;
    default:
        return (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) ? qtKey : 0;
    }
}

int ListTableView::shiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int ListTableView::buttonState(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

void ListTableView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    emit mouseDown(buttonState(event->button()), shiftState(event->modifiers()), pos.x(), pos.y());
    QTableView::mousePressEvent(event);
    if (indexAt(pos).isValid()) emit itemClick(hitTest(pos));
}

void ListTableView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    emit mouseMove(buttonState(event->buttons()), shiftState(event->modifiers()), pos.x(), pos.y());
    // With a button held the handlers decide what moves; the view's own drag-select stays out.
    if (event->buttons() == Qt::NoButton) QTableView::mouseMoveEvent(event);
    // The list's handler has seen the move; the window's own must not see it again.
    event->accept();
}

void ListTableView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    QTableView::mouseReleaseEvent(event);
    emit mouseUp(buttonState(event->button()), shiftState(event->modifiers()), pos.x(), pos.y());
}

void ListTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    emit doubleClick();
}

void ListTableView::keyPressEvent(QKeyEvent* event) {
    emit keyDown(keyCode(event->key()), shiftState(event->modifiers()));
    QTableView::keyPressEvent(event);
}

bool ListTableView::dragOver(QDropEvent* event) {
    int effect = static_cast<int>(event->proposedAction());
    // A list whose drops nobody handles takes none, so it shows the no-drop pointer.
    if (!isSignalConnected(QMetaMethod::fromSignal(&ListTableView::dataDropped)))
        effect = 0;
    else
        emit dataDraggedOver(event->mimeData(), effect);
    if (effect == 0) {
        event->ignore();
        return false;
    }
    return acceptWithoutMove(event);
}

// The list only reads the dropped paths, so it answers "copy" (or "link"), never "move": a drag
// source told that its files were moved may delete them.
bool ListTableView::acceptWithoutMove(QDropEvent* event) {
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event->possibleActions() & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    }
    event->ignore();
    return false;
}

void ListTableView::dragEnterEvent(QDragEnterEvent* event) {
    dragOver(event);
}

void ListTableView::dragMoveEvent(QDragMoveEvent* event) {
    dragOver(event);
}

void ListTableView::dropEvent(QDropEvent* event) {
    if (!dragOver(event)) return;
    emit dataDropped(event->mimeData());
}
