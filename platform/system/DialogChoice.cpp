/*
 * Checks a path returned by a dialog, part by part, against the real names in each folder along
 * it. It throws when a part containing U+FFFD matches a name that is not UTF-8 once that name's
 * bad bytes are read as U+FFFD.
 */
#include "platform/system/DialogChoice.h"

#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "platform/system/NativeText.h"

#include <QStringList>

void requireUnambiguousChoice(const FileSystem& files, const QString& path) {
    constexpr QChar kReplacement(0xFFFD);
    if (!path.contains(kReplacement)) return;
    const QChar sep = FileSystem::separator();
    // An absolute path gives an empty first part, the text before the leading separator.
    const QStringList parts = path.split(sep);
    QString folder;
    for (qsizetype at = 0; at < parts.size(); ++at) {
        const QString& part = parts[at];
        const QString parent = folder.isEmpty() ? QString(sep) : folder;
        if (part.contains(kReplacement)) {
            QStringList names;
            try {
                // The final true is passed as listNames' third argument. Every name in the folder
                // is listed, matched against "*".
                names = files.listNames(parent, QStringLiteral("*"), true);
            } catch (const Failure&) {
                // A folder that cannot be listed holds no name to confuse this one with.
            }
            for (const QString& name : names) {
                // As Qt reads names: each bad byte (or cut sequence) becomes U+FFFD.
                if (NativeText::isFaithful(name) || QString::fromUtf8(NativeText::encode(name)) != part) continue;
                QStringList picked = parts;
                picked[at] = name;
                // The failure names the path with the real name in place of the shown text, so the
                // report can show its bytes.
                throw Failure(Failure::BadFileName, QStringLiteral("File name is not UTF-8")).about(picked.join(sep));
            }
        }
        // The empty part before a leading separator leaves folder empty, so the next part's parent
        // is the root. For /home/a, folder is /home when a is checked.
        if (at > 0 || !part.isEmpty()) folder = parent == sep ? sep + part : parent + sep + part;
    }
}
