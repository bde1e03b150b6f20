#include "filelist/paths/FolderWalk.h"

#include "errors/FailureTrap.h"
#include "errors/Locations.h"
#include "filelist/paths/PathChecks.h"
#include "platform/system/Events.h"
#include "platform/system/Failure.h"
#include "platform/system/NativeText.h"

#include <QDir>

namespace {

// The longest path the program has ever handled, kept so deep trees end where they always did.
constexpr qsizetype kMaxPath = 260;

// Hidden, system and directory (22), or the same on a link (1046): a recycle area and the like.
bool isHiddenSystem(int attributes) {
    return attributes == 22 || attributes == 1046;
}

bool isRoot(const QString& folder) {
    return QDir::cleanPath(folder) == QStringLiteral("/");
}

} // namespace

void FolderWalk::GetSubDirectories2016(QStringList& folders, bool lower) {
    FailureTrap trap(dialogs_, Locations::GetSubDirectories2016);
    // The folders handed in count as entered, so a link back up to one of them is not walked.
    for (const QString& folder : folders)
        firstVisit(folder);

    QStringList nextLevel; // 104
    // A folder whose listing is refused leaves `folders` during the pass; the pass still visits
    // every entry it started with.
    const QStringList pass = folders;
    for (const QString& entry : pass) { // 106
        if (!trap.when(108, [&] { return IsFolder(files_, entry); })) continue;
        if (trap.when(110, [&] { return entry.size() >= kMaxPath; })) continue;
        const std::optional<int> attributes = trap.value(112, entry, [&] { return files_.attributes(entry); });
        if (!attributes) continue;
        trap.step(114, [] { Events::process(); });
        if (trap.when(116, [&] { return !isRoot(entry) && isHiddenSystem(*attributes); })) continue;
        collectSubFolders(trap, folders, entry, nextLevel);
    }

    trap.step(150, [&] {
        if (lower && !nextLevel.isEmpty()) GetSubDirectories2016(nextLevel, true);
    });

    for (const QString& entry : nextLevel) { // 152
        if (!trap.when(154, [&] { return IsFolder(files_, entry); })) continue;
        trap.step(156, [] { Events::process(); });
        if (trap.when(158, entry, [&] { return isRoot(entry) || !isHiddenSystem(files_.attributes(entry)); }))
            trap.step(160, [&] { folders << entry; });
    }
}

// Statements 116 to 148: the sub-folders of one folder, under a trap of their own that shows
// nothing. A folder that may not be read, or is gone, leaves the folder list so none of its files
// are added; any other failure just ends its listing. Sub-folders whose names the window cannot
// hold are reported through the walk's trap once the listing is done.
void FolderWalk::collectSubFolders(FailureTrap& trap, QStringList& folders, const QString& entry,
                                   QStringList& nextLevel) {
    QStringList unfaithful;
    try {
        const QStringList names = files_.subFolderNames(entry); // 118
        for (const QString& name : names) {
            Events::process(); // 120
            if (!NativeText::isFaithful(name)) {
                unfaithful << entry + name;
                continue;
            }
            if (name.size() < kMaxPath && !HasBadCharacters(name) && name != u"." && name != u"..") {
                const QString folder = entry + name + FileSystem::separator(); // 132
                if (firstVisit(folder)) nextLevel << folder;                   // 134
            }
        }
    } catch (const Events::ProgramEnding&) {
        throw;
    } catch (const Failure& failure) {
        if (failure.number() == Failure::PermissionDenied || failure.number() == Failure::PathNotFound) {
            const qsizetype at = folders.indexOf(entry); // 142..146
            if (at >= 0) folders.removeAt(at);           // 148
        }
    } catch (...) {
        // Dropped, as the walk has always done; the folder stays in the list.
    }
    for (const QString& folder : unfaithful)
        trap.step(132, folder, [&] { requireFaithfulName(folder); });
}

// True the first time a walk meets a folder (by device and inode, whatever path led there).
bool FolderWalk::firstVisit(const QString& folder) {
    const std::optional<FileIdentity> identity = files_.identity(folder);
    if (!identity) return true;
    return entered_.insert({identity->device, identity->inode}).second;
}
