#pragma once

#include "counting/engine/LineMeasure.h"

#include <QCommandLineOption>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class QCommandLineParser;

// The options that make the command-line count a line-length check: the measure, a limit, the
// form of the output and the folders to walk.
//   --measure characters|columns   --tab-width N (1 to 32, default 8)
//   --longer-than N                --format rows|locations
//   --recursive FOLDER (repeatable) --extension EXT (repeatable; default every file)
struct CheckRequest {
    enum class Format { Rows, Locations };

    LineMeasure measure;
    std::optional<std::uint32_t> longerThan; // none: every row the filter keeps
    Format format = Format::Rows;
    QStringList folders;    // as given
    QStringList extensions; // "*" when none was given
};

class CheckOptions {
public:
    CheckOptions();

    // True when `argument` (as on the command line, "--name" or "--name=value") is one of these.
    static bool isOwn(const char* argument);

    void addTo(QCommandLineParser& parser) const;

    // What --help adds about the check: the exit status.
    static QString helpNote();

    // What the parsed options ask for; a wrong value is told through `tell`, and gives nothing.
    std::optional<CheckRequest> read(const QCommandLineParser& parser,
                                     const std::function<void(const QString&)>& tell) const;

private:
    QCommandLineOption measure_;
    QCommandLineOption tabWidth_;
    QCommandLineOption longerThan_;
    QCommandLineOption format_;
    QCommandLineOption recursive_;
    QCommandLineOption extension_;
};
