/*
 * Defines the six check options, says whether a raw argument is one of them, and turns the parsed
 * values into a CheckRequest. isOwn works on the raw arguments before any parsing, and addTo must
 * have put the options into the parser before read looks at it. read checks the options in a fixed
 * order and stops at the first wrong one, telling it once and returning nothing. Anything not
 * given keeps the CheckRequest defaults.
 */
#include "cli/CheckOptions.h"

#include <QCommandLineParser>
#include <cstring>
#include <limits>

namespace {

// The names isOwn matches, each with its leading dashes, one for each option the constructor
// makes.
const char* const kNames[] = {"--measure", "--tab-width", "--longer-than", "--format", "--recursive", "--extension"};

// The one value of an option given at most once, or nothing when it was given twice.
std::optional<QString> single(const QCommandLineParser& parser, const QCommandLineOption& option) {
    const QStringList values = parser.values(option);
    // Two or more values give nothing, which read reports as a wrong value.
    if (values.size() != 1) return std::nullopt;
    return values.front();
}

// A whole number written in decimal digits alone, up to `most`.
std::optional<std::uint32_t> number(const QString& text, std::uint32_t most) {
    // At most ten digits keep the sum well inside 64 bits, so only `most` limits the value. Signs,
    // spaces and any character other than 0 to 9 give nothing, and "007" reads as 7.
    if (text.isEmpty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(ch.unicode() - u'0');
    }
    if (value > most) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace

CheckOptions::CheckOptions()
    : measure_(QStringLiteral("measure"),
               QStringLiteral("What a line's length is: characters (the window's count, the default) or columns "
                              "(as a screen shows it: a TAB to its stop, East Asian wide characters two, combining "
                              "marks and zero-width characters none)."),
               QStringLiteral("what")),
      tabWidth_(QStringLiteral("tab-width"),
                QStringLiteral("For --measure columns: a TAB goes to the next multiple of <n> columns, 1 to 32 "
                               "(default 8)."),
                QStringLiteral("n")),
      longerThan_(QStringLiteral("longer-than"),
                  QStringLiteral("Keep only the lines whose length is over <n>. The exit status is 1 when there are "
                                 "any."),
                  QStringLiteral("n")),
      format_(QStringLiteral("format"),
              QStringLiteral("rows (the default: as the window saves them) or locations (PATH:LINE:COLUMN: LENGTH > "
                             "N: TEXT, one a line, as compilers report; COLUMN is the first one past the limit)."),
              QStringLiteral("form")),
      recursive_(QStringLiteral("recursive"),
                 QStringLiteral("Count the files of <folder> and the folders below it, as \"Add All Text File(s) In "
                                "Folder\" finds them (after any FILEs). May be given again."),
                 QStringLiteral("folder")),
      extension_(QStringLiteral("extension"),
                 QStringLiteral("With --recursive: only files ending in .<ext> (* for all files, the default). May "
                                "be given again."),
                 QStringLiteral("ext")) {}

// A prefix match ended by the end of the argument or by '=': "--format=rows" is one of these,
// "--formats" is not.
bool CheckOptions::isOwn(const char* argument) {
    for (const char* own : kNames) {
        const std::size_t length = std::strlen(own);
        if (std::strncmp(argument, own, length) == 0 && (argument[length] == '\0' || argument[length] == '='))
            return true;
    }
    return false;
}

QString CheckOptions::helpNote() {
    return QStringLiteral("\n\nExit status: 0 when no line is over --longer-than (or without it, when every file was\n"
                          "read), 1 when lines over it were found, 2 for wrong arguments or a file or output that\n"
                          "failed (each named on standard error).");
}

void CheckOptions::addTo(QCommandLineParser& parser) const {
    parser.addOptions({measure_, tabWidth_, longerThan_, format_, recursive_, extension_});
}

std::optional<CheckRequest> CheckOptions::read(const QCommandLineParser& parser,
                                               const std::function<void(const QString&)>& tell) const {
    CheckRequest request;
    if (parser.isSet(measure_)) {
        const std::optional<QString> measure = single(parser, measure_);
        // A repeated option gives nullopt, which equals neither word and so is refused below;
        // characters keeps the default kind.
        if (measure == QLatin1String("columns")) {
            request.measure.kind = LineMeasure::Kind::Columns;
        } else if (measure != QLatin1String("characters")) {
            tell(QStringLiteral("--measure takes characters or columns, once"));
            return std::nullopt;
        }
    }
    if (parser.isSet(tabWidth_)) {
        const std::optional<QString> text = single(parser, tabWidth_);
        // No text means the option was repeated; 0 passes number and is refused here.
        const std::optional<std::uint32_t> width = text ? number(*text, DisplayWidth::kMostTabWidth) : std::nullopt;
        if (!width || *width == 0) {
            tell(QStringLiteral("--tab-width takes a number from 1 to 32, once"));
            return std::nullopt;
        }
        request.measure.tabWidth = *width;
    }
    if (parser.isSet(longerThan_)) {
        const std::optional<QString> text = single(parser, longerThan_);
        const std::optional<std::uint32_t> limit =
            text ? number(*text, std::numeric_limits<std::uint32_t>::max() - 1) : std::nullopt;
        if (!limit) {
            tell(QStringLiteral("--longer-than takes a whole number of characters or columns, once"));
            return std::nullopt;
        }
        request.longerThan = limit;
    }
    if (parser.isSet(format_)) {
        const std::optional<QString> format = single(parser, format_);
        if (format == QLatin1String("locations")) {
            request.format = CheckRequest::Format::Locations;
        } else if (format != QLatin1String("rows")) {
            tell(QStringLiteral("--format takes rows or locations, once"));
            return std::nullopt;
        }
    }
    // Every --recursive value, in the order given, each kept as typed; only an empty one is
    // refused.
    request.folders = parser.values(recursive_);
    for (const QString& folder : request.folders)
        if (folder.isEmpty()) {
            tell(QStringLiteral("--recursive takes a folder"));
            return std::nullopt;
        }
    request.extensions = parser.values(extension_);
    // An extension without any folder is refused; folders without extensions get "*" below.
    if (!request.extensions.isEmpty() && request.folders.isEmpty()) {
        tell(QStringLiteral("--extension belongs to --recursive"));
        return std::nullopt;
    }
    for (QString& extension : request.extensions) {
        // Only one dot is removed: "..cpp" stays ".cpp", and "." becomes empty and is refused.
        if (extension.startsWith(u'.')) extension.remove(0, 1); // ".cpp" as well as "cpp"
        if (extension.isEmpty() || extension.contains(u'/')) {
            tell(QStringLiteral("--extension takes an ending such as txt or cpp, or *"));
            return std::nullopt;
        }
    }
    // The default is added only after the checks, so "*" never meets the --recursive test above.
    if (request.extensions.isEmpty()) request.extensions << QStringLiteral("*");
    return request;
}
