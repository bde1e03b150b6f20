/*
 * Shares one end flag among these functions. process skips event handling once the end has been
 * asked for. It checks the flag again afterwards, because an event handled there may ask for the
 * end.
 */
#include "platform/system/Events.h"

#include <QCoreApplication>

namespace {
bool endRequested = false;
}

namespace Events {

void process() {
    if (!endRequested) QCoreApplication::processEvents();
    if (endRequested) throw ProgramEnding();
}

void requestEnd() {
    endRequested = true;
}
bool ending() {
    return endRequested;
}
void resetForTests() {
    endRequested = false;
}

} // namespace Events
