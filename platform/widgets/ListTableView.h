#pragma once

#include "platform/widgets/CaptionedTableModel.h"
#include "platform/widgets/MousePointer.h"

#include <QTableView>

class QMimeData;

// The table view both lists are made of, shown as a report-style list: column headers, rows with sub-items, 1-based row
// indexes (0 = none), hit testing, its own pointer, and the mouse, key and drop events its handlers need. It knows no
// rows of its own kind: a CaptionedTableModel plugs into it.
class ListTableView : public QTableView {
    Q_OBJECT
public:
    explicit ListTableView(QWidget* parent = nullptr);

    void setRows(CaptionedTableModel* rows);
    CaptionedTableModel* rows() const { return rows_; }

    // Columns, widths in twips (15 to a device-independent pixel).
    void addColumn(const QString& caption);
    void setColumnWidthTwips(int column, int twips); // column from 1

    int count() const;

    int selectedIndex() const;
    void select(int index);
    int hitTest(const QPoint& viewportPos) const;
    void ensureVisible(int index);
    // Rows that show in full at once, and the first of them.
    int firstVisibleIndex() const;
    // The area the rows show in (below the headers), and one row's place in it.
    int rowAreaHeight() const;
    QRect rowRect(int index) const;

    MousePointer& pointer() { return pointer_; }
    int dragMode() const { return dragMode_; }
    void setDragMode(int mode) { dragMode_ = mode; }

    static int keyCode(int qtKey);
    static int shiftState(Qt::KeyboardModifiers modifiers);
    static int buttonState(Qt::MouseButtons buttons);

signals:
    void mouseDown(int button, int shift, int x, int y);
    void mouseMove(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    void itemClick(int index); // at the press, so a drag can start from it
    void doubleClick();
    void keyDown(int keyCode, int shift);
    void dataDraggedOver(const QMimeData* data, int& effect);
    void dataDropped(const QMimeData* data);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

public slots:
    // Takes the model's rows anew; an empty list gives back what it kept for the rows it had.
    void reset() override;

private:
    void setUpRowHeader();
    void fitRowsToFont();
    bool dragOver(QDropEvent* event);
    static bool acceptWithoutMove(QDropEvent* event);

    CaptionedTableModel* rows_ = nullptr;
    MousePointer pointer_;
    int dragMode_ = 0;
};
