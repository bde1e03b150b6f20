#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Opens a file in the user's editor at a line, never through a shell: the program and each argument
// are handed to the system as they are, so that a path with spaces, quotes or a semicolon stays one
// argument and runs nothing.
namespace EditorLaunch {

struct Command {
    QString program;
    QStringList arguments;
    bool operator==(const Command&) const = default;
    // As a shell would have it typed, for a report that names the command.
    QString text() const;
};

// The editor command of the settings ("EditorCommand"): split into words as a shell splits them
// (quotes and backslashes group, nothing is expanded), then %f in each word replaced by the path and
// %l by the line number. Nothing when the setting holds no word.
std::optional<Command> fromSetting(const QString& setting, const QString& path, std::uint32_t line);

// The command that opens the path at the line in an editor known by its desktop entry's id (with or
// without ".desktop"): gedit, GNOME Text Editor, Kate, KWrite, Mousepad, Visual Studio Code,
// Sublime Text, Emacs or gVim. Nothing for any other.
std::optional<Command> forDesktopEntry(const QString& desktopId, const QString& path, std::uint32_t line);

// The desktop's own way to open the path, at no line.
Command withoutLine(const QString& path);

// The desktop entry id of the default application for plain text, as xdg-mime tells it; empty when
// there is none or the question cannot be asked.
QString defaultTextApplication();

// The command for the path at the line: the setting's when it has one, else the default
// application's with its line argument when it is a known editor, else withoutLine.
Command choose(const QString& setting, const QString& path, std::uint32_t line);

// Starts the command and lets it run on its own. Fails with 53 (file not found) naming the command
// when it cannot be started.
void start(const Command& command);

} // namespace EditorLaunch
