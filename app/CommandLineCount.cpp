/*
 * Runs the count without the window. isWanted looks through the raw arguments for an option of the
 * count; run then parses them into a CountRequest, opens the row output, gathers the named files
 * and searched folders through CheckInputs, and counts each path in list order. A path either goes
 * through LengthCheck's scan, which writes to the output itself, or through a ResultStore with the
 * line filter. Unsorted rows are written after each file, sorted ones once after the last.
 * Problems are told on standard error, and run returns BadArguments, SomeFailed, LongerFound or
 * Counted.
 */
#include "app/CommandLineCount.h"

#include "app/CheckInputs.h"
#include "app/CheckOptions.h"
#include "app/LengthCheck.h"
#include "app/RowOutput.h"
#include "counting/engine/LineFilter.h"
#include "counting/engine/ResultStore.h"
#include "errors/FailureLadder.h"
#include "platform/FileSystem.h"
#include "platform/LineText.h"
#include "platform/NativeText.h"
#include "platform/StandardInputFiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// What the count was asked for, read from the arguments.
struct CountRequest {
    // Stays All unless exactly one of --contains or --not-contains is given; text is then that
    // option's value after filterText.
    LineFilter::Keep keep = LineFilter::Keep::All;
    QString text;
    bool matchCase = false;
    std::optional<bool> descending; // no value: the order the rows were found in
    QString output;                 // empty: standard output
    QStringList files;              // as given
    // Read by CheckOptions; its folders and extensions go to CheckInputs::addFolders, and the
    // whole of it goes to LengthCheck.
    CheckRequest check;
};

// One line on standard error, as the window's report would name it: its text, with the file it is
// about, and its number. A byte of a name or text that is not UTF-8 shows as \xHH.
void tell(const QString& text) {
    // The prefix, the shown text and the newline are joined before encoding, so one fwrite puts
    // the whole line on standard error as UTF-8, whatever the locale.
    const QByteArray line = (QStringLiteral("quorrelin: ") + NativeText::shown(text) + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
}

void tell(const Failure& failure) {
    // A failure numbered 53 reads as its description followed by " (53)".
    tell(failure.description() + QStringLiteral(" (") + QString::number(failure.number()) + u')');
}

// A text to look for, as given: bytes that are not UTF-8 are read as a line of such bytes is read,
// in the fallback code page (chosen before this), so that the text finds the lines it was typed
// for.
QString filterText(const QString& given) {
    // Text that round-trips is used as typed. Otherwise it goes back to its native bytes and is
    // decoded like a line of a file, so the result depends on the fallback that parse sets before
    // it calls this.
    if (NativeText::isFaithful(given)) return given;
    const QByteArray bytes = NativeText::encode(given);
    return LineText::decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Reads the request, or tells what is wrong with it and gives nothing. --help and --version end
// the program here.
std::optional<CountRequest> parse(const QStringList& arguments, const QString& workingFolder) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Measures the length in characters of the lines of text files.\n"
                       "Without --count the window opens, with the FILEs in its file list. With --count the\n"
                       "lines are counted without the window: one row per non-empty line the filter keeps,\n"
                       "the count, a TAB, the line's bytes and CR LF, as the window's Save writes them.") +
        CheckOptions::helpNote());
    // Both options are added by the parser itself and kept so they can be tested after parse.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("Count without the window."));
    const QCommandLineOption contains(
        QStringLiteral("contains"), QStringLiteral("Keep only the lines that contain <text>."), QStringLiteral("text"));
    const QCommandLineOption notContains(QStringLiteral("not-contains"),
                                         QStringLiteral("Keep only the lines that do not contain <text>."),
                                         QStringLiteral("text"));
    const QCommandLineOption matchCase(QStringLiteral("match-case"),
                                       QStringLiteral("Letters must match in case too (otherwise they need not)."));
    const QCommandLineOption sort(QStringLiteral("sort"),
                                  QStringLiteral("Sort the rows by count, desc (highest first) or asc (lowest "
                                                 "first); equal counts keep the order they were found in."),
                                  QStringLiteral("order"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Write the rows to <file> (replaced whole once written) "
                                                   "instead of standard output. <file> may be one of the FILEs: "
                                                   "every FILE is read before the rows replace it."),
                                    QStringLiteral("file"));
    const QCommandLineOption fallback(QStringLiteral("fallback-encoding"),
                                      QStringLiteral("Read lines that are not UTF-8 in code page <name> (any name "
                                                     "iconv knows; default WINDOWS-1252)."),
                                      QStringLiteral("name"));
    parser.addOptions({count, contains, notContains, matchCase, sort, output, fallback});
    const CheckOptions checkOptions;
    checkOptions.addTo(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The text files to count, in this order."),
                                 QStringLiteral("FILE..."));

    // parse, unlike process, only records an unknown option or a missing value, leaving the
    // message and the exit to this code.
    if (!parser.parse(arguments)) {
        tell(parser.errorText());
        return std::nullopt;
    }
    // The parser's own handling prints them and ends the program; it alone knows --help-all.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")) || parser.isSet(version))
        parser.process(arguments);
    // Without --count, the other options are refused rather than dropped.
    if (!parser.isSet(count)) {
        tell(QStringLiteral("these options belong to --count"));
        return std::nullopt;
    }

    // The fallback is set before any filter text is read, since filterText decodes in it. A name
    // given twice, or one refused by LineText, ends parsing, with every given name in the message.
    if (parser.isSet(fallback)) {
        const QStringList names = parser.values(fallback);
        if (names.size() > 1 || !LineText::setFallback(names.front())) {
            tell(QStringLiteral("--fallback-encoding takes one code page that iconv knows and that keeps ASCII, not ") +
                 names.join(u' '));
            return std::nullopt;
        }
    }
    CountRequest request;
    // CheckOptions tells its own problems through tell and gives no value on a problem.
    if (const auto check = checkOptions.read(parser, [](const QString& text) { tell(text); }))
        request.check = *check;
    else
        return std::nullopt;
    const QStringList containing = parser.values(contains);
    const QStringList notContaining = parser.values(notContains);
    // The two options are counted together: --contains a --not-contains b gives 2 and is refused,
    // as is --contains given twice.
    if (containing.size() + notContaining.size() > 1) {
        tell(QStringLiteral("give one filter: --contains or --not-contains, once"));
        return std::nullopt;
    }
    if (!containing.isEmpty()) {
        request.keep = LineFilter::Keep::Containing;
        request.text = filterText(containing.front());
    } else if (!notContaining.isEmpty()) {
        request.keep = LineFilter::Keep::NotContaining;
        request.text = filterText(notContaining.front());
    }
    request.matchCase = parser.isSet(matchCase);
    if (parser.isSet(sort)) {
        const QStringList orders = parser.values(sort);
        // Once the size is checked, front() is the one value; only desc and asc pass, and asc
        // stores false, so the rows go lowest first.
        if (orders.size() > 1 || (orders.front() != QLatin1String("desc") && orders.front() != QLatin1String("asc"))) {
            tell(QStringLiteral("--sort takes desc or asc, once"));
            return std::nullopt;
        }
        request.descending = orders.front() == QLatin1String("desc");
    }
    if (parser.isSet(output)) {
        const QStringList outputs = parser.values(output);
        // An empty name, as in --output=, is refused; any other name is made full against the
        // working folder.
        if (outputs.size() > 1 || outputs.front().isEmpty()) {
            tell(QStringLiteral("--output takes one file name"));
            return std::nullopt;
        }
        request.output = CheckInputs::fullPath(outputs.front(), workingFolder);
    }
    request.files = parser.positionalArguments();
    // A relative name, once the working folder is gone, names no file.
    const auto relative = [](const QString& given) {
        return !given.isEmpty() && given != QStringView(StandardInputFiles::kPath) &&
               !given.startsWith(FileSystem::separator());
    };
    // An empty working folder means it is gone; only then are relative names refused, whether
    // among the files, the check's folders or the output.
    if (workingFolder.isEmpty() &&
        (std::any_of(request.files.cbegin(), request.files.cend(), relative) ||
         std::any_of(request.check.folders.cbegin(), request.check.folders.cend(), relative) ||
         (parser.isSet(output) && relative(parser.value(output))))) {
        tell(QStringLiteral("the working folder is gone: give full paths"));
        return std::nullopt;
    }
    request.files = parser.positionalArguments();
    // Joining all the names tests that every one is empty: no FILE at all, or only "" arguments,
    // with no folder to search, leaves nothing to count.
    if (request.files.join(QString()).isEmpty() && request.check.folders.isEmpty()) {
        tell(QStringLiteral("No files added."));
        return std::nullopt;
    }
    return request;
}

} // namespace

bool CommandLineCount::isWanted(int argc, const char* const* argv) {
    // The count's own options too, so that one given without --count is told rather than taken
    // for a file name.
    static const char* const kOwn[] = {"--count",      "--help", "-h",         "--help-all",
                                       "--version",    "-v",     "--contains", "--not-contains",
                                       "--match-case", "--sort", "--output",   "--fallback-encoding"};
    // Starts at 1 to pass over the program's own name; the scan stops at --, so an argument after
    // it is never taken for an option.
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0) return false; // only file names follow
        for (const char* own : kOwn) {
            const std::size_t length = std::strlen(own);
            // An option matches whole or followed by =: --output=rows.txt matches --output, while
            // --outputs matches nothing.
            if (std::strncmp(argument, own, length) == 0 && (argument[length] == '\0' || argument[length] == '='))
                return true;
        }
        // The options that CheckOptions defines are looked up there.
        if (CheckOptions::isOwn(argument)) return true;
    }
    return false;
}

int CommandLineCount::run(const QStringList& arguments, const QString& workingFolder) {
    // The name and version are what --version and --help print, so they are set before parse,
    // which may end the program there.
    QCoreApplication::setApplicationName(QStringLiteral("quorrelin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORRELIN_VERSION));
    const std::optional<CountRequest> request = parse(arguments, workingFolder);
    if (!request) return BadArguments;

    // The output is opened inside failureOf, so a file that cannot be opened is told and ends the
    // run before any input is read.
    std::optional<RowOutput> output;
    if (const auto failure = failureOf([&] {
            if (request->output.isEmpty())
                output.emplace();
            else
                output.emplace(files_, request->output);
        })) {
        tell(*failure);
        return SomeFailed;
    }

    CheckInputs inputs(files_, workingFolder);
    inputs.addFiles(request->files);
    // A folder that cannot be searched is told and marks the run failed, but counting goes on with
    // the paths gathered.
    bool failed =
        !inputs.addFolders(request->check.folders, request->check.extensions, [](const QString& text) { tell(text); });
    // The third argument is true when any filter other than All was chosen.
    LengthCheck check(request->check, request->descending, request->keep != LineFilter::Keep::All, inputs.names());
    const LineFilter filter(request->keep, request->text, request->matchCase);
    ResultStore rows;
    // Unsorted rows go out file by file, so that a pipe sees them early and memory holds one
    // file's rows at a time; sorted ones wait for the last file.
    const auto writeOut = [&] {
        if (const auto failure = failureOf([&] { check.write(rows, *output); })) {
            tell(*failure);
            return false;
        }
        // Clearing after each write keeps one file's rows from being written again with the next
        // file's rows.
        rows.clear();
        return true;
    };
    // Numbered from 1: it is raised before use, so the first path passes 1 to scan or addFile.
    int listIndex = 0;
    for (const QString& path : inputs.paths()) {
        std::exception_ptr addFailure;
        ++listIndex;
        // When LengthCheck scans, it writes to the output itself and ResultStore is skipped for
        // this path.
        if (check.scans()) {
            std::optional<Failure> unwritten;
            if (const auto failure = failureOf(
                    [&] { aboutPath(path, [&] { unwritten = check.scan(files_, path, listIndex, *output); }); })) {
                tell(*failure);
                failed = true;
            }
            // A failure returned as unwritten means the output itself failed, so no later path
            // could be written and the run ends; a thrown failure only marks the run failed.
            if (unwritten) {
                tell(*unwritten);
                return SomeFailed;
            }
            continue;
        }
        // addFile can fail in two ways: by throwing, which is caught here with the path named by
        // aboutPath, or by returning addFailure.
        if (const auto failure = failureOf(
                [&] { aboutPath(path, [&] { addFailure = rows.addFile(files_, path, listIndex, filter); }); })) {
            tell(*failure);
            failed = true;
        } else if (addFailure) {
            // The rows before it stay, as in the window.
            tell(*failureOf([&] { aboutPath(path, [&] { std::rethrow_exception(addFailure); }); }));
            failed = true;
        }
        // Without --sort, the rows go out now; a failed write ends the run, since later rows could
        // not follow.
        if (!request->descending && !writeOut()) return SomeFailed;
    }
    if (request->descending) {
        // The sort state's last field carries the chosen direction; reorder gives the new order
        // and apply puts the rows in it.
        const ResultStore::SortState sorted{true, true, *request->descending};
        if (const auto failure = failureOf([&] { rows.apply(rows.reorder(sorted, false)); })) {
            tell(*failure);
            return SomeFailed;
        }
        if (!writeOut()) return SomeFailed;
    }
    // finish completes the output, which for a file is the replacement the help text describes, so
    // a failure here is still a failed run.
    if (const auto failure = failureOf([&] { output->finish(); })) {
        tell(*failure);
        return SomeFailed;
    }
    // A failure outranks a longer line found, which in turn outranks a plain count.
    return failed ? SomeFailed : check.foundLonger() ? LongerFound : Counted;
}
