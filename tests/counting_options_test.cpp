/*
 * Clicking one of three filter options must store "True" for it and "False" for the other two in
 * the settings, and the next start must show only that option checked, with no message. Each case
 * gives the option's number and the three values expected.
 */
#include "support/Form1Fixture.h"

#include <QRadioButton>

namespace {

struct OptionCase {
    const char* name;
    // One-based, so a case of 2 clicks options[1], which is Option2.
    int clicked;
    QStringList stored; // "Option1", "Option2", "Option3"
};

void PrintTo(const OptionCase& c, std::ostream* out) {
    *out << c.name;
}

class FilterOptionClicks : public Form1Fixture, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(FilterOptionClicks, StoreAllThreeAndComeBackAtTheNextStart) {
    start();
    QRadioButton* options[] = {form().Option1, form().Option2, form().Option3};
    options[GetParam().clicked - 1]->click();
    const QStringList stored = {settings.read(QStringLiteral("Option1"), {}),
                                settings.read(QStringLiteral("Option2"), {}),
                                settings.read(QStringLiteral("Option3"), {})};
    EXPECT_EQ(stored, GetParam().stored);
    // Starting again and taking the buttons afresh from form() checks what the start sets up, not
    // the buttons clicked earlier.
    start();
    QRadioButton* restored[] = {form().Option1, form().Option2, form().Option3};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(restored[i]->isChecked(), i == GetParam().clicked - 1) << "Option" << i + 1;
    EXPECT_TRUE(dialogs.messages().empty());
}

// Each case's name becomes its test's name, such as
// Clicks/FilterOptionClicks.StoreAllThreeAndComeBackAtTheNextStart/Option2.
INSTANTIATE_TEST_SUITE_P(Clicks, FilterOptionClicks,
                         ::testing::Values(OptionCase{"Option1", 1, {"True", "False", "False"}},
                                           OptionCase{"Option2", 2, {"False", "True", "False"}},
                                           OptionCase{"Option3", 3, {"False", "False", "True"}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
