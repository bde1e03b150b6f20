#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

class Dialogs;
class FileSystem;
struct ListedFile;

// The checks that decide whether and how a path joins the file list. The probes (IsFolder,
// HasBadFileName, CanOpenFile) never fail: a query the platform refuses becomes their plain answer.
// ListFiles and BrowseForFolder pass a failure on to their caller.

// True when the path's attributes carry the directory bit; false when they do not or cannot be read.
bool IsFolder(const FileSystem& files, const QString& path);

// Collapses doubled separators in one left-to-right pass, so a run of three or four becomes two.
// A path that starts with separators keeps exactly one on Linux (there is no network-path prefix
// to protect) and exactly two on Windows.
QString NormalizePath(const QString& path);

// The same with the separator and the leading-run rule given: a leading run of separators becomes
// two when `leadingRunBecomesTwo` (the Windows network prefix), otherwise one.
QString NormalizePath(const QString& path, QChar separator, bool leadingRunBecomesTwo);

// True when the path's attribute query fails.
bool HasBadFileName(const FileSystem& files, const QString& path);

// True when a character's code point is below 32, from 127 to 159, or U+FFFD, which stands for
// bytes of a name that the file-name encoding cannot represent. Names are Unicode here, so "?"
// and letters of any script are good characters.
bool HasBadCharacters(const QString& name);

// True only for an existing regular file (or a link to one); folders, pipes and devices are false,
// since reading them for a count would block or never end. Reads nothing.
bool CanOpenFile(const FileSystem& files, const QString& path);

// Bare names of the files in `folder` (hidden ones included, folders not) that match `pattern`
// without regard to case and pass CanOpenFile, names that are not UTF-8 left out, sorted by name
// without regard to case (ties: byte order) so that every scan gives the same order. A folder that does not exist gives
// no names; any other refused listing fails (70 when reading the folder is not allowed).
QStringList ListFiles(const FileSystem& files, const QString& folder, const QString& pattern);

// The same files as ListFiles, each with what its listing read of it, for joinsFromFolder: a folder
// of many files costs one status query a file instead of several.
std::vector<ListedFile> listFilesWithAttributes(const FileSystem& files, const QString& folder, const QString& pattern);

// The rule a file found in a folder (by the folder scan, or in a dropped folder) passes to join the
// list: it can be opened, and it is not marked hidden plus archive and nothing else (a dot-file the
// user did not mark otherwise). Fails when the file's attributes cannot be read.
bool joinsFromFolder(const FileSystem& files, const QString& path);
// The same rule for a file of listFilesWithAttributes at `path`: it was found openable, and its
// attributes are the listed ones, read again only when the listing could not tell them.
bool joinsFromFolder(const FileSystem& files, const QString& path, const ListedFile& listed);

// Fails with 52 (bad file name), naming the path with its bytes that are not UTF-8 as \xHH, for a
// path the window cannot hold as it is (see NativeText): Qt, the desktop and the settings would
// each turn those bytes into another name. Such a file is refused, never taken for another.
void requireFaithfulName(const QString& path);

// True for a name that begins with "~", a temporary or lock file: passed over in folders.
bool isTemporaryName(const QString& name);

// The folder the user picks in the folder browser, opening at `startFolder`; empty on Cancel.
QString BrowseForFolder(Dialogs& dialogs, const QString& title, const QString& startFolder);
