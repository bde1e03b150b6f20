#pragma once

#include "errors/ApplicationError.h"
#include "errors/FailureOf.h"
#include "errors/Locations.h"

// Runs one part of the work of a handler that has no trap of its own, such as one dropped path: a
// failure is reported at line 0 of the handler's location and the handler goes on with its next
// part. A program that is ending passes on, so the handler stops.
template <typename Work> void guardHandlerPart(Dialogs& dialogs, const QString& handler, Work&& work) {
    if (const std::optional<Failure> failure = failureOf(std::forward<Work>(work)))
        ShowApplicationError(dialogs, failure->description(), Locations::untrapped(handler), 0);
}

// Runs a handler that has no trap of its own. Nothing may escape into Qt's event loop, where it
// would end the program: a failure is reported at line 0 of the handler's location. A program
// that is ending just stops the handler.
template <typename Work> void guardHandler(Dialogs& dialogs, const QString& handler, Work&& work) noexcept {
    try {
        guardHandlerPart(dialogs, handler, std::forward<Work>(work));
    } catch (...) {
        // The program is ending, or even the report failed; there is nothing left to tell.
    }
}
