#include "errors/HandlerGuard.h"
#include "platform/system/Events.h"
#include "support/Form1Fixture.h"

namespace {

using Closing = Form1Fixture;

// A command paused in its event processing must not resume once the window has been closed.
TEST_F(Closing, ACommandPausedInItsEventsStopsThere) {
    Form1& window = start();
    std::vector<int> ran;
    guardHandler(dialogs, QStringLiteral("PushButton3_Click"), [&] {
        ran.push_back(1);
        window.close(); // as if the user closed the window during the pause
        Events::process();
        ran.push_back(2);
    });
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_TRUE(Events::ending());
    EXPECT_TRUE(dialogs.calls().empty()); // nothing asked, nothing reported
}

TEST_F(Closing, EventsRunNormallyWhileTheWindowIsOpen) {
    start();
    bool delivered = false;
    QMetaObject::invokeMethod(
        &form(), [&] { delivered = true; }, Qt::QueuedConnection);
    Events::process();
    EXPECT_TRUE(delivered);
    EXPECT_FALSE(Events::ending());
}

} // namespace
