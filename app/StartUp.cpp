/*
 * Runs the main window's load sequence, with each step under a Trap for Locations::FormLoad and
 * its own number. The steps are the skin, the caption with icon and title, the optional hand
 * pointer, the sample list, the list columns and the three filter options. Columns are added
 * before their widths are set, because widths address columns by number. Everything is reached
 * through the form's WindowParts and its Platform.
 */
#include "app/StartUp.h"

#include "app/ApplicationTitle.h"
#include "app/Form1.h"
#include "app/Skin.h"
#include "app/StoredBoolean.h"
#include "errors/Locations.h"
#include "errors/Trap.h"
#include "platform/CursorFile.h"
#include "platform/FileExists.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"

#include <QIcon>

// The icon lives in the static library, whose objects the linker leaves out unless something refers
// to them: naming the resource here brings it into every program that starts the window.
static QIcon programIcon() {
    Q_INIT_RESOURCE(quorrelin);
    return QIcon(QStringLiteral(":/quorrelin.png"));
}

void RunFormLoad(Form1& form) {
    WindowParts& parts = form.parts();
    Platform& platform = parts.platform;
    const QString handCursor = platform.programFolder + FileSystem::separator() + QStringLiteral("HAND-M.CUR");
    Trap trap(platform.dialogs, Locations::FormLoad);

    trap.step(102, [&] { ApplySkin(form, platform.files, platform.programFolder); });
    trap.step(104, [&] {
        form.setWindowTitle(kProductName);
        form.setWindowIcon(programIcon());
        parts.applicationTitle = SetApplicationTitle(kProductName);
    });
    // The hand cursor loads only when its file exists beside the program; otherwise step 108 is
    // skipped.
    if (trap.when(106, [&] { return FileExists(platform.files, handCursor); }))
        trap.step(108, [&] { form.pointer().setImage(CursorFile::load(platform.files, handCursor)); });
    trap.step(110, [&] { form.samples().startUp(); });

    trap.step(128, [&] { form.ListView1->addColumn(QStringLiteral("Text File(s)")); });
    trap.step(130, [&] { form.ListView1->setColumnWidthTwips(1, 7000); });
    trap.step(132, [&] { form.ListView2->addColumn(QStringLiteral("#")); });
    trap.step(134, [&] { form.ListView2->addColumn(QString()); });
    trap.step(136, [&] { form.ListView2->addColumn(QStringLiteral("Line")); });
    // Widths are in twips and columns count from 1: the count gets 500, the unnamed column gets 1
    // so it stays out of sight, and the line gets 6500.
    trap.step(138, [&] { form.ListView2->setColumnWidthTwips(1, 500); });
    trap.step(140, [&] { form.ListView2->setColumnWidthTwips(2, 1); });
    trap.step(142, [&] { form.ListView2->setColumnWidthTwips(3, 6500); });

    SettingsStore& settings = platform.settings;
    // Each option reads its own stored string as a boolean. When nothing is stored, Option3 alone
    // defaults on ("1").
    trap.step(144, [&] {
        form.setOption(form.Option1, readStoredBoolean(settings.read(QStringLiteral("Option1"), QStringLiteral("0"))));
    });
    trap.step(146, [&] {
        form.setOption(form.Option2, readStoredBoolean(settings.read(QStringLiteral("Option2"), QStringLiteral("0"))));
    });
    trap.step(148, [&] {
        form.setOption(form.Option3, readStoredBoolean(settings.read(QStringLiteral("Option3"), QStringLiteral("1"))));
    });
}
