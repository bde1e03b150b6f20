#pragma once

#include "errors/ApplicationError.h"
#include "errors/Locations.h"
#include "platform/Events.h"
#include "platform/Failure.h"

#include <new>

// Runs one part of the work of a handler that has no trap of its own, such as one dropped path: a
// failure is reported at line 0 of the handler's location and the handler goes on with its next
// part. A program that is ending passes on, so the handler stops.
template <typename Work> void guardHandlerPart(Dialogs& dialogs, const QString& handler, Work&& work) {
    try {
        work();
    } catch (const Events::ProgramEnding&) {
        throw;
    } catch (const Failure& failure) {
        ShowApplicationError(dialogs, failure.description(), Locations::untrapped(handler), 0);
    } catch (const std::bad_alloc&) {
        ShowApplicationError(dialogs, Failure::describe(Failure::OutOfMemory), Locations::untrapped(handler), 0);
    } catch (const std::exception& error) {
        ShowApplicationError(dialogs, QString::fromLocal8Bit(error.what()), Locations::untrapped(handler), 0);
    } catch (...) {
        ShowApplicationError(dialogs, QStringLiteral("Unexpected error"), Locations::untrapped(handler), 0);
    }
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
