/*
 * Path probes and listings for the file list, built on FileSystem. The probes turn any exception
 * into a plain boolean, the listings keep only openable files and treat a missing folder as empty,
 * and joinsFromFolder applies the attribute rule to each file found.
 */
#include "filelist/paths/PathChecks.h"

#include "platform/system/Dialogs.h"
#include "platform/system/Failure.h"
#include "platform/system/FileSystem.h"
#include "platform/system/NativeText.h"

bool IsFolder(const FileSystem& files, const QString& path) {
    try {
        // Any exception, not only a Failure, makes the answer false.
        return (files.attributes(path) & FileAttribute::Directory) != 0;
    } catch (...) {
        return false;
    }
}

QString NormalizePath(const QString& path) {
#ifdef Q_OS_WIN
    return NormalizePath(path, u'\\', true);
#else
    return NormalizePath(path, FileSystem::separator(), false);
#endif
}

QString NormalizePath(const QString& path, QChar separator, bool leadingRunBecomesTwo) {
    // Most paths hold no doubled separator and no leading one to double: they stay as they are.
    bool hasDouble = leadingRunBecomesTwo && path.startsWith(separator);
    for (qsizetype i = 1; i < path.size() && !hasDouble; ++i)
        hasDouble = path[i] == separator && path[i - 1] == separator;
    if (!hasDouble) return path;
    const QString doubled(2, separator);
    const QString single(1, separator);
    // Without a leading separator one replace pass does it: "a///b" becomes "a//b", as the pair is
    // replaced and the scan resumes at the third separator.
    if (!path.startsWith(separator)) {
        QString result = path;
        // QString::replace resumes after each replaced pair, which is the one-pass rule.
        return result.replace(doubled, single);
    }
    // The leading run is skipped whole and one or two separators put back: with "/", "///a//b"
    // gives "/a/b"; on Windows even a single leading "\" becomes two, "\x" giving "\\x".
    qsizetype rest = 1;
    while (rest < path.size() && path[rest] == separator)
        ++rest;
    return (leadingRunBecomesTwo ? doubled : single) + path.mid(rest).replace(doubled, single);
}

bool HasBadFileName(const FileSystem& files, const QString& path) {
    try {
        files.attributes(path);
        return false;
    } catch (...) {
        return true;
    }
}

// Bytes of a name that are not valid in the file-name encoding decode to this replacement
// character; such a name cannot be handed back to the system. ("?" is an ordinary character here.)
constexpr char32_t kUnrepresentable = U'\uFFFD';

bool HasBadCharacters(const QString& name) {
    // toUcs4 joins surrogate pairs, so a character outside the BMP is tested as one code point.
    for (const char32_t code : name.toUcs4()) {
        if (code < 32 || (code >= 127 && code <= 159) || code == kUnrepresentable) return true;
    }
    return false;
}

bool CanOpenFile(const FileSystem& files, const QString& path) {
    try {
        return files.canOpen(path);
    } catch (...) {
        return false;
    }
}

QStringList ListFiles(const FileSystem& files, const QString& folder, const QString& pattern) {
    const QString prefix = folder.endsWith(FileSystem::separator()) ? folder : folder + FileSystem::separator();
    QStringList listed;
    try {
        listed = files.listNames(prefix, pattern, false);
    } catch (const Failure& failure) {
        // Only a missing path gives an empty list; PermissionDenied and every other failure reach
        // the caller.
        if (failure.number() != Failure::PathNotFound) throw;
        return {};
    }
    QStringList names;
    for (const QString& name : listed) {
        // A name the window cannot hold as it is (see requireFaithfulName) is not one of them.
        if (NativeText::isFaithful(name) && CanOpenFile(files, prefix + name)) names << name;
    }
    return names;
}

std::vector<ListedFile> listFilesWithAttributes(const FileSystem& files, const QString& folder,
                                                const QString& pattern) {
    const QString prefix = folder.endsWith(FileSystem::separator()) ? folder : folder + FileSystem::separator();
    std::vector<ListedFile> listed;
    try {
        listed = files.listFiles(prefix, pattern);
    } catch (const Failure& failure) {
        if (failure.number() != Failure::PathNotFound) throw;
        return {};
    }
    // Entries whose target is not a regular file, a broken link among them, are dropped here.
    std::erase_if(listed, [](const ListedFile& file) { return !file.canOpen; });
    return listed;
}

bool joinsFromFolder(const FileSystem& files, const QString& path, const ListedFile& listed) {
    // Attributes the listing could not tell are read again, and that read can throw.
    const int attributes = listed.attributes ? *listed.attributes : files.attributes(path);
    // A writable regular dot-file has exactly Hidden plus Archive and is left out; a read-only one
    // also carries ReadOnly and joins.
    return attributes != (FileAttribute::Hidden | FileAttribute::Archive);
}

bool joinsFromFolder(const FileSystem& files, const QString& path) {
    // The && keeps the attribute query, which can throw, off files that cannot be opened.
    return CanOpenFile(files, path) && files.attributes(path) != (FileAttribute::Hidden | FileAttribute::Archive);
}

void requireFaithfulName(const QString& path) {
    if (!NativeText::isFaithful(path))
        throw Failure(Failure::BadFileName, QStringLiteral("File name is not UTF-8")).about(path);
}

bool isTemporaryName(const QString& name) {
    return name.startsWith(u'~');
}

QString BrowseForFolder(Dialogs& dialogs, const QString& title, const QString& startFolder) {
    return dialogs.browseForFolder(title, startFolder);
}
