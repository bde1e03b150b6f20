#pragma once

#include "errors/FailureOf.h"
#include "platform/system/Failure.h"

#include <QString>
#include <functional>
#include <optional>
#include <type_traits>

class Dialogs;

// The failure trap of one command. The command is written as its numbered steps; each runs
// through the trap, which remembers the step's number. A failure in a step, or in a routine it
// called, is reported with that number and the command goes on with its next step. A step that
// decides a branch or heads a loop (`when`, `value`) gives false or nothing when it fails, so
// that the branch or loop is skipped.
class FailureTrap {
public:
    FailureTrap(Dialogs& dialogs, QString location) : dialogs_(dialogs), location_(std::move(location)) {}

    // Runs a step; true when it did not fail.
    template <typename Work> bool step(int line, Work&& work) {
        return run(line, [&] { std::forward<Work>(work)(); });
    }

    // A step that decides a branch: true only when the condition was evaluated and holds.
    template <typename Condition> bool when(int line, Condition&& condition) {
        bool holds = false;
        run(line, [&] { holds = std::forward<Condition>(condition)(); });
        return holds;
    }

    // A step that yields a value, or nothing when it failed.
    template <typename Work> auto value(int line, Work&& work) -> std::optional<std::invoke_result_t<Work>> {
        std::optional<std::invoke_result_t<Work>> result;
        run(line, [&] { result.emplace(std::forward<Work>(work)()); });
        return result;
    }

    // The same for a step about one file or folder: its failure names that path in the report.
    template <typename Work> bool step(int line, const QString& path, Work&& work) {
        return step(line, [&] { aboutPath(path, std::forward<Work>(work)); });
    }
    template <typename Condition> bool when(int line, const QString& path, Condition&& condition) {
        return when(line, [&] { return aboutPath(path, std::forward<Condition>(condition)); });
    }
    template <typename Work> auto value(int line, const QString& path, Work&& work) {
        return value(line, [&] { return aboutPath(path, std::forward<Work>(work)); });
    }

    // Sees each failure before the common report; returning true ends the command there.
    void setInterceptor(std::function<bool(const Failure&)> interceptor) { interceptor_ = std::move(interceptor); }

    // True once an interceptor has ended the command: later steps do nothing.
    bool ended() const { return ended_; }
    int line() const { return line_; }

private:
    template <typename Work> bool run(int line, Work&& work) {
        if (ended_) return false;
        line_ = line;
        const std::optional<Failure> failure = failureOf(std::forward<Work>(work));
        if (failure) fail(*failure);
        return !failure;
    }

    void fail(const Failure& failure);

    Dialogs& dialogs_;
    QString location_;
    int line_ = 0;
    bool ended_ = false;
    std::function<bool(const Failure&)> interceptor_;
};
