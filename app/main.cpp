#include "app/CommandLineCount.h"
#include "app/Form1.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/QtDialogs.h"
#include "platform/ResourceFolder.h"
#include "platform/SettingsStore.h"
#include "platform/StandardInputFiles.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    // The count from the command line needs no display: decided before anything of the window
    // exists, it runs under a core application only.
    if (CommandLineCount::isWanted(argc, argv)) {
        QCoreApplication application(argc, argv);
        const StandardInputFiles files;
        return CommandLineCount(files).run(QCoreApplication::arguments(), QDir::currentPath());
    }
    QApplication application(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORRELIN_APP_ID));
    QtDialogs dialogs;
    SettingsStore settings(SettingsStore::defaultFile());
    FileSystem files;
    const QString resources = FindResourceFolder(files, QCoreApplication::applicationDirPath(),
                                                 QStringLiteral(QUORRELIN_INSTALLED_RESOURCES));
    Platform platform{dialogs, settings, files, resources};
    Form1 form(platform);
    dialogs.setOwner(&form);
    form.centreOnScreen();
    form.show();
    form.Form_CommandLine(QCoreApplication::arguments().mid(1), QDir::currentPath());
    return application.exec();
}
