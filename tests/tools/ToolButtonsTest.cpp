/*
 * Pins down what each palette button assigns: the tool name, the fill check box, the fill style
 * and the draw mode. The four values are read from the form as one record and compared whole after
 * a sequence of clicks. Buttons set only some of the values, so the outcome depends on the clicks
 * before, and the table covers both single clicks and sequences.
 */
#include <gtest/gtest.h>

#include "support/MainWindowFixture.h"

namespace lumbra {
namespace {

struct ToolSettings {
    QString toolName;
    Qt::CheckState fillOption;
    int fillStyle;
    int drawMode;

    // Compares all four members, so a row also fails when a button changes a setting it should
    // have left alone.
    friend bool operator==(const ToolSettings&, const ToolSettings&) = default;
    // Lets a failed comparison print both records readably.
    friend std::ostream& operator<<(std::ostream& out, const ToolSettings& s) {
        return out << s.toolName.toStdString() << " check=" << s.fillOption << " fillStyle=" << s.fillStyle
                   << " drawMode=" << s.drawMode;
    }
};

class ToolButtons : public MainWindowFixture {
protected:
    ToolSettings settings() const {
        return {form->Text1->text(), form->Check1->checkState(), form->Picture2->fillStyle(),
                form->Picture2->drawMode()};
    }
    // Clicks the buttons in turn and returns the settings after the last.
    ToolSettings after(std::initializer_list<int> buttons) {
        for (int number : buttons) click(form->Command[std::size_t(number)]);
        return settings();
    }
};

TEST_F(ToolButtons, StartWithTheFreehandToolInItsOwnSettings) {
    EXPECT_EQ(settings(), (ToolSettings{"Continuo", Qt::Unchecked, 1, 13}));
    // The text and the check box hold the settings but are not visible to the user; the tests read
    // them as state.
    EXPECT_FALSE(form->Text1->isVisible());
    EXPECT_FALSE(form->Check1->isVisible());
    EXPECT_EQ(form->Check1->text(), "Relleno");
}

TEST_F(ToolButtons, EachButtonMakesTheAssignmentsOfItsRowAndLeavesTheRest) {
    struct Case {
        std::initializer_list<int> clicks;
        ToolSettings expected;
    };
    // In {2, 6}, button 2 sets style 0 and mode 10; button 6 then sets the check and mode 13 but
    // not the style, which stays 0. In {6, 8, 1} the check from button 6 outlives two more tools,
    // while in {6, 7} button 7 clears it. Button 4 has no row: it toggles inverting.
    const Case cases[] = {
        // From the start settings: "Continuo", unchecked, fill style 1, mode 13.
        {{1}, {"Continuo", Qt::Unchecked, 1, 13}},
        {{2}, {"Circulo", Qt::Unchecked, 0, 10}},
        {{3}, {"Punto", Qt::Unchecked, 1, 13}},
        {{5}, {"Rectangulo", Qt::Unchecked, 1, 13}},
        {{6}, {"Rectangulo", Qt::Checked, 1, 13}},
        {{7}, {"Circulo", Qt::Unchecked, 1, 13}},
        {{8}, {"Circulo", Qt::Unchecked, 0, 13}},
        // A setting a button leaves alone keeps what came before.
        {{2, 6}, {"Rectangulo", Qt::Checked, 0, 13}},
        {{6, 3}, {"Punto", Qt::Checked, 1, 13}},
        {{6, 8}, {"Circulo", Qt::Checked, 0, 13}},
        {{6, 8, 1}, {"Continuo", Qt::Checked, 1, 13}},
        {{6, 7}, {"Circulo", Qt::Unchecked, 1, 13}},
        {{8, 5}, {"Rectangulo", Qt::Unchecked, 1, 13}},
        // Twice is as once.
        {{2, 2}, {"Circulo", Qt::Unchecked, 0, 10}},
        {{6, 6}, {"Rectangulo", Qt::Checked, 1, 13}},
    };
    for (const Case& c : cases) {
        // Settings carry over from click to click, so each case needs a new form. `Form_Load` is
        // called explicitly, before the form is shown and any button is clicked.
        form = std::make_unique<Form1>(desktop.platform, app);
        form->Form_Load();
        form->show();
        EXPECT_EQ(after(c.clicks), c.expected) << "after buttons " << *c.clicks.begin() << "...";
    }
}

TEST_F(ToolButtons, AToolChosenWhileInvertingDrawsInItsOwnModeAndTheMarkStays) {
    form->MnuInvertircolo->trigger();
    ASSERT_EQ(form->Picture2->drawMode(), 6);
    // Choosing a tool overwrites mode 6 with the tool's own mode, yet the menu mark stays. The
    // mark therefore does not tell which mode is in force.
    EXPECT_EQ(after({6}).drawMode, 13);
    EXPECT_EQ(after({2}).drawMode, 10);
    EXPECT_TRUE(form->MnuInvertircolo->isChecked());
}

TEST_F(ToolButtons, ThePaletteShowsNoCurrentTool) {
    for (int number = 1; number <= 8; ++number) {
        // A button that is not checkable cannot stay down in Qt, so the palette has no way to show
        // a chosen tool through its buttons' checked state.
        EXPECT_FALSE(form->Command[std::size_t(number)]->isCheckable()) << number;
        EXPECT_TRUE(form->Command[std::size_t(number)]->text().isEmpty()) << number;
    }
}

}  // namespace
}  // namespace lumbra
