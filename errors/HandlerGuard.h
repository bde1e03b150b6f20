#pragma once

#include "errors/ApplicationError.h"
#include "errors/Locations.h"
#include "platform/Events.h"
#include "platform/Failure.h"

#include <new>

// Runs a handler that has no trap of its own. Nothing may escape into Qt's event loop, where it
// would end the program: a failure is reported at line 0 of the handler's location. A program
// that is ending just stops the handler.
template <typename Work> void guardHandler(Dialogs& dialogs, const QString& handler, Work&& work) noexcept {
    try {
        try {
            work();
        } catch (const Events::ProgramEnding&) {
        } catch (const Failure& failure) {
            ShowApplicationError(dialogs, failure.description(), Locations::untrapped(handler), 0);
        } catch (const std::bad_alloc&) {
            ShowApplicationError(dialogs, Failure::describe(Failure::OutOfMemory), Locations::untrapped(handler), 0);
        } catch (const std::exception& error) {
            ShowApplicationError(dialogs, QString::fromLocal8Bit(error.what()), Locations::untrapped(handler), 0);
        } catch (...) {
            ShowApplicationError(dialogs, QStringLiteral("Unexpected error"), Locations::untrapped(handler), 0);
        }
    } catch (...) {
        // Even the report failed (or the program ended while it showed); there is nothing left to tell.
    }
}
