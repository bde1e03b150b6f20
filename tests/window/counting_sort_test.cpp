/*
 * Checks Form1's two sort buttons on counted rows: PushButton6 orders by count descending and
 * PushButton7 ascending, both by number and keeping the count order for equal counts. countFile
 * replaces the file list with one freshly written input and counts it, and column() reads one
 * results column as displayed text.
 */
#include "counting/ResultsModel.h"
#include "platform/widgets/ListTableView.h"
#include "support/Form1Fixture.h"

#include <QRadioButton>

namespace {

class Sorting : public Form1Fixture {
protected:
    void SetUp() override {
        start();
        form().Option3->setChecked(true);
    }
    void countFile(const QByteArray& bytes) {
        form().fileRows().clear();
        // files_ numbers each input, so every count writes a new file: in1.txt, in2.txt and on.
        form().fileRows().append(work.write(QStringLiteral("in%1.txt").arg(++files_), bytes));
        form().PushButton2_Click();
    }
    QStringList column(int column) {
        const ResultsModel& model = form().resultRows();
        QStringList cells;
        for (int i = 0; i < model.rowCount(); ++i)
            cells << model.data(model.index(i, column), Qt::DisplayRole).toString();
        return cells;
    }
    QStringList lines() { return column(ResultsModel::LineColumn); }

private:
    int files_ = 0;
};

QByteArray linesOf(const std::vector<int>& lengths, char fill = 'x') {
    QByteArray bytes;
    for (int length : lengths)
        bytes += QByteArray(length, fill) + "\r\n";
    return bytes;
}

TEST_F(Sorting, CountsSortAsNumbersBothWays) {
    countFile(linesOf({10, 9, 100}));
    form().PushButton6_Click();
    EXPECT_EQ(column(0), (QStringList{"100", "10", "9"}));
    // The second column is the count padded with zeros to ten digits.
    EXPECT_EQ(column(1), (QStringList{"0000000100", "0000000010", "0000000009"}));
    form().PushButton7_Click();
    EXPECT_EQ(column(0), (QStringList{"9", "10", "100"}));
    EXPECT_EQ(form().pointer().code(), PointerCode::Default);
    EXPECT_TRUE(dialogs.messages().size() == 1u); // only the count's "Done."
}

TEST_F(Sorting, EqualCountsKeepTheirCountOrderEitherWay) {
    countFile("b2\na1\nccc\nb3\nzz\nq\n");
    form().PushButton6_Click();
    // ccc has 3 bytes and leads; b2, a1, b3 and zz tie at 2 and keep their count order; q at 1
    // ends the list.
    EXPECT_EQ(lines(), (QStringList{"ccc", "b2", "a1", "b3", "zz", "q"}));
    form().PushButton7_Click();
    EXPECT_EQ(lines(), (QStringList{"q", "b2", "a1", "b3", "zz", "ccc"}));
}

TEST_F(Sorting, CountsBeyondSixteenBitsSortToo) {
    // Counts of 65536 and more take the two-pass sort.
    countFile(linesOf({70000, 3, 65536, 65535, 131072, 3}, 'y'));
    form().PushButton6_Click();
    // 65535 and 65536 sit on either side of the 16-bit bound and must still sort apart.
    EXPECT_EQ(column(0), (QStringList{"131072", "70000", "65536", "65535", "3", "3"}));
    form().PushButton7_Click();
    EXPECT_EQ(column(0), (QStringList{"3", "3", "65535", "65536", "70000", "131072"}));
}

TEST_F(Sorting, RowsOfALaterCountArePlacedByTheSortedMode) {
    countFile(linesOf({2, 5}));
    form().PushButton6_Click();
    countFile(linesOf({1, 7, 4}));
    // Rows counted after a sort are placed in its descending order, not appended.
    EXPECT_EQ(column(0), (QStringList{"7", "4", "1"}));
    form().PushButton5_Click(); // clearing keeps the sorted mode
    countFile(linesOf({3, 8}));
    EXPECT_EQ(column(0), (QStringList{"8", "3"}));
}

TEST_F(Sorting, AnEmptyListIsLeftAsItWas) {
    form().PushButton6_Click();
    form().PushButton7_Click();
    countFile(linesOf({1, 3, 2}));
    // Sorting an empty list sets no mode, so later rows stay in count order.
    EXPECT_EQ(column(0), (QStringList{"1", "3", "2"})); // still in count order
    EXPECT_TRUE(dialogs.allScripted());
}

TEST_F(Sorting, ClearingAnEmptyListShowsNothing) {
    form().PushButton5_Click();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(form().resultRows().rowCount(), 0);
}

} // namespace
