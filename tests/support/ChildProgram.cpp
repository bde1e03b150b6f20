/*
 * Starts a test child with fork and execve, sends its standard output and error to files, then
 * watches, signals and reaps it by pid. The constructor builds argv, envp and the encoded file
 * names in the parent, so after the fork the child only resets signals, opens files, changes
 * folder and execs. waitUntilCatching polls /proc, send refuses a child that has already ended,
 * and wait reaps it or kills it after a timeout.
 */
#include "support/ChildProgram.h"

#include <QFile>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Copies this process's environment, then applies each change in order: entries of that name are
// dropped, and a change with "=" is appended, so "HOME" removes HOME and "HOME=/x" replaces it.
std::vector<QByteArray> environmentWith(const std::vector<QByteArray>& changes) {
    std::vector<QByteArray> result;
    for (char** entry = environ; *entry; ++entry)
        result.emplace_back(*entry);
    for (const QByteArray& change : changes) {
        const qsizetype equals = change.indexOf('=');
        const QByteArray name = equals < 0 ? change : change.left(equals);
        std::erase_if(result, [&](const QByteArray& entry) { return entry.startsWith(name + '='); });
        if (equals >= 0) result.push_back(change);
    }
    return result;
}

// The pointers point into `texts`, which must stay alive and unresized while they are used; the
// trailing null ends the array as execve needs.
std::vector<char*> pointers(std::vector<QByteArray>& texts) {
    std::vector<char*> result;
    for (QByteArray& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

ChildProgram::ChildProgram(const QByteArray& program, const std::vector<QByteArray>& arguments,
                           const QByteArray& workingFolder, const QString& outputFile, const QString& errorFile,
                           const std::vector<QByteArray>& environment) {
    // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
    std::vector<QByteArray> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = pointers(argumentTexts);
    std::vector<QByteArray> environmentTexts = environmentWith(environment);
    std::vector<char*> envp = pointers(environmentTexts);
    const QByteArray out = QFile::encodeName(outputFile);
    const QByteArray err = QFile::encodeName(errorFile);
    pid_ = ::fork();
    // The parent keeps the pid, or -1 when fork failed, and returns; only the child goes on.
    if (pid_ != 0) return;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int outFd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child's exit status is 120 when a file or the folder cannot be opened and 121 when
    // execve fails.
    if (outFd < 0 || errFd < 0 || ::chdir(workingFolder.constData()) != 0) ::_exit(120);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    ::execve(program.constData(), argv.data(), envp.data());
    ::_exit(121);
}

ChildProgram::~ChildProgram() {
    // wait(0) polls once and, if the child is still running, kills it with SIGKILL and reaps it,
    // so no zombie is left.
    if (pid_ > 0) wait(0);
}

bool ChildProgram::waitUntilCatching(int signal, int ms) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    const QString status = QStringLiteral("/proc/%1/status").arg(pid_);
    do {
        QFile file(status);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.startsWith("SigCgt:")) continue;
                // SigCgt is a hexadecimal mask where bit n-1 stands for signal n, so SIGINT (2) is
                // bit 1, value 0x2.
                const unsigned long long caught = line.mid(7).trimmed().toULongLong(nullptr, 16);
                if (caught & (1ULL << (signal - 1))) return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

bool ChildProgram::send(int signal) const {
    if (pid_ <= 0) return false;
    // Looked at without reaping it: its status stays for wait(), and its pid stays its own.
    siginfo_t ended{};
    // si_pid stays 0 while the child has not exited.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid != 0)
        return false;
    return ::kill(pid_, signal) == 0;
}

int ChildProgram::wait(int ms) {
    if (pid_ <= 0) return -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return status;
        }
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
}
