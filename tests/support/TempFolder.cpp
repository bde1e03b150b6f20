#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <ftw.h>
#include <stdexcept>

TempFolder::TempFolder() : path_(dir_.path()) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
}

// Removed by bytes before QTemporaryDir tries: it reads names as Qt does, and cannot remove a
// name that is not UTF-8.
TempFolder::~TempFolder() {
    ::nftw(
        QFile::encodeName(path_).constData(),
        [](const char* path, const struct stat*, int, struct FTW*) {
            std::remove(path); // what cannot go is left to QTemporaryDir, as before
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

QString TempFolder::file(const QString& relative) const {
    return path_ + u'/' + relative;
}

QString TempFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile out(full);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
    return full;
}

QString TempFolder::makeFolder(const QString& relative) const {
    const QString full = file(relative);
    QDir().mkpath(full);
    return full;
}

QByteArray TempFolder::read(const QString& relative) const {
    QFile in(relative.startsWith(u'/') ? relative : file(relative));
    if (!in.open(QIODevice::ReadOnly)) return {};
    return in.readAll();
}
