#include "platform/system/IniText.h"

#include <QList>

namespace {

// One logical line: where it starts, how long it is, and where its first unquoted "=" stands (-1:
// none), all as offsets into the whole text.
struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Cuts the next logical line as QSettings does: blanks and whole ";" comment lines before it are
// skipped, a quoted part or a backslash runs on over line breaks, an unquoted ";" ends the line.
// False at the end of the text.
bool nextLine(const QByteArray& data, qsizetype& pos, Line& line) {
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    qsizetype start = pos;
    while (start < size && isBlank(data[start]))
        ++start;
    qsizetype i = start;
    while (i < size) {
        const char ch = data[i++];
        if (ch == '=') {
            if (!inQuotes && line.equals < 0) line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char escaped = data[i++];
                if (i < size) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n')) ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isBlank(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.start = start;
    line.length = i - start;
    return line.length > 0;
}

bool isHexDigit(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A section or key name as QSettings decodes it: "%XX" and "%UXXXX" stand for one character, a
// backslash for a slash.
QString unescapedName(const QByteArray& raw) {
    const QString decoded = QString::fromUtf8(raw);
    QString name;
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar ch = decoded[i];
        if (ch == u'\\') {
            name += u'/';
            ++i;
            continue;
        }
        if (ch != u'%' || i == decoded.size() - 1) {
            name += ch;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded[first] == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = first + digits <= decoded.size();
        const ushort code = ok ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            name += u'%';
            ++i;
            continue;
        }
        name += QChar(code);
        i = first + digits;
    }
    return name;
}

// Where the value of a key line starts: blanks after "=" are no part of it.
qsizetype valueStart(const QByteArray& data, const Line& line) {
    qsizetype start = line.equals + 1;
    while (start < line.start + line.length && (data[start] == ' ' || data[start] == '\t'))
        ++start;
    return start;
}

// The key lines of one key in one section, and where the section's last line ends.
struct Found {
    QList<Line> values;
    qsizetype sectionEnd = -1; // -1: no such section
};

Found find(const QByteArray& data, const QString& section, const QString& key) {
    Found found;
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    bool inSection = false;
    Line line;
    while (nextLine(data, pos, line)) {
        const QByteArray text = data.mid(line.start, line.length);
        if (text.startsWith('[')) {
            qsizetype close = text.indexOf(']');
            if (close < 0) close = text.size();
            inSection = unescapedName(text.mid(1, close - 1).trimmed()) == section;
        } else if (inSection && line.equals >= 0 &&
                   unescapedName(data.mid(line.start, line.equals - line.start).trimmed()) == key) {
            found.values.append(line);
        }
        if (inSection) found.sectionEnd = line.start + line.length;
    }
    return found;
}

// A section or key name as QSettings writes it.
QByteArray escapedName(const QString& name) {
    QByteArray escaped;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if (c == '/')
            escaped += '\\';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                 c == '.')
            escaped += char(c);
        else if (c <= 0xFF)
            escaped += '%' + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
        else
            escaped += "%U" + QByteArray::number(c, 16).rightJustified(4, '0').toUpper();
    }
    return escaped;
}

} // namespace

namespace IniText {

QByteArray escapedValue(const QString& text) {
    // A text is marked the way QSettings marks it, so that it never reads as another type.
    QString marked = text;
    if (marked.contains(QChar::Null))
        marked = QStringLiteral("@String(") + marked + u')';
    else if (marked.startsWith(u'@'))
        marked.prepend(u'@');

    QByteArray value;
    QString plain; // passed through as UTF-8
    const auto flush = [&] {
        value += plain.toUtf8();
        plain.clear();
    };
    bool needsQuotes = false;
    bool escapeNextIfHex = false; // "\x1" followed by "2" would read as "\x12"
    for (const QChar qch : marked) {
        const char16_t ch = qch.unicode();
        if (ch == ';' || ch == ',' || ch == '=') needsQuotes = true;
        if (escapeNextIfHex && isHexDigit(ch)) {
            value += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfHex = false;
        const char* named = nullptr;
        switch (ch) {
        case '\0':
            named = "\\0";
            break;
        case '\a':
            named = "\\a";
            break;
        case '\b':
            named = "\\b";
            break;
        case '\f':
            named = "\\f";
            break;
        case '\n':
            named = "\\n";
            break;
        case '\r':
            named = "\\r";
            break;
        case '\t':
            named = "\\t";
            break;
        case '\v':
            named = "\\v";
            break;
        case '"':
            named = "\\\"";
            break;
        case '\\':
            named = "\\\\";
            break;
        default:
            break;
        }
        if (named) {
            flush();
            value += named;
            escapeNextIfHex = ch == '\0';
        } else if (ch <= 0x1F || ch == 0xFEFF) {
            // QSettings drops a U+FEFF that opens a run of plain text, taking it for a byte-order
            // mark: it goes as an escape.
            flush();
            value += "\\x" + QByteArray::number(ch, 16);
            escapeNextIfHex = true;
        } else {
            plain += qch;
        }
    }
    flush();
    if (needsQuotes || value.startsWith(' ') || value.endsWith(' ')) value = '"' + value + '"';
    return value;
}

std::optional<QByteArray> rawValue(const QByteArray& ini, const QString& section, const QString& key) {
    const Found found = find(ini, section, key);
    if (found.values.isEmpty()) return std::nullopt;
    const Line& last = found.values.last();
    const qsizetype start = valueStart(ini, last);
    return ini.mid(start, last.start + last.length - start);
}

std::optional<QByteArray> withValue(const QByteArray& ini, const QString& section, const QString& key,
                                    const QString& text) {
    const QByteArray value = escapedValue(text);
    const auto readable = [&](const QByteArray& changed) { return rawValue(changed, section, key) == value; };
    const Found found = find(ini, section, key);

    if (!found.values.isEmpty()) {
        QByteArray changed = ini;
        for (qsizetype i = found.values.size() - 1; i >= 0; --i) {
            const Line& line = found.values[i];
            const qsizetype start = valueStart(ini, line);
            changed.replace(start, line.start + line.length - start, value);
        }
        if (readable(changed)) return changed;
    }

    const QByteArray eol = ini.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    const bool inSection = found.sectionEnd >= 0;
    const qsizetype at = inSection ? found.sectionEnd : ini.size();
    QByteArray added = escapedName(key) + '=' + value;
    if (!inSection) added = '[' + escapedName(section) + ']' + eol + added;
    if (at == ini.size()) added += eol;
    const bool atLineStart = at == 0 || ini[at - 1] == '\n' || ini[at - 1] == '\r';
    // What a damaged end may need before a new line reads as one: an escaped blank ends a dangling
    // backslash, a quote closes an open quote.
    for (const char* closing : {"", " ", "\"", " \""}) {
        QByteArray lead = closing;
        if (!lead.isEmpty() || !atLineStart) lead += eol;
        if (!inSection && at > 0) lead += eol; // a blank line between sections, as QSettings writes them
        QByteArray changed = ini;
        changed.insert(at, lead + added);
        if (readable(changed)) return changed;
    }
    return std::nullopt;
}

} // namespace IniText
