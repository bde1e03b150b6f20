/*
 * A group box that emits mouseMove, with the pointer position rounded to whole pixels, for each
 * pointer move over it; mouse tracking makes moves arrive without a held button.
 */
#include "platform/Frame.h"

#include "platform/ListView.h"

#include <QMouseEvent>

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) { setMouseTracking(true); }

void Frame::mouseMoveEvent(QMouseEvent* event) {
    QGroupBox::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    emit mouseMove(ListView::buttonState(event->buttons()), ListView::shiftState(event->modifiers()), pos.x(),
                   pos.y());
    event->accept();
}
