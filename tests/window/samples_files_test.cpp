/*
 * Tests how Form1 records the files of the Samples folder at start-up and adds them on
 * PushButton9. At start-up the full paths are joined with '|', scrambled with
 * SampleFiles::kSnapshotKey and written to the Snapshot setting. A later start keeps a recording
 * that is not empty. The button unscrambles that setting and appends each recorded path that still
 * exists and is not already a row. It then asks whether to open the sample folder and opens it on
 * Yes. SampleFilesTest wraps the fixture's folder, settings and scripted dialogs so that each case
 * reads as that sequence.
 */
#include "app/SampleFiles.h"
#include "app/TextScrambler.h"
#include "filelist/FileListModel.h"
#include "platform/system/Failure.h"
#include "platform/widgets/MouseTrackingButton.h"
#include "support/Form1Fixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;
using Kind = ScriptedDialogs::Kind;

const QString kQuestion = QStringLiteral("Would you like this software to open the folder where these sample files "
                                         "are stored (so that you can view them before working with them)?");
const QString kAbsent = QStringLiteral("<absent>");

// The model counts rows from 1, so loop index r reads path(r + 1).
QStringList rowsOf(const FileListModel& model) {
    QStringList rows;
    for (int row = 0; row < model.count(); ++row)
        rows << model.path(row + 1);
    return rows;
}

class SampleFilesTest : public Form1Fixture {
protected:
    QString sampleFolder() const { return programFolder.path() + QStringLiteral("/Samples"); }
    QString samplePath(const QString& name) const { return sampleFolder() + u'/' + name; }
    QStringList samplePaths(const QStringList& names) const {
        QStringList paths;
        for (const QString& name : names)
            paths << samplePath(name);
        return paths;
    }
    void putSamples(const QStringList& names) const {
        for (const QString& name : names)
            programFolder.write(QStringLiteral("Samples/") + name, "some line\r\n");
    }
    // kAbsent tells a missing Snapshot setting apart from one stored as an empty string.
    QString stored() const { return settings.read(QStringLiteral("Snapshot"), kAbsent); }
    QString recorded() const { return UnscrambleText(stored(), SampleFiles::kSnapshotKey); }
    QStringList rows() { return rowsOf(form().fileRows()); }
    // The answer is scripted before the click because the button asks its question during the
    // click.
    void clickLoad(Answer answer) {
        dialogs.answerMessage(answer);
        form().PushButton9->click();
    }
    // Only the sample-folder question is counted, so error reports shown through the same dialogs
    // don't add to it.
    int questionsAsked() const {
        int asked = 0;
        for (const Dialogs::Message& message : dialogs.messages())
            asked += message.text == kQuestion ? 1 : 0;
        return asked;
    }
};

// ---- Recording at start-up ----

struct RecordCase {
    const char* name;
    bool makeFolder;
    QStringList files;      // put into the sample folder ("sub/x" goes into a folder inside it)
    QStringList recordedAs; // names, in the order the listing gives them
};
void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

class SampleRecordingTest : public SampleFilesTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SampleRecordingTest, FirstStartStoresTheScrambledFullPaths) {
    const RecordCase& c = GetParam();
    if (c.makeFolder) programFolder.makeFolder(QStringLiteral("Samples"));
    putSamples(c.files);
    start();

    EXPECT_TRUE(dialogs.calls().empty()) << "start-up showed something";
    ASSERT_NE(stored(), kAbsent);
    // The recording is the full paths joined with '|', and an empty list joins to an empty string.
    const QString plain = samplePaths(c.recordedAs).join(u'|');
    EXPECT_EQ(recorded(), plain);
    // There is one stored character for each UTF-8 byte of the plain text.
    EXPECT_EQ(stored().size(), plain.toUtf8().size());
    if (c.recordedAs.isEmpty()) {
        EXPECT_EQ(stored(), QString());
    }
}

// The expected orders put '.' before 'A', 'A' before 'b' and 'b' before '~', so hidden and tilde
// names are recorded too. A missing folder and an empty one both give an empty recording.
INSTANTIATE_TEST_SUITE_P(
    Folders, SampleRecordingTest,
    ::testing::Values(RecordCase{"twoFiles", true, {"a.txt", "b.txt"}, {"a.txt", "b.txt"}},
                      RecordCase{"hiddenAndTildeNamesCount",
                                 true,
                                 {"b.txt", "~c.txt", ".hidden.txt", "A.txt"},
                                 {".hidden.txt", "A.txt", "b.txt", "~c.txt"}},
                      RecordCase{"folderInsideIsNoSample", true, {"a.txt", "sub/x.txt"}, {"a.txt"}},
                      RecordCase{"emptyFolder", true, {}, {}}, RecordCase{"noFolder", false, {}, {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Adding b.txt before the second start changes nothing, because a recording already exists.
TEST_F(SampleFilesTest, SecondStartKeepsTheFirstRecording) {
    putSamples({"a.txt"});
    start();
    const QString first = stored();
    putSamples({"b.txt"});
    start();
    EXPECT_EQ(stored(), first);
    EXPECT_EQ(recorded(), samplePath("a.txt"));
}

// An empty recording counts as none, so the second start sees a.txt and records it.
TEST_F(SampleFilesTest, AnEmptyRecordingIsMadeAgainAtTheNextStart) {
    start();
    EXPECT_EQ(stored(), QString());
    putSamples({"a.txt"});
    start();
    EXPECT_EQ(recorded(), samplePath("a.txt"));
}

// A listing the platform refuses.
class RefusedListing : public FileSystem {
public:
    QStringList listNames(const QString&, const QString&, bool) const override {
        throw Failure(Failure::PermissionDenied);
    }
};

TEST_F(SampleFilesTest, RefusedListingIsReportedAt110AndStoresNothing) {
    putSamples({"a.txt"});
    // This is swapped in before start() so that Form_Load's listing throws PermissionDenied.
    files = std::make_unique<RefusedListing>();
    start();

    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    // The report starts with the failure's text and CR LF, then names the procedure and the line.
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Permission denied\r\n")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Form1.Form_Load at line 110")));
    EXPECT_EQ(stored(), kAbsent);

    // Nothing stored reads as "False", which names no file: the button adds nothing but asks.
    dialogs.clear();
    clickLoad(Answer::No);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(questionsAsked(), 1);
}

// ---- The button ----

TEST_F(SampleFilesTest, ButtonAddsTheRecordedSamplesThatStillExist) {
    putSamples({"a.txt", "b.txt", "c.txt"});
    start();
    // b.txt vanishes and d.txt appears after the recording, so the click must add only the
    // recorded files still present, in recorded order.
    ASSERT_TRUE(QFile::remove(samplePath("b.txt")));
    putSamples({"d.txt"});

    clickLoad(Answer::No);
    EXPECT_EQ(rows(), samplePaths({"a.txt", "c.txt"}));
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const Dialogs::Message& question = dialogs.calls()[0].message;
    EXPECT_EQ(question.text, kQuestion);
    EXPECT_EQ(question.title, QStringLiteral("Quorrelin"));
    EXPECT_EQ(question.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(question.icon, Dialogs::Icon::None);
    EXPECT_EQ(question.defaultButton, Answer::Yes);

    // A second click finds a.txt and c.txt already listed and adds nothing, yet it still asks the
    // question.
    clickLoad(Answer::No);
    EXPECT_EQ(rows(), samplePaths({"a.txt", "c.txt"}));
    EXPECT_EQ(questionsAsked(), 2);
    EXPECT_TRUE(dialogs.allScripted());
}

struct ListedCase {
    const char* name;
    QStringList before; // "@" stands for the sample folder
    QStringList after;
};
void PrintTo(const ListedCase& c, std::ostream* out) {
    *out << c.name;
}

class SampleListedTest : public SampleFilesTest, public ::testing::WithParamInterface<ListedCase> {
protected:
    // Case rows may use '@' for the sample folder, and this puts the real path in its place.
    QStringList expand(const QStringList& rows) const {
        QStringList paths;
        for (const QString& row : rows)
            paths << QString(row).replace(u'@', sampleFolder());
        return paths;
    }
};

// The match is exact. A.TXT differs from a.txt only in letter case, so a.txt is still added, and a
// match found in the last row still keeps a sample out.
TEST_P(SampleListedTest, OnlyAnExactlyEqualRowKeepsASampleOut) {
    const ListedCase& c = GetParam();
    putSamples({"a.txt", "b.txt"});
    start();
    for (const QString& row : expand(c.before))
        form().fileRows().append(row);

    clickLoad(Answer::No);
    EXPECT_EQ(rows(), expand(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SampleListedTest,
    ::testing::Values(ListedCase{"emptyList", {}, {"@/a.txt", "@/b.txt"}},
                      ListedCase{"otherLetterCase", {"@/A.TXT"}, {"@/A.TXT", "@/a.txt", "@/b.txt"}},
                      ListedCase{"listedInTheLastRow", {"/x.txt", "@/a.txt"}, {"/x.txt", "@/a.txt", "@/b.txt"}},
                      ListedCase{"bothListed", {"@/b.txt", "@/a.txt"}, {"@/b.txt", "@/a.txt"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

struct AnswerCase {
    const char* name;
    bool withFolder;
    Answer answer;
    bool opens;
};
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class SampleAnswerTest : public SampleFilesTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SampleAnswerTest, YesOpensTheSampleFolderAndNoDoesNothingMore) {
    const AnswerCase& c = GetParam();
    if (c.withFolder) putSamples({"a.txt"});
    start();
    clickLoad(c.answer);

    const auto& calls = dialogs.calls();
    ASSERT_EQ(calls.size(), c.opens ? 2u : 1u);
    EXPECT_EQ(calls[0].kind, Kind::Message);
    if (c.opens) {
        EXPECT_EQ(calls[1].kind, Kind::OpenFolder);
        EXPECT_EQ(calls[1].folder, sampleFolder());
    }
}

// yesWithoutFolder shows that Yes opens the folder even when no Samples folder was ever made.
INSTANTIATE_TEST_SUITE_P(Answers, SampleAnswerTest,
                         ::testing::Values(AnswerCase{"yes", true, Answer::Yes, true},
                                           AnswerCase{"no", true, Answer::No, false},
                                           AnswerCase{"yesWithoutFolder", false, Answer::Yes, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SampleFilesTest, UnreadableRecordingIsReportedAt100WithoutTheQuestion) {
    putSamples({"a.txt"});
    // A Snapshot of 32767 characters is one more than UnscrambleText can read, so the click fails
    // before the question and adds no rows.
    settings.write(QStringLiteral("Snapshot"), QString(32767, u'x'));
    start();
    form().PushButton9->click();

    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Overflow\r\n")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Form1.PushButton9_Click at line 100")));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(SampleFilesTest, ProgramFolderWithNonLatinLettersSurvives) {
    const QString folder = programFolder.makeFolder(QStringLiteral("Иван/Программа"));
    programFolder.write(QStringLiteral("Иван/Программа/Samples/пример.txt"), "x\r\n");
    // This builds its own Platform with the Cyrillic folder as the program folder instead of
    // calling start(), so the recorded path holds non-Latin letters.
    Platform platform{dialogs, settings, *files, folder};
    Form1 window(platform);

    const QString path = folder + QStringLiteral("/Samples/пример.txt");
    // The path must come back unchanged after the UTF-8 and code-page round trip.
    EXPECT_EQ(recorded(), path);
    dialogs.answerMessage(Answer::Yes);
    window.PushButton9->click();
    EXPECT_EQ(rowsOf(window.fileRows()), QStringList{path});
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[1].folder, folder + QStringLiteral("/Samples"));
}

} // namespace
