#include "app/Form1.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/QtDialogs.h"
#include "platform/SettingsStore.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QtDialogs dialogs;
    SettingsStore settings(SettingsStore::defaultFile());
    FileSystem files;
    Platform platform{dialogs, settings, files, QCoreApplication::applicationDirPath()};
    Form1 form(platform);
    dialogs.setOwner(&form);
    form.centreOnScreen();
    form.show();
    return application.exec();
}
