/*
 * Drives the folder scan behind PushButton3: an extension prompt, then a folder browser, then a
 * walk below the chosen folder that adds the matching files to the list. Files are written below
 * "start" in the work folder, and faults are set before Form1Fixture::start(). scan() scripts both
 * dialog answers before it clicks. The tests check the order of rows, which names are left out,
 * what settings store, which reports show, and the pointer, including while events run during the
 * walk.
 */
#include "errors/ApplicationError.h"
#include "errors/Locations.h"
#include "filelist/FileListModel.h"
#include "platform/system/Events.h"
#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MousePointer.h"
#include "platform/widgets/MouseTrackingButton.h"
#include "support/FaultyFilesFixture.h"
#include "support/Form1Fixture.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The prompt is compared word for word with what the input dialog receives.
const QString kPrompt = QStringLiteral(
    "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)");
// Default for settings reads, so that a missing key can be told apart from an empty stored value.
const QString kAbsent = QStringLiteral("<absent>");

class FolderScanTest : public FaultyFilesFixture {
protected:
    // Writes each file (and the folders on its way) below the scanned folder.
    void tree(const QStringList& relativeFiles) const {
        for (const QString& file : relativeFiles)
            work.write(QStringLiteral("start/") + file, "x");
    }
    // This start() hides Form1Fixture::start() inside the fixture, which is why the tests call the
    // base one by its full name.
    QString start() const { return work.file(QStringLiteral("start")); }
    QString under(const QString& relative) const { return start() + u'/' + relative; }
    // Both answers are queued before the click because the scripted dialogs hand them out in the
    // order they are asked.
    void scan(const QString& extension, const QString& folder) {
        dialogs.answerInput(extension);
        dialogs.answerBrowseFolder(folder);
        form().PushButton3->click();
    }
    // Rows as paths below the scanned folder.
    QStringList rows() {
        QStringList texts;
        for (int index = 1; index <= form().ListView1->count(); ++index) {
            QString text = form().fileRows().path(index);
            if (text.startsWith(start() + u'/')) text = text.mid(start().size() + 1);
            texts << text;
        }
        return texts;
    }
    QString stored(const char* key) const { return settings.read(QString::fromUtf8(key), kAbsent); }
    // Keeps only the messages titled "Application Error", so other boxes do not count as reports.
    std::vector<Dialogs::Message> reports() const {
        std::vector<Dialogs::Message> found;
        for (const Dialogs::Message& message : dialogs.messages())
            if (message.title == QStringLiteral("Application Error")) found.push_back(message);
        return found;
    }
};

// Each folder's files come in sorted order, and then the folders are walked level by level:
// "A/y.txt" and "B/x.txt" come before "A/C/z.txt", which comes before "A/C/D/w.txt". The prompt
// proposes "txt" on a first scan, the browser opens with no folder, and both answers are stored
// afterwards.
TEST_F(FolderScanTest, LevelByLevelWithNamesSortedWithinAFolder) {
    tree({"b.txt", "a.txt", "B/x.txt", "A/y.txt", "A/C/z.txt", "A/C/D/w.txt"});
    Form1Fixture::start();
    dialogs.clear();
    scan(QStringLiteral("txt"), start());
    EXPECT_EQ(rows(), (QStringList{"a.txt", "b.txt", "A/y.txt", "B/x.txt", "A/C/z.txt", "A/C/D/w.txt"}));

    ASSERT_EQ(dialogs.calls().size(), 2u) << "a scan shows no message of its own";
    const ScriptedDialogs::Call& input = dialogs.calls()[0];
    EXPECT_EQ(input.kind, ScriptedDialogs::Kind::Input);
    EXPECT_EQ(input.prompt, kPrompt);
    EXPECT_EQ(input.title, form().applicationTitle());
    EXPECT_EQ(input.proposed, QStringLiteral("txt"));
    const ScriptedDialogs::Call& browse = dialogs.calls()[1];
    EXPECT_EQ(browse.kind, ScriptedDialogs::Kind::BrowseFolder);
    EXPECT_EQ(browse.title, QStringLiteral("Please select folder:"));
    EXPECT_EQ(browse.folder, QString());

    EXPECT_EQ(stored("Extension"), QStringLiteral("txt"));
    EXPECT_EQ(stored("LastFolder"), start());
    EXPECT_EQ(form().pointer().code(), PointerCode::Default);
}

// The second browser opens at the folder that the first scan stored, and the same file is added
// again.
TEST_F(FolderScanTest, ScanningTwiceAddsTwiceAndTheBrowserOpensWhereItEnded) {
    tree({"a.txt"});
    Form1Fixture::start();
    scan(QStringLiteral("txt"), start());
    dialogs.clear();
    scan(QStringLiteral("txt"), start());
    EXPECT_EQ(rows(), (QStringList{"a.txt", "a.txt"}));
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[1].folder, start());
}

struct ExtensionCase {
    const char* name;
    QString typed;
    QStringList expected;
};

void PrintTo(const ExtensionCase& c, std::ostream* out) {
    *out << c.name;
}

class ExtensionCases : public FolderScanTest, public ::testing::WithParamInterface<ExtensionCase> {};

// The extension is stored exactly as typed and proposed unchanged next time. An empty answer then
// ends the second scan after the prompt.
TEST_P(ExtensionCases, ExtensionIsUsedAndStoredAsTyped) {
    const ExtensionCase& c = GetParam();
    tree({"a.txt", "B.TXT", "c.txtx", "d.doc", "noext", "sub/e.Txt"});
    Form1Fixture::start();
    scan(c.typed, start());
    EXPECT_EQ(rows(), c.expected);
    EXPECT_EQ(stored("Extension"), c.typed);
    // The next scan proposes it unchanged.
    dialogs.clear();
    scan(QString(), start());
    ASSERT_FALSE(dialogs.calls().empty());
    EXPECT_EQ(dialogs.calls()[0].proposed, c.typed);
}

// Matching ignores case and needs the whole extension, so "c.txtx" fails. "*" takes every file.
// Spaces and a leading dot are kept as typed and so match nothing.
INSTANTIATE_TEST_SUITE_P(
    Typed, ExtensionCases,
    ::testing::Values(ExtensionCase{"Txt", "txt", {"a.txt", "B.TXT", "sub/e.Txt"}},
                      ExtensionCase{"UpperCase", "TXT", {"a.txt", "B.TXT", "sub/e.Txt"}},
                      ExtensionCase{"Star", "*", {"a.txt", "B.TXT", "c.txtx", "d.doc", "noext", "sub/e.Txt"}},
                      ExtensionCase{"Doc", "doc", {"d.doc"}}, ExtensionCase{"SpacesKept", " TXT ", {}},
                      ExtensionCase{"LeadingPointKept", ".txt", {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// An empty answer is taken as a cancel: there is no browser, nothing is stored and no rows are
// added.
TEST_F(FolderScanTest, CancelledPromptStoresAndAddsNothing) {
    tree({"a.txt"});
    Form1Fixture::start();
    dialogs.clear();
    dialogs.answerInput(QString());
    form().PushButton3->click();
    ASSERT_EQ(dialogs.calls().size(), 1u) << "no folder browser after an empty answer";
    EXPECT_EQ(stored("Extension"), kAbsent);
    EXPECT_EQ(stored("LastFolder"), kAbsent);
    EXPECT_TRUE(rows().isEmpty());
}

// A cancelled browser leaves the extension stored but no folder, adds no rows and puts the pointer
// back.
TEST_F(FolderScanTest, CancelledBrowserStoresTheExtensionOnly) {
    tree({"a.txt"});
    Form1Fixture::start();
    scan(QStringLiteral("log"), QString());
    EXPECT_EQ(stored("Extension"), QStringLiteral("log"));
    EXPECT_EQ(stored("LastFolder"), kAbsent);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(form().pointer().code(), PointerCode::Default);
}

TEST_F(FolderScanTest, TildeNamesAndPlainDotFilesAreLeftOut) {
    tree({"~draft.txt", "my~notes.txt", ".plain.txt", ".readonly.txt", "a.txt"});
    // Read-only is what lets ".readonly.txt" in while ".plain.txt" stays out. The pipe matches the
    // extension but is not added.
    QFile::setPermissions(under(QStringLiteral(".readonly.txt")), QFile::ReadOwner | QFile::ReadGroup);
    ::mkfifo(QFile::encodeName(under(QStringLiteral("pipe.txt"))).constData(), 0600);
    Form1Fixture::start();
    scan(QStringLiteral("txt"), start());
    // Hidden and read-only is not the plain hidden-archive value, so that one is added.
    EXPECT_EQ(rows(), (QStringList{".readonly.txt", "a.txt", "my~notes.txt"}));
}

// "?" is an ordinary character in a name here; control characters keep a folder out, and a name
// that is not UTF-8 keeps a folder or file out with a report.
TEST_F(FolderScanTest, FolderNamesWithBadCharactersAreNotWalked) {
    // Names here include a folder with "?", one with a control character, one in Cyrillic and one
    // starting with a tilde.
    tree({QStringLiteral("what?/a.txt"), QStringLiteral("what?.txt"),
          QStringLiteral("ctl") + QChar(1) + QStringLiteral("/b.txt"),
          QString::fromUtf8("\u0422\u0435\u043a\u0441\u0442\u044b/c.txt"), QStringLiteral("~tmp/d.txt")});
    const QByteArray folder = QFile::encodeName(start());
    ASSERT_EQ(::mkdir((folder + "/bad\xff").constData(), 0700), 0);
    ::close(::open((folder + "/bad\xff/e.txt").constData(), O_WRONLY | O_CREAT, 0600));
    ::close(::open((folder + "/f\xfe.txt").constData(), O_WRONLY | O_CREAT, 0600));
    Form1Fixture::start();
    scan(QStringLiteral("txt"), start());
    // The control-character folder is skipped without a report. The tilde folder is walked,
    // although tilde-first files are left out.
    EXPECT_EQ(rows(), (QStringList{"what?.txt", "what?/a.txt", QString::fromUtf8("~tmp/d.txt"),
                                   QString::fromUtf8("\u0422\u0435\u043a\u0441\u0442\u044b/c.txt")}));
    // Names that are not UTF-8 are reported with their bytes shown (below).
    EXPECT_EQ(reports().size(), 2u);
}

// A file or folder whose name is not UTF-8 is reported, its bytes shown as \xHH, and neither it nor
// the file whose name has U+FFFD in their place is taken for it; that file joins as itself.
TEST_F(FolderScanTest, NamesThatAreNotUtf8AreReportedNeverTakenForAnother) {
    tree({"a.txt", QString::fromUtf8("n\uFFFD.txt"), "sub/c.txt"});
    const QByteArray folder = QFile::encodeName(start());
    ASSERT_EQ(::mkdir((folder + "/d\xe9").constData(), 0700), 0);
    ::close(::open((folder + "/d\xe9/e.txt").constData(), O_WRONLY | O_CREAT, 0600));
    ::close(::open((folder + "/n\xe9.txt").constData(), O_WRONLY | O_CREAT, 0600));
    Form1Fixture::start();
    scan(QStringLiteral("txt"), start());
    // The twin with U+FFFD joins as itself, while neither the bad folder's file nor the bad file
    // does.
    EXPECT_EQ(rows(), (QStringList{"a.txt", QString::fromUtf8("n\uFFFD.txt"), "sub/c.txt"}));
    const std::vector<Dialogs::Message> shown = reports();
    ASSERT_EQ(shown.size(), 2u);
    // Word for word as the box shows it: the walk below the folder is the other module's.
    EXPECT_EQ(shown[0].text, QStringLiteral("File name is not UTF-8: %1/d\\xE9\r\n"
                                            "in Morvessa2021/08/31.AddFolder.GetSubDirectories2016 at line 132\r\r"
                                            "Please email screenshot of this message to support@quorrelin.example")
                                 .arg(start()));
    EXPECT_EQ(shown[1].text,
              applicationErrorText(QStringLiteral("File name is not UTF-8: ") + start() + QStringLiteral("/n\\xE9.txt"),
                                   Locations::PushButton3, 126));
}

TEST_F(FolderScanTest, DeepFoldersStopAtTheOldPathLimit) {
    // Each level adds 51 characters; the walk does not look below a folder of 260 or more.
    QString relative;
    QStringList expected{"top.txt"};
    int walked = 0;
    // Each pass adds a 50-letter folder and a slash, 51 characters, until the path reaches 260.
    // For a start() of 100 characters the checks see 101, 152, 203 and 254, and then 305 stops the
    // loop: four levels, each with its f.txt expected, and "below" in the last one is left out.
    while ((start() + u'/' + relative).size() < 260) {
        relative += QString(50, QChar(u'a' + walked++)) + u'/';
        expected << relative + QStringLiteral("f.txt");
    }
    tree({"top.txt"});
    for (const QString& file : expected.mid(1))
        work.write(QStringLiteral("start/") + file, "x");
    work.write(QStringLiteral("start/") + relative + QStringLiteral("below/f.txt"), "x");
    Form1Fixture::start();
    scan(QStringLiteral("txt"), start());
    EXPECT_EQ(rows(), expected);
}

// ---- Failures inside the walk, made by the file system ----

enum class Fault { ListingFails, Attributes };

// One injected walk fault: the folder it hits, whether the listing of its sub folders fails or its
// attribute value is replaced, and the rows expected.
struct WalkFaultCase {
    const char* name;
    const char* folder; // below the scanned folder, "" for itself
    Fault fault;
    int value; // failure number or attribute value
    QStringList expected;
};

void PrintTo(const WalkFaultCase& c, std::ostream* out) {
    *out << c.name;
}

class WalkFaultCases : public FolderScanTest, public ::testing::WithParamInterface<WalkFaultCase> {};

// Whichever fault the case sets, the scan must end with no message and with the pointer back at
// the default.
TEST_P(WalkFaultCases, HandledWithoutAMessage) {
    const WalkFaultCase& c = GetParam();
    tree({"s.txt", "A/a.txt", "A/C/c.txt", "B/b.txt"});
    const QString folder = FaultyFileSystem::key(under(QString::fromUtf8(c.folder)));
    if (c.fault == Fault::ListingFails)
        faults->subFolderFailures[folder] = c.value;
    else
        faults->attributeValues[folder] = c.value;
    Form1Fixture::start();
    dialogs.clear();
    scan(QStringLiteral("txt"), start());
    EXPECT_EQ(rows(), c.expected);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(form().pointer().code(), PointerCode::Default);
}

// A refused or missing listing drops the folder and everything under it, while the other failure
// value keeps the folder's own files. A refused start adds nothing. The values named hidden-system
// skip a folder, but at the start they keep its own files. A hidden-only folder is walked.
INSTANTIATE_TEST_SUITE_P(
    Faults, WalkFaultCases,
    ::testing::Values(
        WalkFaultCase{"PermissionDenied", "A", Fault::ListingFails, 70, {"s.txt", "B/b.txt"}},
        WalkFaultCase{"PathNotFound", "A", Fault::ListingFails, 76, {"s.txt", "B/b.txt"}},
        WalkFaultCase{"OtherFailureKeepsTheFolder", "A", Fault::ListingFails, 75, {"s.txt", "A/a.txt", "B/b.txt"}},
        WalkFaultCase{"StartRefused", "", Fault::ListingFails, 70, {}},
        WalkFaultCase{"HiddenSystemFolder", "A", Fault::Attributes, 22, {"s.txt", "B/b.txt"}},
        WalkFaultCase{"HiddenSystemLink", "A", Fault::Attributes, 1046, {"s.txt", "B/b.txt"}},
        WalkFaultCase{"HiddenSystemBelow", "A/C", Fault::Attributes, 22, {"s.txt", "A/a.txt", "B/b.txt"}},
        WalkFaultCase{"HiddenFolderIsWalked", "A", Fault::Attributes, 18, {"s.txt", "A/a.txt", "B/b.txt", "A/C/c.txt"}},
        WalkFaultCase{"HiddenSystemStartKeepsItsOwnFiles", "", Fault::Attributes, 22, {"s.txt"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// ---- Symbolic links ----

TEST_F(FolderScanTest, LinkToAFolderOutsideIsWalked) {
    // A link to a folder outside the start is walked, and its rows keep the link's path.
    tree({"s.txt"});
    work.write(QStringLiteral("outside/o.txt"), "x");
    work.write(QStringLiteral("outside/deeper/d.txt"), "x");
    QFile::link(work.file(QStringLiteral("outside")), under(QStringLiteral("L")));
    Form1Fixture::start();
    scan(QStringLiteral("txt"), start());
    EXPECT_EQ(rows(), (QStringList{"s.txt", "L/o.txt", "L/deeper/d.txt"}));
}

// A link back to the start, a link sideways to A, and two links to the same folder add no repeated
// files: only L1's files appear.
TEST_F(FolderScanTest, LinkLoopsAndSecondLinksDoNotRepeatFiles) {
    tree({"s.txt", "A/a.txt", "B/b.txt"});
    work.write(QStringLiteral("outside/o.txt"), "x");
    QFile::link(start(), under(QStringLiteral("A/up")));                     // back to the start
    QFile::link(under(QStringLiteral("A")), under(QStringLiteral("B/toA"))); // sideways
    QFile::link(work.file(QStringLiteral("outside")), under(QStringLiteral("L1")));
    QFile::link(work.file(QStringLiteral("outside")), under(QStringLiteral("L2")));
    Form1Fixture::start();
    scan(QStringLiteral("txt"), start());
    EXPECT_EQ(rows(), (QStringList{"s.txt", "A/a.txt", "B/b.txt", "L1/o.txt"}));
}

// ---- Reported failures ----

// The first write is the sample snapshot at start-up; the user is told there, and the scan's own
// writes go to memory in silence.
TEST_F(FolderScanTest, UnwritableSettingsAreReportedOnceAndTheScanGoesOn) {
    tree({"a.txt"});
    // The store's path is made a folder, so that each write to it fails.
    QDir().mkpath(settings.file()); // the store's file is a folder: every write fails
    Form1Fixture::start();
    scan(QStringLiteral("log"), start());
    scan(QStringLiteral("txt"), start());
    const QString description =
        Failure::describe(Failure::PathFileAccessError) + QStringLiteral(": ") + settings.file();
    const std::vector<Dialogs::Message> shown = reports();
    ASSERT_EQ(shown.size(), 1u);
    // Only the start-up report shows, with the Form Load location; the two scans write without a
    // report.
    EXPECT_EQ(shown[0].text, applicationErrorText(description, Locations::FormLoad, 110));
    EXPECT_EQ(rows(), QStringList{"a.txt"}) << "the scan goes on after the report";
    // Reads return the last scan's values, kept in memory although they could not be written.
    EXPECT_EQ(settings.read(QStringLiteral("Extension"), {}), QStringLiteral("txt"));
    EXPECT_EQ(settings.read(QStringLiteral("LastFolder"), {}), start());
}

// A file listing that fails is reported, unlike a sub folder listing. The report shows while the
// hourglass is still on, A's file is skipped and B is still walked.
TEST_F(FolderScanTest, RefusedFileListingIsReportedUnderTheHourglass) {
    tree({"s.txt", "A/a.txt", "B/b.txt"});
    faults->listingFailures[FaultyFileSystem::key(under(QStringLiteral("A")))] = Failure::PermissionDenied;
    Form1Fixture::start();
    std::vector<int> pointerDuringReport;
    dialogs.whileMessageShows([&](const Dialogs::Message&) { pointerDuringReport.push_back(form().pointer().code()); });
    dialogs.clear();
    scan(QStringLiteral("txt"), start());
    const std::vector<Dialogs::Message> shown = reports();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, applicationErrorText(QStringLiteral("Permission denied: ") + under(QStringLiteral("A")),
                                                  Locations::PushButton3, 118));
    EXPECT_EQ(pointerDuringReport, std::vector<int>{PointerCode::Hourglass});
    EXPECT_EQ(form().pointer().code(), PointerCode::Default);
    EXPECT_EQ(rows(), (QStringList{"s.txt", "B/b.txt"}));
}

// A failing attribute query for one file is reported at PushButton3, and the next file is still
// added.
TEST_F(FolderScanTest, FileVanishingBeforeItsAttributesAreReadIsReportedAt126) {
    tree({"a.txt", "b.txt"});
    faults->attributeFailures[under(QStringLiteral("a.txt"))] = Failure::FileNotFound;
    Form1Fixture::start();
    dialogs.clear();
    scan(QStringLiteral("txt"), start());
    const std::vector<Dialogs::Message> shown = reports();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, applicationErrorText(QStringLiteral("File not found: ") + under(QStringLiteral("a.txt")),
                                                  Locations::PushButton3, 126));
    EXPECT_EQ(rows(), QStringList{"b.txt"});
}

// A folder's files join the list in one go, but a report in the middle of a folder finds the files
// before it already listed, and the files after it still come.
TEST_F(FolderScanTest, AReportInTheMiddleOfAFolderShowsTheFilesFoundBeforeIt) {
    // b.txt fails, so the report sees only a.txt and c.txt still follows.
    tree({"a.txt", "b.txt", "c.txt"});
    faults->attributeFailures[under(QStringLiteral("b.txt"))] = Failure::FileNotFound;
    Form1Fixture::start();
    std::vector<QStringList> rowsDuringReport;
    dialogs.whileMessageShows([&](const Dialogs::Message&) { rowsDuringReport.push_back(rows()); });
    scan(QStringLiteral("txt"), start());
    EXPECT_EQ(rowsDuringReport, std::vector<QStringList>{QStringList{"a.txt"}});
    EXPECT_EQ(rows(), (QStringList{"a.txt", "c.txt"}));
}

// ---- Pending events during the walk ----

TEST_F(FolderScanTest, ClearArrivingDuringTheWalkFindsTheHourglassAndDoesNothing) {
    tree({"a.txt", "A/b.txt"});
    Form1Fixture::start();
    form().fileRows().append(QStringLiteral("/t/kept.txt"));
    int pointerSeen = -1;
    // Queued calls run only when the walk lets pending events run. The first records the pointer,
    // and the second clicks clear, which then finds the hourglass and removes nothing.
    QMetaObject::invokeMethod(
        &form(), [&] { pointerSeen = form().pointer().code(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(form().PushButton8, &QPushButton::click, Qt::QueuedConnection);
    scan(QStringLiteral("txt"), start());
    EXPECT_EQ(pointerSeen, PointerCode::Hourglass) << "the walk lets pending events run";
    EXPECT_EQ(rows(), (QStringList{"/t/kept.txt", "a.txt", "A/b.txt"}));
}

TEST_F(FolderScanTest, ClosingTheWindowDuringTheWalkStopsTheScanQuietly) {
    tree({"a.txt", "A/b.txt"});
    Form1Fixture::start();
    QMetaObject::invokeMethod(
        &form(), [] { Events::requestEnd(); }, Qt::QueuedConnection);
    dialogs.clear();
    scan(QStringLiteral("txt"), start());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(dialogs.messages().empty());
}

} // namespace
