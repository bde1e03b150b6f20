// The main window's start-up, step by step under its trap: skin, caption, icon and title, the
// hand pointer, the sample list, the columns of both lists, the filter option and the fallback code
// page as stored.
#include "app/ApplicationTitle.h"
#include "app/Form1.h"
#include "app/Skin.h"
#include "counting/FallbackEncoding.h"
#include "counting/FilterSettings.h"
#include "errors/FailureTrap.h"
#include "errors/Locations.h"
#include "platform/system/FileExists.h"
#include "platform/system/FileSystem.h"
#include "platform/widgets/CursorFile.h"
#include "platform/widgets/ListTableView.h"

#include <QIcon>

// The icon lives in the static library, whose objects the linker leaves out unless something refers
// to them: naming the resource here brings it into every program that starts the window.
static QIcon programIcon() {
    Q_INIT_RESOURCE(quorrelin);
    return QIcon(QStringLiteral(":/quorrelin.png"));
}

void Form1::startUp() {
    Platform& platform = platform_;
    const QString handCursor = platform.programFolder + FileSystem::separator() + QStringLiteral("HAND-M.CUR");
    FailureTrap trap(platform.dialogs, Locations::FormLoad);

    trap.step(102, [&] { ApplySkin(*this, platform.files, platform.programFolder); });
    trap.step(104, [&] {
        setWindowTitle(kProductName);
        setWindowIcon(programIcon());
        applicationTitle_ = SetApplicationTitle(kProductName);
    });
    if (trap.when(106, [&] { return FileExists(platform.files, handCursor); }))
        trap.step(108, [&] { pointer_.setImage(CursorFile::load(platform.files, handCursor)); });
    trap.step(110, [&] { samples_.startUp(); });

    using Results = ResultsModel;
    trap.step(128, [&] { ListView1->addColumn(QStringLiteral("Text File(s)")); });
    trap.step(130, [&] { ListView1->setColumnWidthTwips(1, 7000); });
    trap.step(132, [&] { ListView2->addColumn(QStringLiteral("#")); });
    trap.step(134, [&] { ListView2->addColumn(QString()); });
    trap.step(136, [&] { ListView2->addColumn(QStringLiteral("Line")); });
    trap.step(138, [&] { ListView2->setColumnWidthTwips(Results::listColumn(Results::CountColumn), 500); });
    trap.step(140, [&] { ListView2->setColumnWidthTwips(Results::listColumn(Results::KeyColumn), 1); });
    trap.step(142, [&] { ListView2->setColumnWidthTwips(Results::listColumn(Results::LineColumn), 6500); });

    const SettingsStore& settings = platform.settings;
    trap.step(144, [&] { setOption(Option1, FilterSettings::restore(settings, LineFilter::Keep::Containing)); });
    trap.step(146, [&] { setOption(Option2, FilterSettings::restore(settings, LineFilter::Keep::NotContaining)); });
    trap.step(148, [&] { setOption(Option3, FilterSettings::restore(settings, LineFilter::Keep::All)); });
    trap.step(150, [&] { FallbackEncoding::restore(settings); });
}
