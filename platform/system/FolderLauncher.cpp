#include "platform/system/FolderLauncher.h"

#include "platform/system/Failure.h"

#include <QFileInfo>
#include <QProcess>

namespace FolderLauncher {

// Started directly rather than through QDesktopServices: that gives no answer under some platform
// plugins and reports a missing launcher only on stderr, while a detached start says whether the
// program ran.
void open(const QString& folder) {
    if (!QFileInfo(folder).isDir()) throw Failure(Failure::PathNotFound).about(folder);
    if (!QProcess::startDetached(kLauncher, {folder}))
        throw Failure(Failure::FileNotFound,
                      QStringLiteral("No program to open the folder could be started (%1)").arg(kLauncher))
            .about(folder);
}

} // namespace FolderLauncher
