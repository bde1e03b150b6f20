// Any argument vector for the count from the command line: it ends with status 0, 1 or 2, and
// with a message on standard error whenever it is not 0; never a crash. The count runs in a
// folder of its own and may read and write nothing outside it.
#include "FuzzCheck.h"
#include "cli/CommandLineCount.h"
#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "platform/system/LineText.h"
#include "platform/system/ReplacementFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The file system, shut inside one folder: a path outside it is missing to a read and refused to
// a write.
class Jail : public FileSystem {
public:
    explicit Jail(QString folder) : folder_(std::move(folder)) {}
    FileBytes readAll(const QString& path, const FilePartSink& arrived) const override {
        inside(path, Failure::FileNotFound);
        return FileSystem::readAll(path, arrived);
    }
    std::size_t readParts(const QString& path, const FilePartSink& arrived) const override {
        inside(path, Failure::FileNotFound);
        return FileSystem::readParts(path, arrived);
    }
    std::unique_ptr<ReplacementFile> startReplacement(const QString& path) const override {
        inside(path, Failure::PermissionDenied);
        return FileSystem::startReplacement(path);
    }

private:
    void inside(const QString& path, Failure::Number otherwise) const {
        if (!QDir::cleanPath(path).startsWith(folder_ + u'/')) throw Failure(otherwise);
    }
    QString folder_;
};

QTemporaryDir* work = nullptr;
// Where the fuzzer keeps what it hands a run apart and what a run told.
QTemporaryDir* aside = nullptr;

// The files the arguments may name, made afresh before every run.
void fillWorkFolder() {
    QDir(work->path()).removeRecursively();
    QDir().mkpath(work->path() + QStringLiteral("/sub"));
    const std::pair<const char*, QByteArray> files[] = {
        {"a.txt", "French: na\xC3\xAFve\r\nr\xE9sum\xE9\n\nlast"},
        {"b.txt", "\xFF\xFEh\0i\0\n\0"},
        {"empty.txt", ""},
        {"sub/c.txt", "one\ntwo\n"},
    };
    for (const auto& [name, bytes] : files) {
        QFile file(work->path() + u'/' + QString::fromLatin1(name));
        require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "the work folder is made");
    }
}

QStringList argumentsOf(const std::uint8_t* data, std::size_t size) {
    QStringList arguments{QStringLiteral("quorrelin")};
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& argument : bytes.split('\0'))
        arguments << QString::fromUtf8(argument);
    return arguments;
}

// True when the parser would print help or the version and end the program itself.
bool endsTheProgram(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--") return false;
        if (argument.startsWith(u"--")) {
            const QString name = argument.mid(2).section(u'=', 0, 0);
            // The parser takes a long option by a short name too: "--v" is the version.
            for (const char* own : {"help", "help-all", "version", "h", "?", "v"})
                if (name == QLatin1String(own)) return true;
        } else if (argument.startsWith(u'-') &&
                   (argument.contains(u'h') || argument.contains(u'v') || argument.contains(u'?'))) {
            return true;
        }
    }
    return false;
}

int runCount(const QStringList& arguments) {
    const Jail files(work->path());
    return CommandLineCount(files).run(arguments, work->path());
}

// A run that may end the program is made in a process of its own: this program again, told to run
// the arguments in `file` outside the fuzzer.
int runApart(const QStringList& arguments) {
    const QString file = aside->filePath(QStringLiteral("arguments"));
    {
        QFile out(file);
        require(out.open(QIODevice::WriteOnly) && out.write(arguments.join(QChar(0)).toUtf8()) >= 0,
                "the arguments are written");
    }
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        setenv("QUORRELIN_FUZZ_ARGUMENTS", QFile::encodeName(file).constData(), 1);
        execl("/proc/self/exe", "fuzz_commandline", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    pid_t ended = -1;
    do
        ended = waitpid(child, &status, 0);
    while (ended < 0 && errno == EINTR); // libFuzzer's timer interrupts the wait every second
    require(ended == child, "the apart run ends");
    require(WIFEXITED(status), "the apart run was not killed");
    return WEXITSTATUS(status);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    static QTemporaryDir folder;
    static QTemporaryDir asideFolder;
    work = &folder;
    aside = &asideFolder;
    fillWorkFolder();
    if (const char* file = std::getenv("QUORRELIN_FUZZ_ARGUMENTS")) {
        QFile in(QFile::decodeName(file));
        require(in.open(QIODevice::ReadOnly), "the arguments can be read");
        std::exit(runCount(QString::fromUtf8(in.readAll()).split(QChar(0))));
    }
    // The rows go nowhere; the reports of the sanitizers still reach the terminal while standard
    // error is caught for a run.
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(dup(2))));
    return 0;
}

// The arguments, separated by NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList arguments = argumentsOf(data, size);
    fillWorkFolder();
    if (endsTheProgram(arguments)) {
        const int status = runApart(arguments);
        require(status == 0 || status == 1 || status == 2, "the program ends with 0, 1 or 2");
        return 0;
    }
    const QString told = aside->filePath(QStringLiteral("told"));
    std::fflush(stderr);
    const int savedError = dup(2);
    const int toldFile = open(QFile::encodeName(told).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(toldFile, 2);
    close(toldFile);
    const int status = runCount(arguments);
    std::fflush(stderr);
    dup2(savedError, 2);
    close(savedError);
    LineText::setFallback(QStringLiteral("WINDOWS-1252"));
    QFile toldIn(told);
    require(toldIn.open(QIODevice::ReadOnly), "what was told can be read");
    const QByteArray message = toldIn.readAll();
    require(status == 0 || status == 1 || status == 2, "the count ends with 0, 1 or 2");
    require(status == 0 || message.startsWith("quorrelin: "), "a count that fails tells why");
    return 0;
}
