/*
 * Both functions run a command line through /bin/sh -c, wait with no time limit, and throw unless
 * it exits normally with status 0. Its error output is forwarded to this process's own.
 */
#include "bench/ExternalCommand.h"

#include <QElapsedTimer>
#include <QProcess>
#include <stdexcept>

double timeShellCommand(const QString& commandLine) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Output goes to the null device, so the time includes no reading of it by this process.
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("command failed: " + commandLine.toStdString());
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

QByteArray shellCommandOutput(const QString& commandLine) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("command failed: " + commandLine.toStdString());
    // Output buffered while the command ran is read once the command has exited.
    return process.readAllStandardOutput();
}
