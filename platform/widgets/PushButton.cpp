#include "platform/widgets/PushButton.h"

#include "platform/widgets/ListView.h"

#include <QMouseEvent>

PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setMouseTracking(true);
}

void PushButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    emit mouseMove(ListView::buttonState(event->buttons()), ListView::shiftState(event->modifiers()), pos.x(), pos.y());
    // A button ignores moves without a pressed button; unaccepted they would reach the window.
    event->accept();
}
