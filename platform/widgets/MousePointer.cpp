/*
 * Stores a widget's pointer code and image, and shows the matching cursor through apply() after
 * every change.
 */
#include "platform/widgets/MousePointer.h"

void MousePointer::setCode(int code) {
    code_ = code;
    apply();
}

void MousePointer::setImage(const QCursor& image) {
    image_ = image;
    apply();
}

void MousePointer::apply() {
    // The QPointer is null once the widget is destroyed, so later changes are only stored.
    if (!widget_) return;
    switch (code_) {
    case PointerCode::Hourglass:
        widget_->setCursor(Qt::WaitCursor);
        break;
    case PointerCode::Arrow:
        widget_->setCursor(Qt::ArrowCursor);
        break;
    case PointerCode::Custom:
        widget_->setCursor(image_ ? *image_ : QCursor(Qt::ArrowCursor));
        break;
    default:
        // Any unlisted code, including Default, clears the widget's own cursor.
        widget_->unsetCursor();
        break;
    }
}
