#include "platform/system/Events.h"
#include "platform/system/StopSignalNotifier.h"
#include "support/ChildProgram.h"
#include "support/Form1Fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

// How a child ended, from its wait status, for a failure's message.
std::string endText(int status) {
    if (status == -1) return "not ended";
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "stopped";
}

struct StopCase {
    const char* name;
    int signal;
    bool whileWriting; // sent once the hidden file has rows in it, else as soon as it exists
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class StoppedCount : public ::testing::TestWithParam<StopCase> {
protected:
    // The hidden file beside out.txt, once it exists (and has bytes, when asked), within a minute.
    QString hiddenFile(const ChildProgram&, bool withBytes) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            for (const QFileInfo& entry : QDir(work.path()).entryInfoList(QDir::Files | QDir::Hidden))
                if (entry.fileName().startsWith(QStringLiteral("out.txt.")) && (!withBytes || entry.size() > 0))
                    return entry.fileName();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return {};
    }

    TempFolder work;
    TempFolder streams;
};

// Stopped by Ctrl+C, kill or a closed terminal, the count leaves no hidden file and the old output
// as it was, and ends as shells expect of a program a signal stopped.
TEST_P(StoppedCount, LeavesNoHiddenFileAndTheOldOutput) {
    const StopCase& c = GetParam();
    // Enough to count for seconds: every part of it is a row, written file by file.
    QByteArray lines;
    for (int i = 0; i < 200000; ++i)
        lines += QByteArray(99, char('a' + i % 26)) + '\n';
    work.write(QStringLiteral("big.txt"), lines);
    work.write(QStringLiteral("out.txt"), "old rows\r\n");
    std::vector<QByteArray> arguments{"--count", "--output", "out.txt"};
    for (int i = 0; i < 200; ++i)
        arguments.push_back("big.txt");

    ChildProgram program(QUORRELIN_PROGRAM, arguments, QFile::encodeName(work.path()),
                         streams.file(QStringLiteral("out")), streams.file(QStringLiteral("err")),
                         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"});
    const QString hidden = hiddenFile(program, c.whileWriting);
    ASSERT_FALSE(hidden.isEmpty());
    ASSERT_TRUE(program.send(c.signal)) << "the count ended before it was sent the signal: "
                                        << endText(program.wait(0));
    const int status = program.wait(60000);

    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              (QStringList{"big.txt", "out.txt"}));
    EXPECT_EQ(work.read(QStringLiteral("out.txt")), "old rows\r\n");
    EXPECT_EQ(streams.read(QStringLiteral("err")), "");
}

const StopCase kStopCases[] = {
    {"CtrlCAtTheStart", SIGINT, false},  {"CtrlCWhileWriting", SIGINT, true}, {"KillAtTheStart", SIGTERM, false},
    {"KillWhileWriting", SIGTERM, true}, {"HangUpAtTheStart", SIGHUP, false}, {"HangUpWhileWriting", SIGHUP, true},
};
INSTANTIATE_TEST_SUITE_P(CommandLine, StoppedCount, ::testing::ValuesIn(kStopCases),
                         [](const auto& named) { return std::string(named.param.name); });

struct WindowStopCase {
    const char* name;
    int signal;
    bool messageOpen; // a message of the start waits for its answer, before the event loop runs
};

void PrintTo(const WindowStopCase& c, std::ostream* out) {
    *out << c.name;
}

class StoppedWindow : public ::testing::TestWithParam<WindowStopCase> {};

// The window itself, stopped: it closes, a message waiting for its answer too, and ends with
// 128 + the signal.
TEST_P(StoppedWindow, ClosesAndEndsWithTheSignalsStatus) {
    const WindowStopCase& c = GetParam();
    TempFolder work;
    TempFolder streams;
    std::vector<QByteArray> arguments;
    if (c.messageOpen) arguments.push_back("n\xE9.txt"); // refused with a message
    ChildProgram program(QUORRELIN_PROGRAM, arguments, QFile::encodeName(work.path()),
                         streams.file(QStringLiteral("out")), streams.file(QStringLiteral("err")),
                         {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + QFile::encodeName(work.path())});
    ASSERT_TRUE(program.waitUntilCatching(c.signal, 60000));
    // The message is up (or the event loop running) a moment after the handler is set.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(program.send(c.signal)) << "the window ended before it was sent the signal: "
                                        << endText(program.wait(0));
    const int status = program.wait(60000);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
}

const WindowStopCase kWindowCases[] = {
    {"CtrlC", SIGINT, false},
    {"Kill", SIGTERM, false},
    {"HangUp", SIGHUP, false},
    {"CtrlCWithAMessageOpen", SIGINT, true},
    {"KillWithAMessageOpen", SIGTERM, true},
    {"HangUpWithAMessageOpen", SIGHUP, true},
};
INSTANTIATE_TEST_SUITE_P(Window, StoppedWindow, ::testing::ValuesIn(kWindowCases),
                         [](const auto& named) { return std::string(named.param.name); });

using StoppedSave = Form1Fixture;

// A save under way when the window is told to stop is abandoned as a close abandons it: its hidden
// file goes, the old file stays, and nothing calls it done.
TEST_F(StoppedSave, IsAbandonedAsByAClose) {
    QByteArray lines;
    for (int i = 0; i < 100000; ++i)
        lines += "a line of the results\n";
    const QString target = work.write(QStringLiteral("saved.txt"), "old rows\r\n");
    Form1& window = start();
    countBytes(lines);
    StopSignalNotifier stops;
    window.closeOnStop(stops);
    dialogs.answerSaveFile(target);
    dialogs.answerMessage(Dialogs::Answer::Yes); // overwrite
    ::raise(SIGTERM);                            // told at the save's first pause for events
    window.PushButton4_Click();

    EXPECT_EQ(stops.received(), SIGTERM);
    EXPECT_TRUE(Events::ending());
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"in.txt", "saved.txt"}));
    EXPECT_EQ(work.read(QStringLiteral("saved.txt")), "old rows\r\n");
    for (const Dialogs::Message& message : dialogs.messages())
        EXPECT_NE(message.text, QStringLiteral("Done."));
}

} // namespace
