#include "feedback/PointerFeedback.h"

#include "platform/Pointer.h"
#include "platform/WindowParts.h"

void PointerFeedback::resetPointer() {
    if (parts_.windowPointer->code() != PointerCode::Hourglass)
        parts_.windowPointer->setCode(PointerCode::Default);
}

void PointerFeedback::buttonHover() {
    if (parts_.windowPointer->code() != PointerCode::Hourglass)
        parts_.windowPointer->setCode(PointerCode::Custom);
}
