#include "platform/widgets/MouseTrackingButton.h"

#include "platform/widgets/ListTableView.h"

#include <QMouseEvent>

MouseTrackingButton::MouseTrackingButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setMouseTracking(true);
}

void MouseTrackingButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    emit mouseMove(ListTableView::buttonState(event->buttons()), ListTableView::shiftState(event->modifiers()), pos.x(),
                   pos.y());
    // A button ignores moves without a pressed button; unaccepted they would reach the window.
    event->accept();
}
