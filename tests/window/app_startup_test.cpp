/*
 * Checks the window's start-up: restoring the three options from stored settings, reading stored
 * true/false text, loading skin and cursor files from the program's folder, and setting the title
 * and icon. Each fixture test places settings or files first and then calls start(), which builds
 * the window; it then inspects widgets, palette, style sheet and pointer, and the messages the
 * fixture recorded. A broken or special own file must give exactly one report naming its step
 * while later steps still run, which the list view's column count confirms. Two tests call free
 * functions without any window.
 */
#include "app/ApplicationTitle.h"
#include "counting/StoredBoolean.h"
#include "platform/system/Failure.h"
#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MouseTrackingGroupBox.h"
#include "support/Form1Fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QRadioButton>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

// An empty optional leaves that key unwritten; reportAt is the step number a type-mismatch report
// must name.
struct OptionRestoreCase {
    const char* name;
    std::optional<QString> option1, option2, option3;
    bool selected1, selected2, selected3;
    int reportAt; // 0: no report
};

void PrintTo(const OptionRestoreCase& c, std::ostream* out) {
    *out << c.name;
}

class OptionRestore : public Form1Fixture, public ::testing::WithParamInterface<OptionRestoreCase> {};

TEST_P(OptionRestore, SelectsTheLastStoredTrueOption) {
    const OptionRestoreCase& c = GetParam();
    // Written before start(), since the options are read while the window loads.
    if (c.option1) settings.write(QStringLiteral("Option1"), *c.option1);
    if (c.option2) settings.write(QStringLiteral("Option2"), *c.option2);
    if (c.option3) settings.write(QStringLiteral("Option3"), *c.option3);
    Form1& window = start();
    EXPECT_EQ(window.Option1->isChecked(), c.selected1);
    EXPECT_EQ(window.Option2->isChecked(), c.selected2);
    EXPECT_EQ(window.Option3->isChecked(), c.selected3);
    const auto messages = dialogs.messages();
    // No expected step means no message at all; otherwise exactly one, beginning with the error
    // name, the step number and a CR.
    if (c.reportAt == 0) {
        EXPECT_TRUE(messages.empty());
    } else {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Type mismatch\r\nin Tallivox2021/08/31.Form1.Form_Load "
                                                               "at line ") +
                                                QString::number(c.reportAt) + u'\r'));
    }
}

// LastTrueWins shows the rule: Option1 and Option3 both True leaves only Option3 selected; the two
// bad-text cases still end with Option3 selected, as on a first start.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionRestore,
    ::testing::Values(
        OptionRestoreCase{"FirstStart", {}, {}, {}, false, false, true, 0},
        OptionRestoreCase{"Option1True", QStringLiteral("True"), QStringLiteral("False"), QStringLiteral("False"), true,
                          false, false, 0},
        OptionRestoreCase{"LastTrueWins", QStringLiteral("True"), {}, QStringLiteral("True"), false, false, true, 0},
        OptionRestoreCase{"AnyLetterCaseAndBlanks", QStringLiteral(" tRUE "), QStringLiteral("false"),
                          QStringLiteral("FALSE"), true, false, false, 0},
        OptionRestoreCase{"NumberOneIsTrue", QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), true, false,
                          false, 0},
        OptionRestoreCase{"OtherNumbersAreTrue", {}, QStringLiteral("-1"), QStringLiteral("0"), false, true, false, 0},
        OptionRestoreCase{"AllFalseSelectsNone", QStringLiteral("False"), QStringLiteral("False"),
                          QStringLiteral("False"), false, false, false, 0},
        OptionRestoreCase{
            "BadTextReportedAtItsStep", {}, QStringLiteral("abc"), QStringLiteral("True"), false, false, true, 146},
        OptionRestoreCase{"BadTextKeepsTheOptionsState", {}, {}, QStringLiteral("yes"), false, false, true, 148}),
    [](const ::testing::TestParamInfo<OptionRestoreCase>& tested) { return std::string(tested.param.name); });

// Blanks around a word are ignored and any nonzero number reads as true; every listed text must
// throw a Failure carrying TypeMismatch instead of returning.
TEST(StoredBoolean, ReadsTrueFalseAndNumbersOnly) {
    EXPECT_TRUE(readStoredBoolean(QStringLiteral("True")));
    EXPECT_FALSE(readStoredBoolean(QStringLiteral("  False\t")));
    EXPECT_TRUE(readStoredBoolean(QStringLiteral("2.5")));
    EXPECT_FALSE(readStoredBoolean(QStringLiteral("0.0")));
    for (const char* bad : {"", "abc", "Truee", "1x", "yes", "nan", "inf", "-inf"}) {
        try {
            readStoredBoolean(QString::fromLatin1(bad));
            // Reached only when the text was read without a throw.
            ADD_FAILURE() << bad;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), Failure::TypeMismatch) << bad;
        }
    }
}

using StartUp = Form1Fixture;

// A first start selects Option3 but must not store it: each key still reads back the fallback
// "absent".
TEST_F(StartUp, RestoringOptionsWritesNoSetting) {
    Form1& window = start();
    EXPECT_TRUE(window.Option3->isChecked());
    for (const char* key : {"Option1", "Option2", "Option3"})
        EXPECT_EQ(settings.read(QString::fromLatin1(key), QStringLiteral("absent")), QStringLiteral("absent")) << key;
}

// Without a skin file, backgrounds stay white and neither a style sheet nor a pointer image is
// set.
TEST_F(StartUp, WithoutSkinOrCursorFilesNothingIsReportedAndBackgroundsStayWhite) {
    Form1& window = start();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(window.Frame1->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(window.Option1->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(window.styleSheet().isEmpty());
    EXPECT_FALSE(window.pointer().hasImage());
}

// Renders each frame and tests every pixel of its contents rectangle that no direct child control
// covers.
TEST_F(StartUp, WithoutSkinFramesShowPureWhiteInsideTheirBorder) {
    Form1& window = start();
    window.show();
    const QColor white(Qt::white);
    for (MouseTrackingGroupBox* frame : {window.Frame1, window.Frame2}) {
        const QImage image = frame->grab().toImage();
        const QList<QWidget*> controls = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const QRect inside = frame->contentsRect();
        // shown counts pixels tested, tinted those that are not pure white.
        int shown = 0, tinted = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (std::any_of(controls.begin(), controls.end(),
                                [&](const QWidget* control) { return control->geometry().contains(x, y); }))
                    continue;
                ++shown;
                tinted += image.pixelColor(x, y) != white;
            }
        // More than four rows' worth must be tested, so a frame filled by its controls cannot pass
        // by testing nothing.
        EXPECT_GT(shown, inside.width() * 4) << frame->objectName().toStdString();
        EXPECT_EQ(tinted, 0) << frame->objectName().toStdString() << " shows "
                             << image.pixelColor(inside.center()).name().toStdString();
        // The option boxes are white to their right edge, like the frame behind them.
        for (const QWidget* control : controls)
            if (qobject_cast<const QRadioButton*>(control) || qobject_cast<const QCheckBox*>(control)) {
                // The control's rightmost column at its middle height must be white, so its
                // background reaches its own edge.
                EXPECT_EQ(image.pixelColor(control->geometry().right(), control->geometry().center().y()), white)
                    << control->objectName().toStdString();
            }
        // The border is still there.
        EXPECT_NE(image.pixelColor(0, inside.center().y()), white) << frame->objectName().toStdString();
    }
}

// The skin file turns backgrounds to the palette's button colour, and the colour in the style
// sheet shows the file's text was loaded.
TEST_F(StartUp, ASkinFileTurnsBackgroundsToButtonFaceAndLoadsItsStyleSheet) {
    programFolder.write(QStringLiteral("x/o.cjs"), "QPushButton { color: #123456; }");
    Form1& window = start();
    EXPECT_TRUE(dialogs.messages().empty());
    const QColor buttonFace = window.palette().color(QPalette::Button);
    EXPECT_EQ(window.palette().color(QPalette::Window), buttonFace);
    EXPECT_EQ(window.Check6->palette().color(QPalette::Window), buttonFace);
    EXPECT_EQ(window.Frame2->palette().color(QPalette::Window), buttonFace);
    EXPECT_TRUE(window.styleSheet().contains(QStringLiteral("#123456")));
}

// A name starting with a dot is treated as if the skin file were absent.
TEST_F(StartUp, AHiddenSkinFileCountsAsAbsent) {
    programFolder.write(QStringLiteral("x/.o.cjs"), "QWidget { color: red; }");
    Form1& window = start();
    EXPECT_TRUE(window.styleSheet().isEmpty());
}

// A file that is not a cursor gives one Invalid picture report and no pointer image.
TEST_F(StartUp, AnUnreadableCursorFileIsReportedAtItsStepAndStartUpGoesOn) {
    programFolder.write(QStringLiteral("HAND-M.CUR"), "not a cursor");
    Form1& window = start();
    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("Invalid picture\r\nin Tallivox2021/08/31.Form1.Form_Load at line 108\r")));
    EXPECT_FALSE(window.pointer().hasImage());
    EXPECT_EQ(window.ListView2->rows()->columnCount(), 3); // later steps still ran
}

TEST_F(StartUp, ACursorFileBecomesTheWindowsPointerImage) {
    // 1x1 cursor, 32-bit pixel, hotspot (0,0).
    QByteArray cur("\0\0\2\0\1\0", 6);
    const QByteArray dib = QByteArray("\x28\0\0\0\1\0\0\0\2\0\0\0\1\0\x20\0", 16) + QByteArray(24, '\0') +
                           QByteArray("\xff\xff\xff\xff", 4) + QByteArray(4, '\0');
    cur += QByteArray("\1\1\0\0\0\0\0\0", 8);
    const quint32 size = static_cast<quint32>(dib.size()), offset = 22;
    cur += QByteArray(reinterpret_cast<const char*>(&size), 4) + QByteArray(reinterpret_cast<const char*>(&offset), 4);
    cur += dib;
    programFolder.write(QStringLiteral("HAND-M.CUR"), cur);
    Form1& window = start();
    // A valid cursor gives no message and sets a pointer image.
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(window.pointer().hasImage());
}

// A named pipe or a device in place of one of the program's own files must not hold up start-up:
// it is reported at its step, as a broken file is, and never waited on.
struct SpecialOwnFile {
    const char* name;
    const char* relative;
    bool pipe; // else a link to a device
    // Step number the single report must name.
    int reportAt;
};

void PrintTo(const SpecialOwnFile& c, std::ostream* out) {
    *out << c.name;
}

class SpecialOwnFiles : public Form1Fixture, public ::testing::WithParamInterface<SpecialOwnFile> {};

TEST_P(SpecialOwnFiles, AreReportedAtTheirStepAndStartUpGoesOn) {
    const SpecialOwnFile& c = GetParam();
    // The x folder is made first so the skin path under it can be created.
    const QString path = programFile(QString::fromLatin1(c.relative));
    programFolder.makeFolder(QStringLiteral("x"));
    // A FIFO with no writer blocks a plain open for reading, so a start-up that opened it that way
    // would hang here.
    if (c.pipe)
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    Form1& window = start();
    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Path/File access error")));
    EXPECT_TRUE(
        messages[0].text.contains(QStringLiteral("Form1.Form_Load at line ") + QString::number(c.reportAt) + u'\r'));
    // Besides the one report, skin and pointer stay unset while the later steps still ran: list
    // columns and the default option.
    EXPECT_TRUE(window.styleSheet().isEmpty());
    EXPECT_FALSE(window.pointer().hasImage());
    EXPECT_EQ(window.ListView2->rows()->columnCount(), 3); // later steps still ran
    EXPECT_TRUE(window.Option3->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialOwnFiles,
                         ::testing::Values(SpecialOwnFile{"SkinPipe", "x/o.cjs", true, 102},
                                           SpecialOwnFile{"SkinDevice", "x/o.cjs", false, 102},
                                           SpecialOwnFile{"CursorPipe", "HAND-M.CUR", true, 108},
                                           SpecialOwnFile{"CursorDevice", "HAND-M.CUR", false, 108}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The last word always goes, then more while the title is over forty characters: the
// sixty-character text drops Juli (55), India (49), Hotel (43) and Golf, leaving 38; a two-word
// title keeps its first word, and one word stays whole.
TEST(ApplicationTitle, LosesItsLastWordAndMoreWhileLongerThanForty) {
    EXPECT_EQ(SetApplicationTitle(QStringLiteral("Quorrelin Software")), QStringLiteral("Quorrelin"));
    const QString sixty = QStringLiteral("Alpha Bravo Charlie Delta Echo Foxtrot Golf Hotel India Juli");
    ASSERT_EQ(sixty.size(), 60);
    EXPECT_EQ(SetApplicationTitle(sixty), QStringLiteral("Alpha Bravo Charlie Delta Echo Foxtrot"));
    EXPECT_EQ(SetApplicationTitle(QStringLiteral("Single")), QStringLiteral("Single"));
}

TEST_F(StartUp, CaptionAndApplicationTitle) {
    Form1& window = start();
    // The caption keeps the full name while the application title has lost its last word.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorrelin Software"));
    EXPECT_EQ(window.applicationTitle(), QStringLiteral("Quorrelin"));
}

TEST_F(StartUp, TheWindowCarriesTheProgramsOwnIcon) {
    // An icon naming a resource that did not reach the program is empty, yet not null: look at
    // what it really holds.
    const QImage own(QStringLiteral(QUORRELIN_RESOURCES "/../app/icons/quorrelin.png"));
    ASSERT_FALSE(own.isNull());
    Form1& window = start();
    const QIcon icon = window.windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_TRUE(sizes.contains(own.size()));
    // Both sides are converted to one pixel format first, since QImage equality also compares
    // formats.
    EXPECT_EQ(icon.pixmap(own.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              own.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // The icon must also give pixmaps at each common square size requested.
    for (int side : {16, 24, 32, 48})
        EXPECT_EQ(icon.pixmap(side).size(), QSize(side, side)) << side;
}

} // namespace
