#include "filelist/FileListModel.h"
#include "platform/system/NativeText.h"
#include "support/Form1Fixture.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct CommandLineCase {
    const char* name;
    QStringList arguments; // "@" stands for the working folder's path
    QStringList rows;      // expected, relative to the working folder
    QStringList refused;   // expected messages: path relative to the working folder, then the reason
};
void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandLineFilesTest : public Form1Fixture, public ::testing::WithParamInterface<CommandLineCase> {
protected:
    QString full(const QString& relative) const { return work.path() + u'/' + relative; }
};

// A name whose bytes are not UTF-8 ("n" 0xE9 ".txt"), as the program's arguments hold it.
const QString kNotUtf8 = NativeText::decode("n\xE9.txt");
// Another file's name: the same with U+FFFD where that byte is.
const QString kTwin = QString::fromUtf8("n\uFFFD.txt");

// The working folder holds a.txt, b c.txt, sub/d.txt, a folder "logs", a link to a.txt, and the two
// files above.
TEST_P(CommandLineFilesTest, AddsWhatCanBeFoundAndNamesWhatCannot) {
    const CommandLineCase& c = GetParam();
    work.write(QStringLiteral("a.txt"), "a\n");
    work.write(QStringLiteral("b c.txt"), "b\n");
    work.write(QStringLiteral("sub/d.txt"), "d\n");
    work.makeFolder(QStringLiteral("logs"));
    ASSERT_TRUE(QFile::link(full(QStringLiteral("a.txt")), full(QStringLiteral("link.txt"))));
    work.write(kTwin, "twin\n");
    ::close(::open((QFile::encodeName(work.path()) + "/n\xE9.txt").constData(), O_WRONLY | O_CREAT, 0600));
    Form1& window = start();
    ASSERT_TRUE(dialogs.calls().empty());

    QStringList arguments;
    for (const QString& argument : c.arguments)
        arguments << QString(argument).replace(u'@', work.path());
    window.addCommandLineFiles(arguments, work.path());

    QStringList expectedRows;
    for (const QString& row : c.rows)
        expectedRows << full(row);
    QStringList rows;
    for (int index = 1; index <= window.fileRows().count(); ++index)
        rows << window.fileRows().path(index);
    EXPECT_EQ(rows, expectedRows);

    QStringList expectedMessages;
    for (qsizetype at = 0; at + 1 < c.refused.size(); at += 2)
        expectedMessages << NativeText::shown(full(c.refused[at])) + QStringLiteral("\r\rwas not added because ") +
                                c.refused[at + 1];
    QStringList messages;
    for (const Dialogs::Message& message : dialogs.messages()) {
        messages << message.text;
        EXPECT_EQ(message.title, window.applicationTitle());
        EXPECT_EQ(message.buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(message.icon, Dialogs::Icon::None);
    }
    EXPECT_EQ(messages, expectedMessages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineFilesTest,
    ::testing::Values(
        CommandLineCase{"NothingGiven", {}, {}, {}},
        CommandLineCase{"FullPathsInTheOrderGiven", {"@/b c.txt", "@/a.txt"}, {"b c.txt", "a.txt"}, {}},
        CommandLineCase{"RelativeToTheWorkingFolder", {"a.txt", "sub/d.txt"}, {"a.txt", "sub/d.txt"}, {}},
        CommandLineCase{"DotsAndDoubledSeparatorsGo", {"./sub/../a.txt", "@//sub///d.txt"}, {"a.txt", "sub/d.txt"}, {}},
        // As in the open dialog, the same file may stand in several rows.
        CommandLineCase{"TheSameFileTwice", {"a.txt", "@/a.txt"}, {"a.txt", "a.txt"}, {}},
        CommandLineCase{"ALinkIsTakenByItsOwnName", {"link.txt"}, {"link.txt"}, {}},
        CommandLineCase{"AMissingFileIsNamedAndTheRestAdded",
                        {"a.txt", "gone.txt", "b c.txt"},
                        {"a.txt", "b c.txt"},
                        {"gone.txt", "it was not found."}},
        CommandLineCase{"AMissingFolderOnTheWay", {"nowhere/a.txt"}, {}, {"nowhere/a.txt", "it was not found."}},
        CommandLineCase{"AFolderIsNoFile", {"logs", "a.txt"}, {"a.txt"}, {"logs", "it is a folder."}},
        CommandLineCase{"AnEmptyArgumentNamesNothing", {"", "a.txt"}, {"a.txt"}, {}},
        // The window cannot hold such a name as it is: refused with its byte shown, never taken for
        // its twin, which joins only as itself.
        CommandLineCase{"ANameThatIsNotUtf8IsRefusedNeverTakenForAnother",
                        {kNotUtf8, "@/" + kNotUtf8, kTwin, "a.txt"},
                        {kTwin, "a.txt"},
                        {kNotUtf8, "its name holds bytes that are not UTF-8 (shown as \\xHH).", kNotUtf8,
                         "its name holds bytes that are not UTF-8 (shown as \\xHH)."}}),
    [](const ::testing::TestParamInfo<CommandLineCase>& tested) { return std::string(tested.param.name); });

} // namespace
