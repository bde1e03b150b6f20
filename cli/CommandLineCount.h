#pragma once

#include <QStringList>

class FileSystem;

// The count without the window, for scripts:
//   quorrelin --count [--contains TEXT | --not-contains TEXT] [--match-case] [--sort desc|asc]
//             [--output FILE] [check options, see CheckOptions] FILE...
// writes the bytes the window's save would write after counting the same files in the same order
// with the same filter (and sorting, when asked), to standard output or FILE; the check options
// measure in columns, keep the rows over a limit and write them as locations (see LengthCheck). A file that cannot
// be read is told on standard error, one line naming it with the window's failure text and number,
// and the others are still counted. A name whose bytes are not UTF-8 names the file of those very
// bytes, and is told with them as \xHH; a filter text of such bytes is read as a line of them is
// read, in the fallback code page. Needs no display: it runs under a QCoreApplication.
class CommandLineCount {
public:
    // As checkers have it: 0 when nothing is over the limit (or, without one, every file was read),
    // 1 when rows over the limit were found, 2 for wrong arguments or a file or output that failed.
    enum Status { Counted = 0, LongerFound = 1, SomeFailed = 2, BadArguments = 2 };

    // True when the program's arguments ask for this rather than the window: --count, or the
    // help or version. Decided from the raw arguments, before any application object exists, so
    // that the window's is never made.
    static bool isWanted(int argc, const char* const* argv);

    explicit CommandLineCount(const FileSystem& files) : files_(files) {}

    // `arguments` as NativeText decodes them, the program's name first; relative paths are taken
    // from `workingFolder`, decoded the same way. Returns the exit status; --help and --version end the program
    // there, as the parser does.
    int run(const QStringList& arguments, const QString& workingFolder);

private:
    const FileSystem& files_;
};
