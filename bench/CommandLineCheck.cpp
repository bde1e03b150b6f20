/*
 * Times the installed program and mawk on the same shell jobs, each the lower of two runs. For the
 * character check, it also compares how many lines the program reports with mawk's count.
 */
#include "bench/CommandLineCheck.h"

#include "bench/ExternalCommand.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Wraps the path in single quotes so that spaces in it reach the shell as one word.
QString quoted(const QString& path) {
    return u'\'' + path + u'\'';
}

double bestOfTwo(const QString& commandLine) {
    return std::min(timeShellCommand(commandLine), timeShellCommand(commandLine));
}

QString program() {
    return quoted(QStringLiteral(QUORRELIN_PROGRAM));
}

} // namespace

namespace CommandLineCheck {

Times locationsOverALimit(const QString& input, bool columns) {
    const QString check = program() + QStringLiteral(" --count --longer-than 100 --format locations ") +
                          (columns ? QStringLiteral("--measure columns ") : QString()) + quoted(input);
    // Status 1: lines over the limit were found.
    Times times;
    // "test $? -eq 1" turns the expected status 1 into 0, since timeShellCommand throws on any
    // status but 0.
    times.program = bestOfTwo(check + QStringLiteral(" > /dev/null; test $? -eq 1"));
    times.mawk = bestOfTwo(QStringLiteral("LC_ALL=C mawk 'length($0) > 100 { print FILENAME \":\" FNR }' ") +
                           quoted(input) + QStringLiteral(" > /dev/null"));
    if (!columns) {
        // Counts the reported locations by counting output lines with wc -l.
        const QByteArray reported = shellCommandOutput(check + QStringLiteral(" | wc -l")).trimmed();
        const QByteArray expected =
            shellCommandOutput(QStringLiteral("LC_ALL=C mawk '{ sub(/\\r$/, \"\") } length($0) > 100 { n++ } "
                                              "END { print n + 0 }' ") +
                               quoted(input))
                .trimmed();
        // Also fails when mawk finds no long lines, since matching zeros would show nothing.
        if (reported != expected || expected == "0")
            throw std::runtime_error("lines over 100: " + reported.toStdString() + ", mawk " + expected.toStdString());
    }
    return times;
}

double fullCount(const QString& input) {
    return bestOfTwo(program() + QStringLiteral(" --count ") + quoted(input) + QStringLiteral(" > /dev/null"));
}

} // namespace CommandLineCheck
