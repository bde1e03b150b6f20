#pragma once

#include "app/Form1.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Platform.h"
#include "platform/system/SettingsStore.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

// A main window with scripted dialogs, settings in a temporary folder and a program folder of
// its own (empty unless the test puts resources there). Tests may store settings or place files
// before calling start(), which builds the window and runs its start-up.
class Form1Fixture : public ::testing::Test {
protected:
    Form1Fixture();
    ~Form1Fixture() override;

    Form1& start();
    Form1& form() { return *form_; }

    QString programFile(const QString& relative) const { return programFolder.file(relative); }

    // Counts `bytes` as the one listed file (under the option chosen now) and forgets the messages
    // the count showed, so that a test sees only what comes after.
    void countBytes(const QByteArray& bytes);

    TempFolder programFolder;
    TempFolder work;
    TempFolder settingsFolder;
    ScriptedDialogs dialogs;
    SettingsStore settings;
    // Tests that must make one query fail replace this before start().
    std::unique_ptr<FileSystem> files = std::make_unique<FileSystem>();

private:
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Form1> form_;
};
