#include "app/Form1.h"
#include "cli/CommandLineCount.h"
#include "platform/system/Events.h"
#include "platform/system/FileSystem.h"
#include "platform/system/NativeText.h"
#include "platform/system/Platform.h"
#include "platform/system/ResourceFolder.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/StandardInputFiles.h"
#include "platform/system/StopSignalNotifier.h"
#include "platform/system/StopSignals.h"
#include "platform/widgets/QtDialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Arguments and the working folder from their own bytes: a name that is not UTF-8 keeps them.
    const QStringList arguments = NativeText::arguments(argc, argv);
    // The count from the command line needs no display: decided before anything of the window
    // exists, it runs under a core application only.
    if (CommandLineCount::isWanted(argc, argv)) {
        StopSignals::exitOnStop();
        QCoreApplication application(argc, argv);
        const StandardInputFiles files;
        return CommandLineCount(files).run(arguments, NativeText::workingFolder());
    }
    QApplication application(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORRELIN_APP_ID));
    QtDialogs dialogs;
    SettingsStore settings(SettingsStore::defaultFile());
    FileSystem files;
    const QString resources = findResourceFolder(files, QCoreApplication::applicationDirPath(),
                                                 QStringLiteral(QUORRELIN_INSTALLED_RESOURCES));
    Platform platform{dialogs, settings, files, resources};
    Form1 form(platform);
    dialogs.setOwner(&form);
    StopSignalNotifier stops;
    form.closeOnStop(stops);
    form.centreOnScreen();
    form.show();
    form.addCommandLineFiles(arguments.mid(1), NativeText::workingFolder());
    // Stopped while a message of the start was shown, before the event loop ran.
    if (Events::ending()) return stops.received() != 0 ? 128 + stops.received() : 0;
    const int status = application.exec();
    return stops.received() != 0 ? 128 + stops.received() : status;
}
