/*
 * Both methods leave the pointer alone while it shows the hourglass, so busy feedback is never
 * overwritten by mouse movement.
 */
#include "feedback/PointerFeedback.h"

#include "platform/widgets/MousePointer.h"

void PointerFeedback::resetPointer() {
    if (windowPointer_.code() != PointerCode::Hourglass) windowPointer_.setCode(PointerCode::Default);
}

void PointerFeedback::buttonHover() {
    if (windowPointer_.code() != PointerCode::Hourglass) windowPointer_.setCode(PointerCode::Custom);
}
