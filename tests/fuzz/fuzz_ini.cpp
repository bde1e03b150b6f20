// Any settings file another program wrote, and any value: the edit keeps every byte of the file
// but the old values of the key, QSettings reads back the value written and every other key as it
// was, and a second edit with the same value changes nothing.
#include "FuzzCheck.h"
#include "platform/system/IniText.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <set>
#include <string_view>

namespace {

const QString kSection = QStringLiteral("Quorrelin Software");
const char* const kKeys[] = {"Option1", "Snapshot", "LastFolder", "FallbackEncoding"};

// What a QSettings reader takes from the bytes: every key, and the program's section apart.
struct Read {
    QVariantMap others;
    QVariant value;
};

Read readBack(const QByteArray& ini, const QString& key) {
    static QTemporaryDir folder;
    static int files = 0;
    // A name never used before: QSettings keeps what it read of a file by its name.
    const QString path = folder.filePath(QString::number(++files) + QStringLiteral(".ini"));
    {
        QFile out(path);
        require(out.open(QIODevice::WriteOnly) && out.write(ini) == ini.size(), "the file is written");
    }
    Read read;
    {
        QSettings reader(path, QSettings::IniFormat);
        for (const QString& name : reader.allKeys())
            // QSettings looks a key up with empty parts of its path left out: "///Quorrelin
            // Software/x" is read as the program's own key.
            if (!name.isEmpty() && !name.split(u'/', Qt::SkipEmptyParts).join(u'/').startsWith(kSection + u'/'))
                read.others.insert(name, reader.value(name));
        read.value = reader.value(kSection + u'/' + key);
    }
    QFile::remove(path);
    return read;
}

// True when [at, at + size) of `ini` can be a key's old value: it starts after the "=" and the
// blanks that follow it (which stay), ends where its line does (a line break, a comment or the end
// of the file), and holds no line break outside quotes or an escape.
bool oldValue(const QByteArray& ini, qsizetype at, qsizetype size) {
    if (at == 0 || !QByteArray("= \t").contains(ini[at - 1])) return false;
    if (size > 0 && (ini[at] == ' ' || ini[at] == '\t')) return false;
    const qsizetype end = at + size;
    if (end < ini.size() && !QByteArray("\r\n;").contains(ini[end])) return false;
    bool quoted = false;
    for (qsizetype i = at; i < end; ++i) {
        if (ini[i] == '\\') {
            // An escaped line break runs on, CR LF (or LF CR) as one.
            ++i;
            if (i + 1 < end && ((ini[i] == '\r' && ini[i + 1] == '\n') || (ini[i] == '\n' && ini[i + 1] == '\r'))) ++i;
        } else if (ini[i] == '"') {
            quoted = !quoted;
        } else if ((ini[i] == '\n' || ini[i] == '\r') && !quoted) {
            return false;
        }
    }
    return true;
}

// True when pieces[i...] follow in `ini` from `at` on, each after an old value: the last at the
// end. Any place a piece stands may be the right one (a file may repeat itself), so each is tried;
// `failed` keeps the (piece, place) pairs already tried.
bool piecesFollow(const QByteArray& ini, const QList<QByteArray>& pieces, qsizetype i, qsizetype at,
                  std::set<std::pair<qsizetype, qsizetype>>& failed) {
    if (i == pieces.size()) return at == ini.size();
    if (failed.contains({i, at})) return false;
    if (i + 1 == pieces.size()) {
        const qsizetype found = ini.size() - pieces[i].size();
        if (found >= at && ini.endsWith(pieces[i]) && oldValue(ini, at, found - at)) return true;
    } else {
        for (qsizetype found = ini.indexOf(pieces[i], at); found >= 0; found = ini.indexOf(pieces[i], found + 1))
            if (oldValue(ini, at, found - at) && piecesFollow(ini, pieces, i + 1, found + pieces[i].size(), failed))
                return true;
    }
    failed.insert({i, at});
    return false;
}

// True when `edited` is `ini` with some spans, each a key's old value, replaced by the value: the
// pieces between the values stand in `ini` in the same order, the first at its start and the last
// at its end.
bool replacedSpans(const QByteArray& ini, const QList<QByteArray>& pieces) {
    if (pieces.size() < 2 || !ini.startsWith(pieces.first())) return false;
    std::set<std::pair<qsizetype, qsizetype>> failed;
    return piecesFollow(ini, pieces, 1, pieces.first().size(), failed);
}

// True when `edited` is `ini` with one block added, the value's line: the block holds nothing but
// the value, the key's and section's names, line breaks and what closes a damaged end.
bool addedLine(const QByteArray& ini, const QList<QByteArray>& pieces, const QByteArray& key) {
    if (pieces.size() != 2) return false;
    const std::string_view whole(ini.constData(), std::size_t(ini.size()));
    const std::string_view before(pieces[0].constData(), std::size_t(pieces[0].size()));
    const std::string_view after(pieces[1].constData(), std::size_t(pieces[1].size()));
    std::size_t common = 0;
    while (common < std::min(whole.size(), before.size()) && whole[common] == before[common])
        ++common;
    for (std::size_t a = 0; a <= common; ++a) {
        const std::string_view rest = whole.substr(a);
        if (!after.ends_with(rest)) continue;
        const std::string_view first = before.substr(a);
        const std::string_view second = after.substr(0, after.size() - rest.size());
        QByteArray added =
            QByteArray(first.data(), qsizetype(first.size())) + QByteArray(second.data(), qsizetype(second.size()));
        added.replace("[Quorrelin%20Software]", "");
        added.replace(key + '=', "");
        bool plain = true;
        for (const char ch : added)
            plain = plain && (ch == '\r' || ch == '\n' || ch == ' ' || ch == '"');
        if (plain) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}

// The first byte chooses the key and whether the value is UTF-8 or raw UTF-16 units; the second is
// the value's length in bytes. Then the value, then the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const QString key = QString::fromLatin1(kKeys[data[0] % std::size(kKeys)]);
    const std::size_t valueSize = std::min<std::size_t>(data[1], size - 2);
    const auto* valueBytes = reinterpret_cast<const char*>(data + 2);
    const QString value = (data[0] & 0x80)
                              ? QString(reinterpret_cast<const QChar*>(valueBytes), qsizetype(valueSize / 2))
                              : QString::fromUtf8(valueBytes, qsizetype(valueSize));
    const QByteArray ini(valueBytes + valueSize, qsizetype(size - 2 - valueSize));

    const std::optional<QByteArray> edited = IniText::withValue(ini, kSection, key, value);
    require(edited.has_value(), "the value can be written");
    const Read before = readBack(ini, key);
    const Read after = readBack(*edited, key);
    // A surrogate without its pair has no UTF-8 form: the file holds "?" for it, as QSettings
    // itself would write it.
    QString held = value;
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (held[i].isHighSurrogate() && i + 1 < held.size() && held[i + 1].isLowSurrogate())
            ++i;
        else if (held[i].isSurrogate())
            held[i] = u'?';
    }
    require(after.value.typeId() == QMetaType::QString && after.value.toString() == held,
            "QSettings reads back the value written");
    require(after.others == before.others, "every other key reads as before");
    require(IniText::withValue(*edited, kSection, key, value) == edited, "the same value again changes nothing");

    // Which bytes were kept shows with a value whose written form the file does not hold already.
    const QString marker = QChar(1) + QStringLiteral("marker") + QChar(0x20AC);
    const QByteArray marked = IniText::escapedValue(marker);
    if (ini.contains(marked)) return 0;
    const std::optional<QByteArray> markedFile = IniText::withValue(ini, kSection, key, marker);
    require(markedFile.has_value(), "the marker can be written");
    QList<QByteArray> pieces;
    qsizetype at = 0;
    for (qsizetype found; (found = markedFile->indexOf(marked, at)) >= 0; at = found + marked.size())
        pieces.append(markedFile->mid(at, found - at));
    pieces.append(markedFile->mid(at));
    require(replacedSpans(ini, pieces) || addedLine(ini, pieces, key.toLatin1()),
            "every byte but the key's old values stays");
    return 0;
}
