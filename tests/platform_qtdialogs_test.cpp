#include "platform/Dialogs.h"
#include "platform/Failure.h"
#include "platform/QtDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(QtDialogs, FiltersBecomeQtNameFiltersThatShowEveryFile) {
    EXPECT_EQ(QtDialogs::qtNameFilter(QStringLiteral("All Files (*.*)|*.*|")), QStringLiteral("All Files (*)"));
    EXPECT_EQ(QtDialogs::qtNameFilter(QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|")),
              QStringLiteral("Text Files (*.txt);;All Files (*)"));
}

TEST(QtDialogs, LoneCarriageReturnsBreakLinesLikeLineFeeds) {
    EXPECT_EQ(QtDialogs::displayText(QStringLiteral("a\r\nb\r\rc")), QStringLiteral("a\nb\n\nc"));
}

TEST(OpenFilesAnswer, OnePathAloneOrTheFolderThenEachNameSeparatedByNul) {
    EXPECT_EQ(Dialogs::formatOpenFilesAnswer({}, 30000), QString());
    EXPECT_EQ(Dialogs::formatOpenFilesAnswer({QStringLiteral("/d/a b.txt")}, 30000), QStringLiteral("/d/a b.txt"));
    EXPECT_EQ(Dialogs::formatOpenFilesAnswer({QStringLiteral("/d/a"), QStringLiteral("/d/b")}, 30000),
              QStringLiteral("/d") + QChar(0) + u'a' + QChar(0) + u'b');
}

TEST(OpenFilesAnswer, NamesThatDoNotFitTheBufferFailWith20476) {
    // "/d" NUL "a" NUL "b" is 6 characters; the buffer also needs the two closing NULs.
    const QStringList two = {QStringLiteral("/d/a"), QStringLiteral("/d/b")};
    EXPECT_NO_THROW(Dialogs::formatOpenFilesAnswer(two, 8));
    try {
        Dialogs::formatOpenFilesAnswer(two, 7);
        ADD_FAILURE() << "fitted";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), Failure::BufferTooSmall);
    }
}

} // namespace
