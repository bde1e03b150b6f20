#include "errors/ApplicationError.h"
#include "errors/FailureTrap.h"
#include "errors/HandlerGuard.h"
#include "errors/Locations.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

QString reportFor(const QString& description, const QString& location, int line) {
    // Forwards its arguments unchanged, so the first test compares applicationErrorText's own
    // output byte for byte.
    return applicationErrorText(description, location, line);
}

// A routine without a trap of its own: its failure belongs to the step that called it.
void readSomething() {
    // Nothing here catches this. The exception unwinds into whichever trap step called the
    // function, and the report names that step's number (106 in the two-failures test).
    throw Failure(Failure::FileNotFound);
}

TEST(ApplicationError, ReportTextIsExactToTheByte) {
    // The layout is the description, CR LF, "in <location> at line <n>", two bare CRs, and then a
    // closing request line; the counts below pin down each separator.
    const QString text = reportFor(QStringLiteral("File not found"), Locations::PushButton2, 130);
    EXPECT_EQ(text, QStringLiteral("File not found\r\nin Tallivox2021/08/31.Form1.PushButton2_Click at line 130\r\r"
                                   "Please email screenshot of this message to support@quorrelin.example"));
    // Only one CR LF pair is allowed. A switch to platform newlines anywhere else would raise this
    // count or the bare-CR count.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 1);
    EXPECT_EQ(text.count(u'\r'), 3); // one in the CR LF, two single CRs
    EXPECT_EQ(text.count(u'\n'), 1);
}

TEST(ApplicationError, BoxIsAWarningTitledApplicationErrorWithOkAlone) {
    ScriptedDialogs dialogs;
    // This uses a different location constant from the first test, so the prefix check shows that
    // the location is placed into the text as it is given.
    ShowApplicationError(dialogs, QStringLiteral("Overflow"), Locations::GetSubDirectories2016, 150);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const Dialogs::Message shown = dialogs.messages().front();
    EXPECT_EQ(shown.title, QStringLiteral("Application Error"));
    EXPECT_EQ(shown.icon, Dialogs::Icon::Exclamation);
    // Exactly one OK button; the box offers no cancel or retry choice.
    EXPECT_EQ(shown.buttons, Dialogs::Buttons::Ok);
    EXPECT_TRUE(shown.text.startsWith(
        QStringLiteral("Overflow\r\nin Morvessa2021/08/31.AddFolder.GetSubDirectories2016 at line 150\r\r")));
}

TEST(Trap, TwoFailuresGiveTwoReportsAndTheProcedureFinishes) {
    ScriptedDialogs dialogs;
    // The trap does not stop after a caught failure. Every later step still runs, and each failure
    // adds its own message in call order.
    FailureTrap trap(dialogs, Locations::PushButton2);
    std::vector<int> ran;
    trap.step(100, [&] { ran.push_back(100); });
    trap.step(102, [&] { throw Failure(Failure::PermissionDenied); });
    trap.step(104, [&] { ran.push_back(104); });
    trap.step(106, [&] { readSomething(); });
    trap.step(108, [&] { ran.push_back(108); });
    // Steps 102 and 106 throw before they could push, so only 100, 104 and 108 are recorded.
    EXPECT_EQ(ran, (std::vector<int>{100, 104, 108}));
    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Permission denied\r\n")));
    // The number passed to step is what the report calls the line.
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("PushButton2_Click at line 102\r")));
    EXPECT_TRUE(messages[1].text.startsWith(QStringLiteral("File not found\r\n")));
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("PushButton2_Click at line 106\r")));
}

TEST(Trap, AFailingConditionSkipsItsBranchAndAFailingValueSkipsItsLoop) {
    ScriptedDialogs dialogs;
    FailureTrap trap(dialogs, Locations::PushButton4);
    bool branchRan = false;
    // when() gives false for a condition that throws, so the branch body never runs.
    if (trap.when(120, []() -> bool { throw Failure(Failure::Overflow); })) branchRan = true;
    // value() gives an empty optional for a throwing computation, so a loop whose bound comes from
    // it can be skipped.
    const auto count = trap.value(132, []() -> int { throw Failure(Failure::Overflow); });
    EXPECT_FALSE(branchRan);
    EXPECT_FALSE(count.has_value());
    EXPECT_EQ(dialogs.messages().size(), 2u);
    // A computation that succeeds comes back in the optional, and it compares equal to 7. The two
    // failures before it did not end the trap.
    EXPECT_EQ(trap.value(134, [] { return 7; }), 7);
}

TEST(Trap, OtherExceptionsAreReportedToo) {
    ScriptedDialogs dialogs;
    FailureTrap trap(dialogs, Locations::PushButton5);
    // A standard exception that is not a Failure still gets a description: bad_alloc reads "Out of
    // memory".
    trap.step(100, [] { throw std::bad_alloc(); });
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(QStringLiteral("Out of memory\r\n")));
}

TEST(Trap, AnInterceptorCanEndTheProcedureInsteadOfTheReport) {
    ScriptedDialogs dialogs;
    FailureTrap trap(dialogs, Locations::PushButton1);
    // The interceptor sees each Failure before any report. Returning true for BufferTooSmall ends
    // the procedure, and no box is shown.
    trap.setInterceptor([](const Failure& failure) { return failure.number() == Failure::BufferTooSmall; });
    bool later = false;
    trap.step(110, [] { throw Failure(Failure::BufferTooSmall); });
    // Once the trap has ended, later steps are skipped, so this lambda never sets the flag.
    trap.step(112, [&] { later = true; });
    EXPECT_FALSE(later);
    EXPECT_TRUE(trap.ended());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(Trap, AnEndingProgramIsNotReportedButUnwinds) {
    ScriptedDialogs dialogs;
    FailureTrap trap(dialogs, Locations::PushButton3);
    // ProgramEnding is rethrown rather than reported, so it can unwind past the trap to whoever
    // ends the program.
    EXPECT_THROW(trap.step(114, [] { throw Events::ProgramEnding(); }), Events::ProgramEnding);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(HandlerGuard, ReportsAtLineZeroOfTheHandlerAndSwallowsEverything) {
    ScriptedDialogs dialogs;
    guardHandler(dialogs, QStringLiteral("ListView1_OLEDragDrop"), [] { throw Failure(Failure::PathNotFound); });
    // A thrown int, which is not an exception class at all, is still caught and reported.
    guardHandler(dialogs, QStringLiteral("Form_MouseMove"), [] { throw 42; });
    // ProgramEnding is swallowed here without a box; if it escaped, the test would fail at this
    // call.
    guardHandler(dialogs, QStringLiteral("Option1_Click"), [] { throw Events::ProgramEnding(); });
    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("Path not found\r\nin Tallivox2021/08/31.Form1.ListView1_OLEDragDrop at line 0\r\r")));
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("Form1.Form_MouseMove at line 0\r")));
}

} // namespace
