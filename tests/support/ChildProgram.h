#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>
#include <vector>

// A program run as a child with arguments given as bytes (QProcess takes them as text, which
// cannot carry bytes that are not UTF-8), in a working folder given as bytes, its standard output
// and error going to files. It starts with the stop signals at their default handling, as from an
// interactive shell, so that tests can send it Ctrl+C.
class ChildProgram {
public:
    // `environment`: "NAME=value" to set, "NAME" to remove; the rest is this process's.
    ChildProgram(const QByteArray& program, const std::vector<QByteArray>& arguments, const QByteArray& workingFolder,
                 const QString& outputFile, const QString& errorFile, const std::vector<QByteArray>& environment = {});
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // True once the child has its own handler for `signal` (read from /proc), within `ms`.
    bool waitUntilCatching(int signal, int ms) const;
    // Sends `signal` to the child; false, sending nothing, when it has already ended: then
    // something else stopped it (a kill by name, say) and wait() tells how.
    [[nodiscard]] bool send(int signal) const;
    // The wait status (as waitpid gives it), or -1 when the child did not end within `ms` (it is
    // then killed).
    int wait(int ms);

private:
    pid_t pid_ = -1;
};
