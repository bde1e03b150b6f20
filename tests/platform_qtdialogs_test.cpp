/*
 * Checks the pure text helpers behind the Qt dialogs: how a pipe-separated filter string becomes a
 * Qt name filter, how carriage returns are shown, and how a multi-file open answer is packed into
 * one NUL-separated string that must fit the caller's buffer size.
 */
#include "platform/Dialogs.h"
#include "platform/Failure.h"
#include "platform/QtDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(QtDialogs, FiltersBecomeQtNameFiltersThatShowEveryFile) {
    // Only the label of each label|pattern pair is kept, with "*.*" rewritten to "*"; pairs are
    // joined by ";;", and the trailing pipe adds no empty filter.
    EXPECT_EQ(QtDialogs::qtNameFilter(QStringLiteral("All Files (*.*)|*.*|")), QStringLiteral("All Files (*)"));
    EXPECT_EQ(QtDialogs::qtNameFilter(QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|")),
              QStringLiteral("Text Files (*.txt);;All Files (*)"));
}

TEST(QtDialogs, LoneCarriageReturnsBreakLinesLikeLineFeeds) {
    // CR LF stays one break, while each lone CR is one more, so "\r\r" gives two line feeds and an
    // empty line sits between b and c.
    EXPECT_EQ(QtDialogs::displayText(QStringLiteral("a\r\nb\r\rc")), QStringLiteral("a\nb\n\nc"));
}

TEST(OpenFilesAnswer, OnePathAloneOrTheFolderThenEachNameSeparatedByNul) {
    EXPECT_EQ(Dialogs::formatOpenFilesAnswer({}, 30000), QString());
    EXPECT_EQ(Dialogs::formatOpenFilesAnswer({QStringLiteral("/d/a b.txt")}, 30000), QStringLiteral("/d/a b.txt"));
    // Two files of one folder give the folder first, then each bare name, NUL-separated; an empty
    // list gives an empty string, and one file gives its full path.
    EXPECT_EQ(Dialogs::formatOpenFilesAnswer({QStringLiteral("/d/a"), QStringLiteral("/d/b")}, 30000),
              QStringLiteral("/d") + QChar(0) + u'a' + QChar(0) + u'b');
}

TEST(OpenFilesAnswer, FilesOfSeveralFoldersGiveTheFolderTheyShareAndThePathsBelowIt) {
    const QChar nul(0);
    EXPECT_EQ(Dialogs::formatOpenFilesAnswer({QStringLiteral("/d/x/a"), QStringLiteral("/d/b")}, 30000),
              QStringLiteral("/d") + nul + "x/a" + nul + "b");
    EXPECT_EQ(Dialogs::formatOpenFilesAnswer({QStringLiteral("/d/a"), QStringLiteral("/e/f/a")}, 30000),
              QStringLiteral("/") + nul + "d/a" + nul + "e/f/a");
    // A folder whose name begins like another's is not the other's parent.
    EXPECT_EQ(Dialogs::formatOpenFilesAnswer({QStringLiteral("/d/ab/x"), QStringLiteral("/d/a/y")}, 30000),
              QStringLiteral("/d") + nul + "ab/x" + nul + "a/y");
}

TEST(OpenFilesAnswer, NamesThatDoNotFitTheBufferFailWith20476) {
    // "/d" NUL "a" NUL "b" is 6 characters; the buffer also needs the two closing NULs.
    const QStringList two = {QStringLiteral("/d/a"), QStringLiteral("/d/b")};
    // 8 holds the 6 characters plus the two closing NULs exactly, while 7 is one short and must
    // throw.
    EXPECT_NO_THROW(Dialogs::formatOpenFilesAnswer(two, 8));
    try {
        Dialogs::formatOpenFilesAnswer(two, 7);
        ADD_FAILURE() << "fitted";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), Failure::BufferTooSmall);
    }
}

} // namespace
