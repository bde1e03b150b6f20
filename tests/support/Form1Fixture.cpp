/*
 * Builds the window over scripted dialogs and settings in a temporary folder, and resets Events
 * before each test and after it.
 */
#include "support/Form1Fixture.h"

#include "platform/system/Events.h"

Form1Fixture::Form1Fixture() : settings(settingsFolder.file(QStringLiteral("Vendrake/Vendrake.ini"))) {
    Events::resetForTests();
}

Form1Fixture::~Form1Fixture() {
    // The window is destroyed before Events is reset, so the reset also clears what its teardown
    // leaves.
    form_.reset();
    Events::resetForTests();
}

Form1& Form1Fixture::start() {
    platform_ = std::make_unique<Platform>(Platform{dialogs, settings, *files, programFolder.path()});
    form_ = std::make_unique<Form1>(*platform_);
    return *form_;
}

void Form1Fixture::countBytes(const QByteArray& bytes) {
    form().fileRows().clear();
    form().fileRows().append(work.write(QStringLiteral("in.txt"), bytes));
    form().PushButton2_Click();
    dialogs.clear();
}
