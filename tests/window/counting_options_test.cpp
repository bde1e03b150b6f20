/*
 * Checks that clicking one of the three filter options stores all three as "True" or "False" in
 * the settings file, and that a fresh start brings back the same choice. The parameterised test
 * runs each option against three starting files: none at all, one shared with another section and
 * with loose lines, and 3000 random bytes. A second test puts a named pipe where the settings file
 * belongs. It checks that only the first failed save is reported, that the window keeps its
 * choices, and that the pipe is left in place with nothing written beside it.
 */
#include "support/Form1Fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <random>
#include <sys/stat.h>
#include <tuple>

namespace {

// clicked is the option number from 1 to 3, so clicked - 1 indexes the button array; stored is
// what the settings must hold afterwards, in Option1, Option2, Option3 order.
struct OptionCase {
    const char* name;
    int clicked;
    QStringList stored; // "Option1", "Option2", "Option3"
};

// The settings file as the program finds it at its start.
struct SettingsFileCase {
    const char* name;
    // The test writes a file only when content is not empty, so an empty value is the case with no
    // file at all.
    QByteArray content; // empty: no file yet
};

// Gives gtest the case name to print, instead of a byte dump of the struct with its QStringList.
void PrintTo(const OptionCase& c, std::ostream* out) {
    *out << c.name;
}
void PrintTo(const SettingsFileCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixed seed 11 makes the same 3000 bytes on every run, so a failure in the Damaged case can
// be repeated exactly.
QByteArray damaged() {
    std::mt19937 generator(11);
    QByteArray bytes(3000, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

class FilterOptionClicks : public Form1Fixture,
                           public ::testing::WithParamInterface<std::tuple<OptionCase, SettingsFileCase>> {};

TEST_P(FilterOptionClicks, StoreAllThreeAndComeBackAtTheNextStart) {
    const auto& [option, file] = GetParam();
    // In the NoFile case nothing is written, so start() finds no settings file and must create one
    // on the first click.
    if (!file.content.isEmpty()) settingsFolder.write(QStringLiteral("Vendrake/Vendrake.ini"), file.content);
    start();
    QRadioButton* options[] = {form().Option1, form().Option2, form().Option3};
    options[option.clicked - 1]->click();
    const QStringList stored = {settings.read(QStringLiteral("Option1"), {}),
                                settings.read(QStringLiteral("Option2"), {}),
                                settings.read(QStringLiteral("Option3"), {})};
    EXPECT_EQ(stored, option.stored);
    // What others wrote is still there: the program's lines came after it or took its own places.
    const QByteArray now = settingsFolder.read(QStringLiteral("Vendrake/Vendrake.ini"));
    // Every starting line that does not begin with "Option" must still appear somewhere in the
    // rewritten file. Option lines are skipped because the program may rewrite them. In the
    // Damaged case the random bytes split into fragments, and each of those must survive too.
    for (const QByteArray& line : file.content.split('\n'))
        if (!line.startsWith("Option")) {
            EXPECT_TRUE(now.contains(line)) << line.toStdString();
        }
    // The second start() reads the stored file anew, and only the clicked button may come back
    // checked.
    start();
    QRadioButton* restored[] = {form().Option1, form().Option2, form().Option3};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(restored[i]->isChecked(), i == option.clicked - 1) << "Option" << i + 1;
    // No start and no click may raise any message, whatever the starting file held.
    EXPECT_TRUE(dialogs.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, FilterOptionClicks,
    ::testing::Combine(::testing::Values(OptionCase{"Option1", 1, {"True", "False", "False"}},
                                         OptionCase{"Option2", 2, {"False", "True", "False"}},
                                         OptionCase{"Option3", 3, {"False", "False", "True"}}),
                       ::testing::Values(SettingsFileCase{"NoFile", {}},
                                         SettingsFileCase{
                                             "SharedWithAnotherProgram",
                                             "; shared\n[Other App]\nname = some value\na line without an equals sign\n"
                                             "\n[Quorrelin%20Software]\nOption3=True\nOption1=True\n"},
                                         SettingsFileCase{"Damaged", damaged()})),
    [](const auto& tested) {
        // Joins the two case names into the test name, for example Option2InDamaged.
        return std::string(std::get<0>(tested.param).name) + "In" + std::get<1>(tested.param).name;
    });

// A settings file the program may not replace (here a named pipe, which would also block a reader):
// the first choice stored brings one report naming it, the later ones none, and the window goes on
// with its choices in memory.
TEST_F(Form1Fixture, ASettingsFileThatCannotBeWrittenIsReportedOnceAndLeftAlone) {
    const QString file = settings.file();
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Puts a FIFO with mode 0644 where the settings file belongs. The test stops if mkfifo fails,
    // since everything after depends on that pipe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
    start();
    // Four clicks in a row: the first failed save brings the report, and the three later saves
    // must add none.
    form().Option1->click();
    form().Option2->click();
    form().Option3->click();
    form().Option2->click();
    QStringList reports;
    for (const auto& message : dialogs.messages())
        if (message.title == QStringLiteral("Application Error")) reports << message.text;
    ASSERT_EQ(reports.size(), 1) << reports.join(u'\n').toStdString();
    // The report starts with the error kind and the full settings path, followed by CR LF.
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("Path/File access error: ") + file + QStringLiteral("\r\n")))
        << reports[0].toStdString();
    EXPECT_TRUE(form().Option2->isChecked());
    // The fixture's settings reader still gives the final choices, with Option2 true and Option3
    // false, even though the file could not be replaced.
    EXPECT_EQ(settings.read(QStringLiteral("Option2"), {}), QStringLiteral("True"));
    EXPECT_EQ(settings.read(QStringLiteral("Option3"), {}), QStringLiteral("False"));
    // lstat inspects the path itself, so a symlink or regular file written over the pipe would
    // fail the S_ISFIFO check.
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // The folder must hold only the settings entry, so no temporary or backup file may be left
    // beside the pipe.
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Vendrake.ini")});
}

} // namespace
