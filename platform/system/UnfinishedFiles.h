#pragma once

#include <QByteArray>

// The files the program is writing and has not yet put in place (a replacement's hidden file
// beside its target), known by name to a handler of a stop signal, which may do almost nothing:
// removeAll() only calls unlink(2) on names written down beforehand, which is safe in a signal
// handler. A handful at a time at most; a file beyond them is simply not known.
namespace UnfinishedFiles {

// A new file from a mkostemp(3) template, which gets the file's name; a stop signal cannot fall
// between its making and its being known. Returns its descriptor, or -1 with errno set, and in
// `slot` what forget() takes.
int make(QByteArray& nameTemplate, int& slot);

// The file of `slot` is no longer the program's to remove: removed, or put in place. Takes -1 too.
void forget(int slot);

// Removes every file made and not forgotten. Async-signal-safe.
void removeAll() noexcept;

} // namespace UnfinishedFiles
