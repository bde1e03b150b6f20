// Any pattern and any file name: the folder scan's wildcard match, and the listing of a folder that
// holds a file of that name, agree with a plain matcher over characters folded by ICU; the path
// checks agree with plain forms of their rules.
#include "FuzzCheck.h"
#include "filelist/FileListModel.h"
#include "filelist/IsInList.h"
#include "filelist/paths/PathChecks.h"
#include "platform/system/FileSystem.h"
#include "platform/system/WildcardPattern.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <unicode/uchar.h>
#include <vector>

namespace {

// The characters of a text, a surrogate pair as one, each folded by simple case folding.
std::vector<char32_t> foldedCharacters(const QString& text) {
    std::vector<char32_t> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out.push_back(static_cast<char32_t>(u_foldCase(static_cast<UChar32>(ch), U_FOLD_CASE_DEFAULT)));
    }
    return out;
}

// Whether the whole name matches: "?" stands for one character, "*" for any run of them. The
// table says which beginnings of the pattern match which beginnings of the name.
bool plainMatch(const std::vector<char32_t>& pattern, const std::vector<char32_t>& name) {
    std::vector<std::vector<bool>> matches(pattern.size() + 1, std::vector<bool>(name.size() + 1, false));
    matches[0][0] = true;
    for (std::size_t p = 1; p <= pattern.size(); ++p) {
        matches[p][0] = matches[p - 1][0] && pattern[p - 1] == U'*';
        for (std::size_t n = 1; n <= name.size(); ++n) {
            if (pattern[p - 1] == U'*')
                matches[p][n] = matches[p - 1][n] || matches[p][n - 1];
            else
                matches[p][n] = matches[p - 1][n - 1] && (pattern[p - 1] == U'?' || pattern[p - 1] == name[n - 1]);
        }
    }
    return matches[pattern.size()][name.size()];
}

bool referenceMatch(const QString& pattern, const QString& name) {
    std::vector<char32_t> folded = foldedCharacters(pattern);
    const std::vector<char32_t> nameFolded = foldedCharacters(name);
    if (plainMatch(folded, nameFolded)) return true;
    // "x.*" matches "x" too.
    if (folded.size() >= 2 && folded[folded.size() - 2] == U'.' && folded.back() == U'*') {
        folded.resize(folded.size() - 2);
        return plainMatch(folded, nameFolded);
    }
    return false;
}

// One pass from the left: a leading run of separators becomes one or two, then each pair of
// separators becomes one.
QString referenceNormalized(const QString& path, QChar separator, bool leadingRunBecomesTwo) {
    QString out;
    qsizetype i = 0;
    if (path.startsWith(separator)) {
        while (i < path.size() && path[i] == separator)
            ++i;
        out = QString(leadingRunBecomesTwo ? 2 : 1, separator);
    }
    while (i < path.size()) {
        out += path[i];
        i += (path[i] == separator && i + 1 < path.size() && path[i + 1] == separator) ? 2 : 1;
    }
    return out;
}

bool referenceBadCharacters(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t ch = name[i].unicode();
        const bool paired = name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        if (paired) {
            ++i;
            continue;
        }
        if (ch < 32 || (ch >= 127 && ch <= 159) || ch == 0xFFFD || QChar::isSurrogate(ch)) return true;
    }
    return false;
}

// A name the file system can hold: no separator, no NUL, not "." or "..", at most 255 bytes, and
// nothing that does not survive the way to bytes and back.
bool canBeFileName(const QString& name) {
    const QByteArray bytes = QFile::encodeName(name);
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0)) &&
           bytes.size() <= 255 && QFile::decodeName(bytes) == name;
}

} // namespace

// The first byte: the pattern's length in bytes; then the pattern, then the name, both UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t patternSize = std::min<std::size_t>(data[0], size - 1);
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const QString pattern = QString::fromUtf8(bytes, qsizetype(patternSize));
    const QString name = QString::fromUtf8(bytes + patternSize, qsizetype(size - 1 - patternSize));
    if (name.size() > 1024) return 0;

    const bool matches = referenceMatch(pattern, name);
    require(WildcardPattern(pattern).matches(name) == matches, "the pattern matches as a plain matcher does");

    for (const QChar separator : {QChar(u'/'), QChar(u'\\')})
        for (const bool two : {false, true})
            require(NormalizePath(name, separator, two) == referenceNormalized(name, separator, two),
                    "doubled separators collapse in one pass from the left");
    require(HasBadCharacters(name) == referenceBadCharacters(name), "bad characters are those of the rule");
    require(isTemporaryName(name) == name.startsWith(u'~'), "a temporary name begins with a tilde");

    FileListModel list;
    list.append(QStringList{pattern, name + u' ', name.toUpper()});
    require(IsInList(list, name) == (name == pattern || name == name.toUpper()),
            "a text is in the list when a row equals it");

    if (!canBeFileName(name)) return 0;
    QTemporaryDir folder;
    {
        QFile file(folder.path() + u'/' + name);
        require(file.open(QIODevice::WriteOnly), "the named file can be made");
    }
    const FileSystem files;
    const QStringList listed = files.listNames(folder.path(), pattern, false);
    require(listed == (matches ? QStringList{name} : QStringList{}), "the folder lists the file when it matches");
    const QStringList found = ListFiles(files, folder.path(), pattern);
    require(found == listed, "the folder scan finds the files the folder lists");
    return 0;
}
