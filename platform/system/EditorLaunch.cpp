/*
 * Builds the command that opens a path at a line, from one of three sources. The first is the
 * editor setting, with %f and %l substituted. The second is a fixed table of known editors,
 * matched by the desktop id xdg-mime reports. The last is xdg-open, with no line. choose tries
 * them in that order, and start runs the result detached. The command stays a program plus an
 * argument list throughout, and Command::text quotes it into shell form only for a report.
 */
#include "platform/system/EditorLaunch.h"

#include "platform/system/Failure.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// How a known editor takes a line: "+LINE PATH", "--line LINE PATH" or "PATH:LINE" (after the
// words in `before`).
enum class LineForm { Plus, LineOption, LineEqualsOption, PathColon };

// One row of the known-editor table: the desktop ids it answers to, the program to run, any fixed
// leading words, and how the line is passed.
struct KnownEditor {
    const char* desktopIds; // space-separated, without ".desktop"
    const char* program;
    const char* before; // words before the location, space-separated
    LineForm form;
};

// Searched in order; the first row whose ids include the asked id gives the command.
constexpr KnownEditor kEditors[] = {
    {"org.gnome.gedit gedit", "gedit", "", LineForm::Plus},
    {"org.gnome.TextEditor gnome-text-editor", "gnome-text-editor", "", LineForm::Plus},
    {"org.kde.kate kate", "kate", "", LineForm::LineOption},
    {"org.kde.kwrite kwrite", "kwrite", "", LineForm::LineOption},
    {"org.xfce.mousepad mousepad", "mousepad", "", LineForm::LineEqualsOption},
    {"code code-oss com.visualstudio.code", "code", "--goto", LineForm::PathColon},
    {"sublime_text com.sublimetext.three", "sublime_text", "", LineForm::PathColon},
    {"emacs emacsclient", "emacs", "", LineForm::Plus},
    {"gvim", "gvim", "", LineForm::Plus},
};

// A word as a shell would read it back: plain when it holds nothing a shell treats specially.
QString quotedWord(const QString& word) {
    // A word made only of these characters needs no quoting. Any other word is put in single
    // quotes, with each quote inside it written as '\''. For example, it's becomes 'it'\''s'.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    if (plain.match(word).hasMatch()) return word;
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

} // namespace

namespace EditorLaunch {

QString Command::text() const {
    QStringList words{quotedWord(program)};
    for (const QString& argument : arguments)
        words << quotedWord(argument);
    return words.join(u' ');
}

std::optional<Command> fromSetting(const QString& setting, const QString& path, std::uint32_t line) {
    QStringList words = QProcess::splitCommand(setting);
    // An empty setting, or one holding only blanks, gives nothing, so choose falls through to the
    // known editors.
    if (words.isEmpty()) return std::nullopt;
    const QString number = QString::number(line);
    // Replaced after the split and in one pass a word: a path that holds "%l" stays as it is.
    for (QString& word : words) {
        QString replaced;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] == u'%' && i + 1 < word.size() && (word[i + 1] == u'f' || word[i + 1] == u'l')) {
                replaced += word[i + 1] == u'f' ? path : number;
                ++i;
            } else {
                replaced += word[i];
            }
        }
        word = replaced;
    }
    Command command{words.takeFirst(), words};
    return command;
}

std::optional<Command> forDesktopEntry(const QString& desktopId, const QString& path, std::uint32_t line) {
    QString id = desktopId.trimmed();
    // 8 is the length of ".desktop".
    if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
    for (const KnownEditor& editor : kEditors) {
        if (!QString::fromLatin1(editor.desktopIds).split(u' ').contains(id)) continue;
        Command command{QString::fromLatin1(editor.program), {}};
        if (*editor.before) command.arguments << QString::fromLatin1(editor.before).split(u' ');
        const QString number = QString::number(line);
        switch (editor.form) {
        case LineForm::Plus:
            command.arguments << u'+' + number << path;
            break;
        case LineForm::LineOption:
            command.arguments << QStringLiteral("--line") << number << path;
            break;
        case LineForm::LineEqualsOption:
            command.arguments << QStringLiteral("--line=") + number << path;
            break;
        case LineForm::PathColon:
            command.arguments << path + u':' + number;
            break;
        }
        return command;
    }
    return std::nullopt;
}

Command withoutLine(const QString& path) {
    return {QStringLiteral("xdg-open"), {path}};
}

QString defaultTextApplication() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // The query may take up to five seconds. After a timeout, crash or nonzero exit, the process
    // is killed and given a second to end, and the empty answer matches no known editor.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

Command choose(const QString& setting, const QString& path, std::uint32_t line) {
    if (const std::optional<Command> configured = fromSetting(setting, path, line)) return *configured;
    // An empty id matches no row, because no id list contains two spaces in a row, so the search
    // falls to xdg-open.
    if (const std::optional<Command> known = forDesktopEntry(defaultTextApplication(), path, line)) return *known;
    return withoutLine(path);
}

void start(const Command& command) {
    // startDetached reports false when the program cannot be started. The report names the command
    // in its shell form.
    if (!QProcess::startDetached(command.program, command.arguments))
        throw Failure(Failure::FileNotFound).about(command.text());
}

} // namespace EditorLaunch
