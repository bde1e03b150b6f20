#include "platform/widgets/MouseTrackingGroupBox.h"

#include "platform/widgets/ListTableView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

MouseTrackingGroupBox::MouseTrackingGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setMouseTracking(true);
}

void MouseTrackingGroupBox::mouseMoveEvent(QMouseEvent* event) {
    QGroupBox::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    emit mouseMove(ListTableView::buttonState(event->buttons()), ListTableView::shiftState(event->modifiers()), pos.x(),
                   pos.y());
    event->accept();
}

void MouseTrackingGroupBox::paintEvent(QPaintEvent* event) {
    // A skin's style sheet draws frames its own way.
    if (testAttribute(Qt::WA_StyleSheet)) {
        QGroupBox::paintEvent(event);
        return;
    }
    // The style's frame lays a faint grey over the background; the caption comes from the style and
    // the border line, in the tone the style gives it, is drawn here.
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect caption = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    const QRectF border = QRectF(rect().adjusted(0, caption.bottom() + 2, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Window).darker(112));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(border, 2, 2);
}
