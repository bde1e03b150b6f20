/*
 * Tests counting in Form1 through the fixture. Each test writes files into a temporary folder,
 * appends their paths to the file list, picks a filter option, text and case through choose(), and
 * clicks PushButton2. It then reads the ResultsModel as count, key and line strings, and reads the
 * messages the fixture's dialogs recorded. Messages titled "Application Error" are reports; any
 * other message, such as "Done." or "No files added.", counts as plain text. whileMessageShows
 * runs a callback while a message is up, which is how tests act in the middle of a count: they
 * change the filter, clear the results or click again.
 */
#include "counting/ResultsModel.h"
#include "platform/system/CodePage.h"
#include "platform/system/Failure.h"
#include "platform/widgets/ListTableView.h"
#include "support/FailingRead.h"
#include "support/Form1Fixture.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The three cells of one result row; the defaulted == compares all of them.
struct Row {
    QString count;
    QString key;
    QString line;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.count.toStdString() << " | " << row.key.toStdString() << " | " << row.line.toStdString();
}

class Counting : public Form1Fixture {
protected:
    // Returns the path of the written file, ready for list().
    QString file(const QString& name, const QByteArray& bytes) { return work.write(name, bytes); }
    void list(const QStringList& paths) {
        for (const QString& path : paths)
            form().fileRows().append(path);
    }
    // option is 1, 2 or 3 for Option1, Option2 or Option3. The text goes to Text2 only for option
    // 2 and to Text1 otherwise, and Match case is always set, so every call replaces all three
    // choices.
    void choose(int option, const QString& text = {}, bool matchCase = false) {
        QRadioButton* options[] = {form().Option1, form().Option2, form().Option3};
        options[option - 1]->setChecked(true);
        (option == 2 ? form().Text2 : form().Text1)->setText(text);
        form().Check6->setChecked(matchCase);
    }
    // Reads the DisplayRole text of columns 0, 1 and 2 for every row, in the model's current
    // order.
    std::vector<Row> rows() {
        const ResultsModel& model = form().resultRows();
        std::vector<Row> shown;
        for (int i = 0; i < model.rowCount(); ++i) {
            const auto cell = [&](int column) {
                return model.data(model.index(i, column), Qt::DisplayRole).toString();
            };
            shown.push_back({cell(0), cell(1), cell(2)});
        }
        return shown;
    }
    QStringList lines() {
        QStringList shown;
        for (const Row& row : rows())
            shown << row.line;
        return shown;
    }
    // reports() and plainTexts() split the recorded messages by the title "Application Error".
    std::vector<Dialogs::Message> reports() {
        std::vector<Dialogs::Message> found;
        for (const auto& message : dialogs.messages())
            if (message.title == QStringLiteral("Application Error")) found.push_back(message);
        return found;
    }
    QStringList plainTexts() {
        QStringList texts;
        for (const auto& message : dialogs.messages())
            if (message.title != QStringLiteral("Application Error")) texts << message.text;
        return texts;
    }
};

// Windows-1252 bytes: C9 = É, E9 = é, 8A = Š, 9A = š.
const QByteArray kFilterFixture = QByteArray("xABCx\r\nabc\r\nno match\r\n\r\n\xC9"
                                             "clair\r\n\xE9"
                                             "clair\n\xC9"
                                             "CLAIR\nline with ?\n\x8A"
                                             "koda\ntab\there\n");

// option and text are passed to choose(); kept lists the expected lines in file order.
struct FilterCase {
    const char* name;
    int option;
    QString text;
    bool matchCase;
    QStringList kept;
};

void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

const QString kEAcute = QString(QChar(0xE9));
const QString kEAcuteCapital = QString(QChar(0xC9));
const QString kSCaron = QString(QChar(0x0161));

const QStringList kAllLines = {"xABCx",
                               "abc",
                               kEAcuteCapital + "clair",
                               kEAcute + "clair",
                               kEAcuteCapital + "CLAIR",
                               "line with ?",
                               QChar(0x0160) + QString("koda"),
                               "tab\there",
                               "no match"};

// Starts from the nine non-empty lines of kFilterFixture in file order, which is why "no match"
// comes third; removeAll drops every copy of each removed line.
QStringList allBut(const QStringList& removed) {
    QStringList kept = {"xABCx",           "abc",
                        "no match",        kEAcuteCapital + "clair",
                        kEAcute + "clair", kEAcuteCapital + "CLAIR",
                        "line with ?",     QChar(0x0160) + QString("koda"),
                        "tab\there"};
    for (const QString& line : removed)
        kept.removeAll(line);
    return kept;
}

// An empty text is found in every line, so option 1 with "" keeps everything and option 2 with ""
// keeps nothing. With the text 0x03A9 and case matched, nothing is kept, not even "line with ?".
const std::vector<FilterCase> kFilterCases = {
    {"NoFilterKeepsEveryNonEmptyLine", 3, {}, false, allBut({})},
    {"ContainingIgnoresCase", 1, "abc", false, {"xABCx", "abc"}},
    {"ContainingMatchesCase", 1, "abc", true, {"abc"}},
    {"NotContainingIgnoresCase", 2, "abc", false, allBut({"xABCx", "abc"})},
    {"NotContainingMatchesCase", 2, "abc", true, allBut({"abc"})},
    {"EmptyTextIsInEveryLine", 1, "", false, allBut({})},
    {"EmptyTextLeavesNothingNotContainingIt", 2, "", true, {}},
    {"AccentedSmallFindsCapitalWhenCaseIgnored",
     1,
     kEAcute,
     false,
     {kEAcuteCapital + "clair", kEAcute + "clair", kEAcuteCapital + "CLAIR"}},
    {"AccentedSmallFindsOnlyItselfWhenCaseMatched", 1, kEAcute, true, {kEAcute + "clair"}},
    {"AccentedCapitalWhenCaseMatched", 1, kEAcuteCapital + "CL", true, {kEAcuteCapital + "CLAIR"}},
    {"CaronLettersFold", 1, kSCaron + "KODA", false, {QChar(0x0160) + QString("koda")}},
    {"CharacterNoLineCanHoldFindsNoQuestionMark", 1, QString(QChar(0x03A9)), true, {}},
    {"TabInTheText", 1, "b\th", false, {"tab\there"}},
};

class CountingFilters : public Counting, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CountingFilters, KeepTheLinesThatPass) {
    start();
    const FilterCase& c = GetParam();
    list({file(QStringLiteral("f.txt"), kFilterFixture)});
    choose(c.option, c.text, c.matchCase);
    form().PushButton2_Click();
    EXPECT_EQ(lines(), c.kept);
    // Exactly one plain message, "Done.", and no report.
    EXPECT_EQ(plainTexts(), QStringList{QStringLiteral("Done.")});
}

INSTANTIATE_TEST_SUITE_P(Options, CountingFilters, ::testing::ValuesIn(kFilterCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Counting, RowsHoldCountKeyAndLineAndEmptyLinesGiveNone) {
    start();
    // Lines of three spaces, a tab, two empty lines and three accented characters; the empty
    // lines, whether they end in \r\n or \n, give no rows.
    list({file(QStringLiteral("a.txt"), QByteArray("   \r\n\t\r\n\r\n\n\xE9t\xE9\r\n"))});
    form().PushButton2_Click();
    const std::vector<Row> expected = {
        {"3", "0000000003", "   "}, {"1", "0000000001", "\t"}, {"3", "0000000003", QString("%1t%1").arg(kEAcute)}};
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(
        form().resultRows().data(form().resultRows().index(0, ResultsModel::CountColumn), Qt::DisplayRole).toString(),
        QStringLiteral("3"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const Dialogs::Message done = dialogs.messages().front();
    EXPECT_EQ(done.text, QStringLiteral("Done."));
    EXPECT_EQ(done.title, form().applicationTitle());
    EXPECT_EQ(done.buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(done.icon, Dialogs::Icon::None);
    // Once the count is over, the pointer is back to its default and the counter no longer reports
    // counting.
    EXPECT_EQ(form().pointer().code(), PointerCode::Default);
    EXPECT_FALSE(form().counter().IsCounting());
}

TEST_F(Counting, FilesCountInListOrderAndAPathListedTwiceCountsTwice) {
    start();
    // The last line has no line ending and is still counted as "a2".
    const QString a = file(QStringLiteral("a.txt"), "a1\na2");
    const QString b = file(QStringLiteral("b.txt"), "b1\r\n");
    list({a, b, a});
    form().PushButton2_Click();
    EXPECT_EQ(lines(), (QStringList{"a1", "a2", "b1", "a1", "a2"}));
}

TEST_F(Counting, AVanishedFileIsReportedOnceAt116AndLaterFilesStillCount) {
    start();
    // The path is made but nothing is written there, so it is missing when counted.
    const QString gone = work.file(QStringLiteral("gone.txt"));
    list({file(QStringLiteral("a.txt"), "a1\n"), gone, file(QStringLiteral("b.txt"), "b1\n")});
    int rowsWhileReported = -1;
    int pointerWhileReported = -1;
    dialogs.whileMessageShows([&](const Dialogs::Message& message) {
        if (message.title == QStringLiteral("Application Error")) {
            rowsWhileReported = form().resultRows().rowCount();
            pointerWhileReported = form().pointer().code();
        }
    });
    form().PushButton2_Click();
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_TRUE(reports()[0].text.startsWith(QStringLiteral("File not found: ") + gone + QStringLiteral("\r\n")));
    EXPECT_TRUE(reports()[0].text.contains(QStringLiteral("Form1.PushButton2_Click at line 116\r")));
    // While the report shows, only a.txt's row exists and the pointer is still the hourglass.
    EXPECT_EQ(rowsWhileReported, 1); // the rows found so far show behind the report
    EXPECT_EQ(pointerWhileReported, PointerCode::Hourglass);
    EXPECT_EQ(lines(), (QStringList{"a1", "b1"})); // never the previous file's lines again
    EXPECT_EQ(plainTexts(), QStringList{QStringLiteral("Done.")});
}

// The filter is the one chosen at the click, for every file of the count: options, texts and
// "Match case" changed while a report is open in the middle of the count change nothing.
struct ChangedFilterCase {
    // A filter chosen before the click, then a second one chosen while gone.txt's report shows;
    // kept follows the first for every file.
    const char* name;
    int option;
    QString text;
    bool matchCase;
    int laterOption; // chosen, with its text and case, while the report shows
    QString laterText;
    bool laterMatchCase;
    QStringList kept;
};

void PrintTo(const ChangedFilterCase& c, std::ostream* out) {
    *out << c.name;
}

class FilterForTheWholeCount : public Counting, public ::testing::WithParamInterface<ChangedFilterCase> {};

TEST_P(FilterForTheWholeCount, FilesAfterAReportKeepTheFilterOfTheClick) {
    const ChangedFilterCase& c = GetParam();
    start();
    // gone.txt sits between a.txt and b.txt, so its report comes in the middle of the count and
    // b.txt and c.txt are read after the change.
    list({file(QStringLiteral("a.txt"), "ax\nay\nAX\n"), work.file(QStringLiteral("gone.txt")),
          file(QStringLiteral("b.txt"), "bx\r\nby\r\nBX\r\n"), file(QStringLiteral("c.txt"), "cx\ncy")});
    choose(c.option, c.text, c.matchCase);
    dialogs.whileMessageShows([&](const Dialogs::Message& message) {
        if (message.title == QStringLiteral("Application Error")) choose(c.laterOption, c.laterText, c.laterMatchCase);
    });
    form().PushButton2_Click();
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_EQ(lines(), c.kept);
}

// ContainingWithCaseThenCaseIgnored keeps only "AX" and "BX": "cx" has no capital X, and the later
// "y" is ignored. AllThenNotContainingAnything keeps all eight lines, although option 2 with ""
// would keep none.
INSTANTIATE_TEST_SUITE_P(
    Options, FilterForTheWholeCount,
    ::testing::Values(
        ChangedFilterCase{"ContainingThenAll", 1, "x", false, 3, {}, false, {"ax", "AX", "bx", "BX", "cx"}},
        ChangedFilterCase{"ContainingWithCaseThenCaseIgnored", 1, "X", true, 1, "y", false, {"AX", "BX"}},
        ChangedFilterCase{"NotContainingThenContaining", 2, "x", true, 1, "y", false, {"ay", "AX", "by", "BX", "cy"}},
        ChangedFilterCase{"AllThenNotContainingAnything",
                          3,
                          {},
                          false,
                          2,
                          "",
                          false,
                          {"ax", "ay", "AX", "bx", "by", "BX", "cx", "cy"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Counting, AFileTooLargeForMemoryIsReportedAt116AndTheCountGoesOn) {
    start();
    // Sparse: four terabytes on paper, no disk used, far more than any test machine's memory.
    const QString huge = work.write(QStringLiteral("huge.log"), QByteArray());
    // 4 << 40 is 4 × 2^40 bytes.
    ASSERT_TRUE(QFile::resize(huge, qint64(4) << 40));
    list({huge, file(QStringLiteral("b.txt"), "b1\n")});
    form().PushButton2_Click();
    ASSERT_EQ(reports().size(), 1u);
    // The report starts with "Out of memory: " and the path, and the count goes on with b.txt.
    EXPECT_TRUE(reports()[0].text.startsWith(QStringLiteral("Out of memory: ") + huge + QStringLiteral("\r\n")));
    EXPECT_TRUE(reports()[0].text.contains(QStringLiteral("Form1.PushButton2_Click at line 116\r")));
    EXPECT_EQ(lines(), QStringList{"b1"});
    EXPECT_EQ(plainTexts(), QStringList{QStringLiteral("Done.")});
}

TEST_F(Counting, AFileThatFailsPartWayAddsNoRows) {
    // The file is 4 + 4 + 6 + 5 = 19 bytes, so the read fails after "one\ntwo\nt".
    const QString broken = work.write(QStringLiteral("broken.txt"), QByteArray("one\ntwo\nthree\nfour\n"));
    // Half of its 19 bytes arrive before the read fails.
    files = std::make_unique<FailingRead>(broken, 9);
    start();
    list({broken, file(QStringLiteral("b.txt"), "b1\nno\n")});
    // Every line kept (rows in the file's buffer) and lines holding a text (rows copied).
    for (int option : {3, 1}) {
        dialogs.clear();
        choose(option, QStringLiteral("o"));
        form().PushButton2_Click();
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_TRUE(reports()[0].text.contains(QStringLiteral("at line 116\r")));
        EXPECT_EQ(lines(), option == 3 ? (QStringList{"b1", "no"}) : QStringList{"no"});
    }
}

TEST_F(Counting, AnEmptyFileListSaysSoAndLeavesTheResults) {
    start();
    list({file(QStringLiteral("a.txt"), "kept\n")});
    form().PushButton2_Click();
    // The file list is cleared but the results are not.
    form().fileRows().clear();
    dialogs.clear();
    form().PushButton2_Click();
    EXPECT_EQ(plainTexts(), QStringList{QStringLiteral("No files added.")});
    // The message has no icon, and the rows from the first count stay.
    EXPECT_EQ(dialogs.messages().front().icon, Dialogs::Icon::None);
    EXPECT_EQ(lines(), QStringList{"kept"});
    EXPECT_FALSE(form().counter().IsCounting());
}

TEST_F(Counting, ASecondClickDuringACountDoesNothing) {
    start();
    // The report for gone.txt comes first, so the second click happens while the count is still
    // under way.
    list({work.file(QStringLiteral("gone.txt")), file(QStringLiteral("a.txt"), "a1\n")});
    bool countingMeanwhile = false;
    dialogs.whileMessageShows([&](const Dialogs::Message& message) {
        if (message.title != QStringLiteral("Application Error")) return;
        countingMeanwhile = form().counter().IsCounting();
        // This click comes during the count; the expectations below show it adds no second report,
        // no second "Done." and no second "a1".
        form().PushButton2_Click();
    });
    form().PushButton2_Click();
    EXPECT_TRUE(countingMeanwhile);
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_EQ(plainTexts(), QStringList{QStringLiteral("Done.")});
    EXPECT_EQ(lines(), QStringList{"a1"});
    EXPECT_FALSE(form().counter().IsCounting());
}

TEST_F(Counting, ClearingDuringAReportKeepsOnlyLaterRows) {
    start();
    list({file(QStringLiteral("a.txt"), "a1\n"), work.file(QStringLiteral("gone.txt")),
          file(QStringLiteral("b.txt"), "b1\n")});
    dialogs.whileMessageShows([&](const Dialogs::Message& message) {
        // PushButton5 clears the results while the report shows, which drops a.txt's row; b.txt is
        // counted afterwards.
        if (message.title == QStringLiteral("Application Error")) form().PushButton5_Click();
    });
    form().PushButton2_Click();
    EXPECT_EQ(lines(), QStringList{"b1"});
}

TEST_F(Counting, ModelKeepsItsContractThroughCountSortClearAndRemoval) {
    start();
    // In Fatal mode the tester stops the test at the first break of the model contract in any of
    // the steps below.
    QAbstractItemModelTester tester(&form().resultRows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    list({file(QStringLiteral("a.txt"), "ccc\na\nbb\n"), file(QStringLiteral("b.txt"), "dddd\n")});
    form().PushButton2_Click();
    // Sorts highest to lowest: dddd, ccc, bb, a; removing row 1 then drops "ccc".
    form().PushButton6_Click();
    form().resultRows().removeRowAt(1);
    EXPECT_EQ(lines(), (QStringList{"dddd", "bb", "a"}));
    form().PushButton2_Click(); // added while sorted
    form().PushButton5_Click();
    form().PushButton2_Click();
    // The rows come out highest to lowest, not in file order, so the order PushButton6 chose still
    // holds after the clear and the recount.
    EXPECT_EQ(lines(), (QStringList{"dddd", "ccc", "bb", "a"}));
}

} // namespace

namespace {

// Files as users have them on this platform: UTF-8 in several scripts, a damaged line, Windows-1252
// and UTF-16 with a mark, filtered by what the user types.
class CountingText : public Counting {
protected:
    QStringList utf8Files() {
        // The explicit size 12 is needed because the UTF-16 bytes hold zero bytes, where a
        // construction from a plain char pointer would stop.
        return {file(QStringLiteral("utf8.txt"), "café au lait\nnaïve résumé\n日本語のテキスト\nemoji 😀\nЖурнал\n"),
                file(QStringLiteral("damaged.txt"), "CAFÉ\ncaf\xE9 cr\xE8me\n"),
                file(QStringLiteral("utf16.txt"), QByteArray("\xFF\xFE"
                                                             "h\0i\0\r\0\n\0\x16\x04\n\0",
                                                             12))};
    }
};

TEST_F(CountingText, RowsCountAndShowCharacters) {
    start();
    list(utf8Files());
    form().PushButton2_Click();
    // Counts are characters, not bytes: "日本語のテキスト" is 8, and "emoji 😀" is 8, with the emoji
    // counted once. The damaged file's second line still reads as "café crème", 10 characters.
    const std::vector<Row> expected = {{"12", "0000000012", QStringLiteral("café au lait")},
                                       {"12", "0000000012", QStringLiteral("naïve résumé")},
                                       {"8", "0000000008", QStringLiteral("日本語のテキスト")},
                                       {"8", "0000000008", QStringLiteral("emoji 😀")},
                                       {"6", "0000000006", QStringLiteral("Журнал")},
                                       {"4", "0000000004", QStringLiteral("CAFÉ")},
                                       {"10", "0000000010", QStringLiteral("café crème")},
                                       {"2", "0000000002", QStringLiteral("hi")},
                                       {"1", "0000000001", QStringLiteral("Ж")}};
    EXPECT_EQ(rows(), expected);
}

TEST_F(CountingText, TypedTextFindsTheCharactersWithAndWithoutMatchingCase) {
    struct Case {
        const char* text;
        bool matchCase;
        QStringList lines;
    };
    // Case ignored, "ж" also finds the single "Ж" line from the UTF-16 file; case matched,
    // "ЖУРНАЛ" finds nothing.
    for (const Case& c :
         {Case{"é", false, {"café au lait", "naïve résumé", "CAFÉ", "café crème"}},
          Case{"é", true, {"café au lait", "naïve résumé", "café crème"}}, Case{"журнал", false, {"Журнал"}},
          Case{"ЖУРНАЛ", true, {}}, Case{"ж", false, {"Журнал", "Ж"}}, Case{"テキスト", true, {"日本語のテキスト"}}}) {
        // Each case starts its own window and closes it at the end of the loop body.
        start();
        list(utf8Files());
        choose(1, QString::fromUtf8(c.text), c.matchCase);
        form().PushButton2_Click();
        EXPECT_EQ(lines(), c.lines) << c.text << (c.matchCase ? " matching case" : "");
        form().close();
    }
}

} // namespace
