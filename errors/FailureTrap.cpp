/*
 * An interceptor that claims a failure ends the command with no report; otherwise the standard
 * report is shown.
 */
#include "errors/FailureTrap.h"

#include "errors/ApplicationError.h"

void FailureTrap::fail(const Failure& failure) {
    if (interceptor_ && interceptor_(failure)) {
        ended_ = true;
        return;
    }
    ShowApplicationError(dialogs_, failure.description(), location_, line_);
}
