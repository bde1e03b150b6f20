#pragma once

#include "platform/system/Events.h"
#include "platform/system/Failure.h"

#include <QString>
#include <exception>
#include <new>
#include <optional>

// Runs `work` and gives back what it failed with, in the program's own terms: a Failure as it was
// thrown, running out of memory as 7, any other exception with its text and number 0. A program
// that is ending is no failure: it passes on, to unwind the command. The one ladder that both the
// trap of a command and the guard of a handler catch with.
template <typename Work> std::optional<Failure> failureOf(Work&& work) {
    try {
        work();
        return std::nullopt;
    } catch (const Events::ProgramEnding&) {
        throw;
    } catch (const Failure& failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        return Failure(Failure::OutOfMemory);
    } catch (const std::exception& error) {
        return Failure(0, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return Failure(0, QStringLiteral("Unexpected error"));
    }
}
