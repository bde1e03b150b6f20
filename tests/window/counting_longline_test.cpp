#include "counting/ResultsModel.h"
#include "platform/system/CodePage.h"
#include "platform/widgets/ListTableView.h"
#include "support/Form1Fixture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <string>

namespace {

// A minified-looking line of `length` bytes: every byte of the code page but the line feed and the
// CR, so that accented letters, the code page's own "…" (0x85) and NUL all take part; it holds
// "needle" only near its end, far past what the list shows.
std::string longLine(std::size_t length) {
    std::string line(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>((i * 7 + i / 256) % 256);
        if (byte == '\n' || byte == '\r') byte = ';';
        line[i] = static_cast<char>(byte);
    }
    if (length >= 20) line.replace(length - 10, 6, "needle");
    return line;
}

struct LongLineCase {
    const char* name;
    std::size_t length;
    int option; // 3: every line (rows in the file's buffer); 1: lines holding "needle" (copied rows)
};

void PrintTo(const LongLineCase& c, std::ostream* out) {
    *out << c.name;
}

class LongLines : public Form1Fixture, public ::testing::WithParamInterface<LongLineCase> {};

// The list shows a long line's first characters and a mark that it goes on; the count, the key,
// the sort and the saved file use the whole line.
TEST_P(LongLines, ShowAPrefixButCountSortAndSaveTheWholeLine) {
    const LongLineCase& c = GetParam();
    const std::string line = longLine(c.length);
    const QByteArray bytes =
        QByteArray("needle one\r\n") + QByteArray(line.data(), line.size()) + QByteArray("\r\nneedle three, short\n");
    start();
    form().fileRows().append(work.write(QStringLiteral("min.js"), bytes));
    (c.option == 1 ? form().Option1 : form().Option3)->setChecked(true);
    form().Text1->setText(QStringLiteral("needle"));
    form().PushButton2_Click();
    form().PushButton6_Click(); // highest first: the long line leads

    const ResultsModel& rows = form().resultRows();
    ASSERT_EQ(rows.rowCount(), 3);
    const auto cell = [&](int row, int column, int role = Qt::DisplayRole) {
        return rows.data(rows.index(row, column), role).toString();
    };
    const std::size_t shown = ResultsModel::kShownCharacters;
    const QString expected =
        c.length <= shown ? CodePage::decode(line) : CodePage::decode(std::string_view(line).substr(0, shown)) + u'…';
    EXPECT_EQ(cell(0, ResultsModel::LineColumn), expected);
    EXPECT_EQ(cell(0, ResultsModel::CountColumn), QString::number(c.length));
    EXPECT_EQ(cell(0, ResultsModel::KeyColumn), QStringLiteral("%1").arg(c.length, 10, 10, QLatin1Char('0')));
    EXPECT_EQ(cell(1, ResultsModel::LineColumn), QStringLiteral("needle three, short"));
    // Nothing the list can render (tool tips, accessibility, search) holds more than the prefix.
    for (int role = 0; role < Qt::UserRole; ++role)
        EXPECT_LE(cell(0, ResultsModel::LineColumn, role).size(), static_cast<qsizetype>(shown) + 1) << role;
    // The list paints the row.
    form().resize(900, 700);
    EXPECT_FALSE(form().ListView2->viewport()->grab().isNull());

    const QString saved = work.file(QStringLiteral("out.txt"));
    dialogs.answerSaveFile(saved);
    form().PushButton4_Click();
    EXPECT_EQ(work.read(saved), QByteArray::number(qulonglong(c.length)) + '\t' + QByteArray(line.data(), line.size()) +
                                    QByteArray("\r\n19\tneedle three, short\r\n10\tneedle one\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongLines,
                         ::testing::Values(LongLineCase{"AsLongAsShown", ResultsModel::kShownCharacters, 3},
                                           LongLineCase{"OneCharacterMore", ResultsModel::kShownCharacters + 1, 3},
                                           LongLineCase{"SeveralMegabytes", 3 << 20, 3},
                                           LongLineCase{"SeveralMegabytesFiltered", 3 << 20, 1}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
