/*
 * Exercises how Form1's file list takes dropped paths: plain files, the folders they lead to,
 * failures that the faulty file system injects, and which drag data and drag actions the list
 * accepts. Each test first writes its files under the work folder and sets its faults. It then
 * calls Form1Fixture::start() and clears the recorded dialogs, so that start-up calls do not
 * count. The drop goes either straight into ListView1_OLEDragDrop or through Qt drag events sent
 * to a list's viewport. Rows are read back with the work folder's prefix cut off, and the shown
 * messages are compared word for word with the expected reports.
 */
#include "errors/ApplicationError.h"
#include "errors/Locations.h"
#include "filelist/FileListModel.h"
#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MousePointer.h"
#include "support/FaultyFilesFixture.h"
#include "support/Form1Fixture.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QHash>
#include <QMimeData>
#include <QUrl>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns each path into a local file URL inside fresh mime data, which is the form a file manager's
// drag carries. The caller owns the returned data and must keep it alive through the drop.
std::unique_ptr<QMimeData> filesData(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Adds a drop helper and a work-relative view of the list to the fixture that injects file system
// faults.
class FileDropTest : public FaultyFilesFixture {
protected:
    // Calls the drop handler directly, with no drag-enter first, so the acceptance rules in
    // DragOverCases play no part here. The local unique_ptr keeps the data alive until the handler
    // returns.
    void drop(const QStringList& paths) {
        const auto data = filesData(paths);
        form().ListView1_OLEDragDrop(data.get());
    }
    // Rows with the work folder's path taken off.
    QStringList rows() {
        QStringList texts;
        // List rows are 1-based, so the index runs from 1 through count().
        for (int index = 1; index <= form().ListView1->count(); ++index) {
            QString text = form().fileRows().path(index);
            // Only a prefix followed by a slash is cut. A path outside the work folder therefore
            // stays whole. With work "/w", "/w/one/a.txt" becomes "one/a.txt", while "/wx/a.txt"
            // is kept as it is.
            if (text.startsWith(work.path() + u'/')) text = text.mid(work.path().size() + 1);
            texts << text;
        }
        return texts;
    }
};

// A folder with names of every kind: the rules a folder's files pass.
void writeMixedFolder(const TempFolder& work, const QString& folder) {
    // Covers a leading tilde, a tilde inside a name, two dot names, a name with no extension and
    // two extensions. As kOne shows, "~x.txt" and ".plain" are the only ones left out.
    for (const char* name : {"b.txt", "a.doc", "~x.txt", "in~side.log", ".plain", ".readonly", "noext"})
        work.write(folder + u'/' + QString::fromUtf8(name), "x");
    // The permission is changed after the write because a read-only file could not be written.
    // Read-only is what separates ".readonly", which joins, from ".plain", which stays out.
    QFile::setPermissions(work.file(folder + QStringLiteral("/.readonly")), QFile::ReadOwner);
    work.write(folder + QStringLiteral("/sub/c.txt"), "x");
}

// Dropped files bypass the rules that a folder's files pass: a tilde name and a dot name both
// join. "z.doc" is added a second time, after its row appended before the drop. No dialog appears
// and the pointer ends at the default.
TEST_F(FileDropTest, DroppedFilesAreAddedAsDroppedInDropOrder) {
    const QStringList dropped{work.write("~lock.txt", "x"), work.write(".hidden", "x"), work.write("z.doc", "x")};
    Form1Fixture::start();
    form().fileRows().append(dropped[2]);
    // Clearing after the append leaves only the drop's own dialog calls to check.
    dialogs.clear();
    drop(dropped);
    EXPECT_EQ(rows(), (QStringList{"z.doc", "~lock.txt", ".hidden", "z.doc"}));
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(form().pointer().code(), PointerCode::Default);
}

// One parameterised drop: work-relative paths to drop and the work-relative rows expected, in
// order.
struct DropCase {
    const char* name;
    QStringList dropped; // inside the work folder
    QStringList expected;
};

// Lets gtest print a failing case by its name instead of dumping both lists.
void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

class DropCases : public FileDropTest, public ::testing::WithParamInterface<DropCase> {};

// All cases share one tree: the mixed folder "one", a two-level "two", a loose file and a link to
// "two".
TEST_P(DropCases, FoldersAreWalkedFilesTakenAsTheyCome) {
    const DropCase& c = GetParam();
    writeMixedFolder(work, QStringLiteral("one"));
    work.write("two/t.txt", "x");
    work.write("two/deeper/u.md", "x");
    work.write("loose.txt", "x");
    // The rows reached through the link keep the link's name in their path, as the LinkToAFolder
    // case expects.
    QFile::link(work.file(QStringLiteral("two")), work.file(QStringLiteral("link-to-two")));
    Form1Fixture::start();
    QStringList dropped;
    for (const QString& path : c.dropped)
        dropped << work.file(path);
    dialogs.clear();
    drop(dropped);
    EXPECT_EQ(rows(), c.expected);
    EXPECT_TRUE(dialogs.calls().empty());
}

// The rows that dropping "one" adds: its own files in sorted order, then the file of its sub
// folder. "~x.txt" and ".plain" are missing from it.
const QStringList kOne{"one/.readonly", "one/a.doc", "one/b.txt", "one/in~side.log", "one/noext", "one/sub/c.txt"};

// Takes the first list by value, so appending to it leaves the caller's list untouched.
QStringList joined(QStringList first, const QStringList& second) {
    first += second;
    return first;
}

// A trailing separator changes nothing, drop order is kept between folders and files, the same
// folder dropped twice is walked twice, and a link to a folder is walked under the link's own
// path.
INSTANTIATE_TEST_SUITE_P(
    Drops, DropCases,
    ::testing::Values(
        DropCase{"OneFolder", {"one"}, kOne}, DropCase{"FolderWithSeparator", {"one/"}, kOne},
        DropCase{"TwoFolders", {"two", "one"}, joined({"two/t.txt", "two/deeper/u.md"}, kOne)},
        DropCase{"FolderThenFile", {"two", "loose.txt"}, {"two/t.txt", "two/deeper/u.md", "loose.txt"}},
        DropCase{"FileThenFolder", {"loose.txt", "two"}, {"loose.txt", "two/t.txt", "two/deeper/u.md"}},
        DropCase{"SameFolderTwice", {"two", "two"}, {"two/t.txt", "two/deeper/u.md", "two/t.txt", "two/deeper/u.md"}},
        DropCase{"LinkToAFolder", {"link-to-two"}, {"link-to-two/t.txt", "link-to-two/deeper/u.md"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// What a dropped folder's files are, and whether each joins the list: the rule decides by what
// the file is (a link by what it leads to, its hidden mark by its own name) and by its attributes,
// which the system may report otherwise than the listing found them.
enum class Made { File, ReadOnly, Pipe, LinkTo, MarkedAs };

// One entry in the dropped folder "kinds", how it is made, and the row it is expected to add.
struct KindCase {
    const char* name; // in the dropped folder "kinds"
    Made made;
    const char* target; // of a link, inside the work folder
    int marked;         // the attribute value reported for a MarkedAs file
    const char* row;    // what it adds below "kinds/", or nothing
};

// A null row means the entry must stay out. A dot name joins when it is read-only or a link, a
// link is judged by its target, and a folder link is walked.
const KindCase kKinds[] = {
    {"plain.txt", Made::File, nullptr, 0, "plain.txt"},
    {".plain", Made::File, nullptr, 0, nullptr}, // hidden and archive only
    {".readonly", Made::ReadOnly, nullptr, 0, ".readonly"},
    {"~temp.txt", Made::File, nullptr, 0, nullptr},
    {"pipe", Made::Pipe, nullptr, 0, nullptr},
    {"file-link", Made::LinkTo, "target.txt", 0, "file-link"},
    {".dot-link", Made::LinkTo, "target.txt", 0, ".dot-link"}, // a link is more than hidden and archive
    {"link-to-dot", Made::LinkTo, ".outside", 0, "link-to-dot"},
    {"broken-link", Made::LinkTo, "nowhere", 0, nullptr},
    {"folder-link", Made::LinkTo, "elsewhere", 0, "folder-link/e.txt"}, // walked
    {"marked.txt", Made::MarkedAs, nullptr, FileAttribute::Hidden | FileAttribute::Archive, nullptr},
    {".unmarked", Made::MarkedAs, nullptr, FileAttribute::Archive, ".unmarked"},
};

// Builds every entry of kKinds inside "kinds", drops only that folder, and compares the set of
// rows added with the set that kKinds expects.
TEST_F(FileDropTest, ADroppedFolderTakesEachFileByWhatItIs) {
    work.write("target.txt", "x");
    work.write(".outside", "x");
    work.write("elsewhere/e.txt", "x");
    work.makeFolder(QStringLiteral("kinds"));
    QStringList expected;
    for (const KindCase& kind : kKinds) {
        const QString name = QString::fromUtf8(kind.name);
        const QString path = work.file(QStringLiteral("kinds/") + name);
        switch (kind.made) {
        case Made::File:
        case Made::ReadOnly:
        case Made::MarkedAs:
            work.write(QStringLiteral("kinds/") + name, "x");
            break;
        case Made::Pipe:
            // mkfifo makes a named pipe, which is neither a plain file nor a folder and must not
            // join the list.
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Made::LinkTo:
            ASSERT_TRUE(QFile::link(work.file(QString::fromUtf8(kind.target)), path));
            break;
        }
        // The permission is changed only after the file is written, since a read-only file could
        // not be written.
        if (kind.made == Made::ReadOnly) QFile::setPermissions(path, QFile::ReadOwner);
        // The fault table replaces the attribute value that the rule sees for this one path, keyed
        // the way the faulty file system looks paths up.
        if (kind.made == Made::MarkedAs) faults->attributeValues[FaultyFileSystem::key(path)] = kind.marked;
        if (kind.row) expected << QStringLiteral("kinds/") + QString::fromUtf8(kind.row);
    }
    Form1Fixture::start();
    dialogs.clear();
    drop({work.file(QStringLiteral("kinds"))});
    QStringList added = rows();
    // Both lists are sorted so that only membership is compared, not the order of the walk.
    added.sort();
    expected.sort();
    EXPECT_EQ(added, expected);
    EXPECT_TRUE(dialogs.calls().empty());
}

// A folder's files join the list together, but those found before a file that fails are there
// when its report shows, and stay; the rest of that folder is passed over, other folders still come.
TEST_F(FileDropTest, FilesFoundBeforeAFailingFileShowBehindItsReport) {
    work.write("tree/a.txt", "x");
    work.write("tree/b.txt", "x");
    work.write("tree/c.txt", "x");
    work.write("tree/sub/d.txt", "x");
    // Only b.txt's attribute query fails, so a.txt has already been found and c.txt comes after
    // the failure.
    faults->attributeFailures[FaultyFileSystem::key(work.file(QStringLiteral("tree/b.txt")))] =
        Failure::PermissionDenied;
    Form1Fixture::start();
    dialogs.clear();
    QStringList rowsWhileReported;
    // Records the rows at the moment the report is on screen, not after the drop returns.
    dialogs.whileMessageShows([&](const Dialogs::Message&) { rowsWhileReported = rows(); });
    drop({work.file(QStringLiteral("tree"))});
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages().front().text.startsWith(QStringLiteral("Permission denied: ") +
                                                           work.file(QStringLiteral("tree/b.txt"))));
    EXPECT_EQ(rowsWhileReported, QStringList{"tree/a.txt"});
    EXPECT_EQ(rows(), (QStringList{"tree/a.txt", "tree/sub/d.txt"}));
}

// A sub folder that refuses its listing gives no report and no rows, while its sibling "open" is
// still walked.
TEST_F(FileDropTest, RefusedSubFolderOfADroppedFolderAddsNothingFromIt) {
    work.write("top/a.txt", "x");
    work.write("top/closed/b.txt", "x");
    work.write("top/open/c.txt", "x");
    faults->subFolderFailures[work.file(QStringLiteral("top/closed"))] = Failure::PermissionDenied;
    Form1Fixture::start();
    dialogs.clear();
    drop({work.file(QStringLiteral("top"))});
    EXPECT_EQ(rows(), (QStringList{"top/a.txt", "top/open/c.txt"}));
    EXPECT_TRUE(dialogs.calls().empty());
}

// A dropped path that fails is reported once, naming it, and every other path is still added in
// drop order.
struct FailingDropCase {
    const char* name;
    QStringList dropped;                   // inside the work folder; "gone..." are never made
    QHash<QString, int> attributeFailures; // path -> failure of its attribute query
    QHash<QString, int> listingFailures;   // folder -> failure of its file listing
    QStringList expected;
    QStringList reported; // "description: path" with the path inside the work folder
};

void PrintTo(const FailingDropCase& c, std::ostream* out) {
    *out << c.name;
}

class FailingDrops : public FileDropTest, public ::testing::WithParamInterface<FailingDropCase> {};

// Turns the case's work-relative fault keys into full paths, drops, and expects one report per
// failing path with the pointer back at the default.
TEST_P(FailingDrops, EachPathOnItsOwn) {
    const FailingDropCase& c = GetParam();
    work.write("first.txt", "x");
    work.write("last.txt", "x");
    work.write("tree/a.txt", "x");
    work.write("tree/locked/b.txt", "x");
    work.write("tree/open/c.txt", "x");
    // The case's keys are relative paths, resolved through work.file and then keyed as the faulty
    // file system expects.
    for (auto failure = c.attributeFailures.cbegin(); failure != c.attributeFailures.cend(); ++failure)
        faults->attributeFailures[FaultyFileSystem::key(work.file(failure.key()))] = failure.value();
    for (auto failure = c.listingFailures.cbegin(); failure != c.listingFailures.cend(); ++failure)
        faults->listingFailures[FaultyFileSystem::key(work.file(failure.key()))] = failure.value();
    Form1Fixture::start();
    QStringList dropped;
    for (const QString& path : c.dropped)
        dropped << work.file(path);
    dialogs.clear();
    drop(dropped);
    EXPECT_EQ(rows(), c.expected);
    QStringList expectedReports;
    for (const QString& report : c.reported) {
        const qsizetype cut = report.indexOf(QStringLiteral(": "));
        expectedReports << applicationErrorText(report.left(cut + 2) + work.file(report.mid(cut + 2)),
                                                Locations::untrapped(QStringLiteral("ListView1_OLEDragDrop")), 0);
    }
    QStringList shown;
    for (const Dialogs::Message& message : dialogs.messages())
        shown << message.text;
    EXPECT_EQ(shown, expectedReports);
    EXPECT_EQ(form().pointer().code(), PointerCode::Default);
}

// A missing file, a missing folder, failing attribute queries on the first and last paths, and a
// folder in a dropped tree that cannot be listed. In each case only the failing path is reported
// and dropped, and every other path is added in order.
INSTANTIATE_TEST_SUITE_P(Drops, FailingDrops,
                         ::testing::Values(FailingDropCase{"VanishedFileInTheMiddle",
                                                           {"first.txt", "gone.txt", "last.txt"},
                                                           {},
                                                           {},
                                                           {"first.txt", "last.txt"},
                                                           {"File not found: gone.txt"}},
                                           FailingDropCase{"VanishedFolderOnTheWay",
                                                           {"first.txt", "gone/x.txt", "last.txt"},
                                                           {},
                                                           {},
                                                           {"first.txt", "last.txt"},
                                                           {"Path not found: gone/x.txt"}},
                                           FailingDropCase{
                                               "RefusedQueryFirstAndLast",
                                               {"first.txt", "tree/a.txt", "last.txt"},
                                               {{"first.txt", Failure::PermissionDenied},
                                                {"last.txt", Failure::PathFileAccessError}},
                                               {},
                                               {"tree/a.txt"},
                                               {"Permission denied: first.txt", "Path/File access error: last.txt"}},
                                           FailingDropCase{"FolderOfADroppedTreeThatCannotBeListed",
                                                           {"first.txt", "tree", "last.txt"},
                                                           {},
                                                           {{"tree/locked", Failure::PermissionDenied}},
                                                           {"first.txt", "tree/a.txt", "tree/open/c.txt", "last.txt"},
                                                           {"Permission denied: tree/locked"}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// ---- What may be dropped ----

struct OfferCase {
    const char* name;
    // Fills the drag data under test. The given file exists in the work folder, for the cases that
    // name it.
    std::function<void(QMimeData&, const QString& file)> fill;
    bool accepted;
};

void PrintTo(const OfferCase& c, std::ostream* out) {
    *out << c.name;
}

class DragOverCases : public FileDropTest, public ::testing::WithParamInterface<OfferCase> {};

// Checks each offer twice: through the drag-over handler's effect, and through real drag-enter and
// drop events, which must add a.txt only when the offer is accepted.
TEST_P(DragOverCases, OnlyLocalFilesMayBeDropped) {
    const OfferCase& c = GetParam();
    const QString file = work.write("a.txt", "x");
    Form1Fixture::start();
    QMimeData data;
    c.fill(data, file);

    // The effect is passed in and out: it is left at CopyAction for an accepted offer and set to 0
    // otherwise.
    int effect = Qt::CopyAction;
    form().ListView1_OLEDragOver(&data, effect);
    EXPECT_EQ(effect, c.accepted ? static_cast<int>(Qt::CopyAction) : 0);

    // The same through the list's own drag events, as the file manager sends them.
    QWidget* viewport = form().ListView1->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_EQ(enter.isAccepted(), c.accepted);
    // The drop is sent even after a refused drag-enter, and it must then add nothing.
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &dropped);
    EXPECT_EQ(rows(), c.accepted ? QStringList{"a.txt"} : QStringList{});
    EXPECT_TRUE(dialogs.messages().empty());
}

// Only a local file URL is accepted. A path as plain text, a web URL, HTML and empty data are all
// refused.
INSTANTIATE_TEST_SUITE_P(
    Offers, DragOverCases,
    ::testing::Values(
        OfferCase{"LocalFile", [](QMimeData& d, const QString& f) { d.setUrls({QUrl::fromLocalFile(f)}); }, true},
        OfferCase{"PlainText", [](QMimeData& d, const QString& f) { d.setText(f); }, false},
        OfferCase{"WebAddress", [](QMimeData& d, const QString&) { d.setUrls({QUrl("https://example.org/a.txt")}); },
                  false},
        OfferCase{"Html", [](QMimeData& d, const QString&) { d.setHtml("<b>a.txt</b>"); }, false},
        OfferCase{"Nothing", [](QMimeData&, const QString&) {}, false}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Only the file list takes drops; over the results list a file shows the no-drop pointer.
TEST_F(FileDropTest, ResultsListRefusesDroppedFiles) {
    const QString file = work.write("a.txt", "x");
    Form1Fixture::start();
    const auto data = filesData({file});
    QWidget* viewport = form().ListView2->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // A drag-move over the results list is refused as well, and neither list gains a row.
    QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    EXPECT_FALSE(move.isAccepted());
    EXPECT_EQ(form().ListView1->count(), 0);
    EXPECT_EQ(form().ListView2->count(), 0);
}

// The list only reads what is dropped: it never answers "move", which would let the drag source
// delete the files it dragged.
TEST_F(FileDropTest, DropsAreTakenAsCopiesNeverAsMoves) {
    const QString file = work.write("a.txt", "x");
    Form1Fixture::start();
    const auto data = filesData({file});
    QWidget* viewport = form().ListView1->viewport();
    struct Offer {
        Qt::DropActions possible;
        bool taken;
        Qt::DropAction answer;
    };
    // Shift is held throughout, which in Qt's drag conventions asks for a move. Copy with move
    // answers copy, move with link answers link, and move alone is refused.
    for (const Offer& offer : {Offer{Qt::CopyAction | Qt::MoveAction, true, Qt::CopyAction},
                               Offer{Qt::MoveAction | Qt::LinkAction, true, Qt::LinkAction},
                               Offer{Qt::MoveAction, false, Qt::IgnoreAction}}) {
        QDragEnterEvent enter(QPoint(5, 5), offer.possible, data.get(), Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        EXPECT_EQ(enter.isAccepted(), offer.taken);
        QDropEvent dropped(QPointF(5, 5), offer.possible, data.get(), Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(viewport, &dropped);
        EXPECT_EQ(dropped.isAccepted(), offer.taken);
        if (offer.taken) {
            EXPECT_EQ(dropped.dropAction(), offer.answer);
        }
    }
    // Each of the two accepted offers adds a.txt once, so the refused offer adds nothing.
    EXPECT_EQ(form().ListView1->count(), 2); // the two offers that were taken
}

} // namespace

namespace {

// The file manager sends a name that is not UTF-8 percent-encoded byte for byte. Such a file, dropped
// or met in a dropped folder, is reported with its bytes shown as \xHH; the file whose name has
// U+FFFD in their place is never taken for it, and joins only when dropped itself.
TEST_F(FileDropTest, NamesThatAreNotUtf8AreReportedNeverTakenForAnother) {
    work.write("first.txt", "x");
    work.write(QString::fromUtf8("n\uFFFD.txt"), "x");
    work.write("tree/ok.txt", "x");
    const QByteArray folder = QFile::encodeName(work.path());
    // These names hold a byte that is not UTF-8, so they are made through open() on the encoded
    // folder bytes rather than through a QString path.
    for (const char* name : {"/n\xE9.txt", "/tree/n\xE9.txt"})
        ::close(::open((folder + name).constData(), O_WRONLY | O_CREAT, 0600));
    Form1Fixture::start();
    dialogs.clear();

    QByteArray uriList;
    // The uri-list is built by hand so that each name's raw bytes are percent-encoded as they are,
    // with "/" kept. The second name is the twin's name written in UTF-8 bytes.
    for (const char* name : {"/n\xE9.txt", "/n\xEF\xBF\xBD.txt", "/first.txt", "/tree"})
        uriList += "file://" + (folder + name).toPercentEncoding("/") + "\r\n";
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    form().ListView1_OLEDragDrop(&data);

    // The bad name dropped first adds no row and is not replaced by its twin, while the twin
    // dropped itself joins. The bad file inside "tree" is reported and left out, and tree/ok.txt
    // joins.
    EXPECT_EQ(rows(), (QStringList{QString::fromUtf8("n\uFFFD.txt"), "first.txt", "tree/ok.txt"}));
    QStringList shown;
    for (const Dialogs::Message& message : dialogs.messages())
        shown << message.text;
    // Word for word as the box shows it: the handler has no trap of its own, so the line is 0.
    const QString report =
        QStringLiteral("File name is not UTF-8: %1%2\r\nin Tallivox2021/08/31.Form1.ListView1_OLEDragDrop at line 0\r\r"
                       "Please email screenshot of this message to support@quorrelin.example");
    EXPECT_EQ(shown, (QStringList{report.arg(work.path(), QStringLiteral("/n\\xE9.txt")),
                                  report.arg(work.path(), QStringLiteral("/tree/n\\xE9.txt"))}));
}

} // namespace
