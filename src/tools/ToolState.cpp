/*
 * Turns a palette command number into a row of a fixed table and applies that row's assignments,
 * one by one, to the controls and the canvas that hold the tool state. A setting that a row does
 * not name keeps its earlier value, so the outcome of a choice can depend on the tool chosen
 * before it.
 */
#include "tools/ToolState.h"

#include <algorithm>
#include <array>
#include <vector>

namespace lumbra {
namespace {

struct Assignment {
    enum class Setting { ToolName, FillOption, FillStyle, DrawMode };
    Setting setting;
    int value = 0;
    const QString* toolName = nullptr;
};

using Setting = Assignment::Setting;

// Keeps the address of the name, not a copy: the argument must live as long as the table does.
Assignment name(const QString& tool) { return {Setting::ToolName, 0, &tool}; }
Assignment fillOption(int value) { return {Setting::FillOption, value}; }
Assignment fillStyle(int value) { return {Setting::FillStyle, value}; }
Assignment drawMode(int value) { return {Setting::DrawMode, value}; }

struct ToolButton {
    int command;
    std::vector<Assignment> assignments;
};

// Row 6 names no fill style: choosing 8 and then 6 leaves the style at 0, while 8 and then 5 puts
// it back to 1.
const std::array<ToolButton, 7>& toolButtons() {
    static const std::array<ToolButton, 7> buttons = {{
        {1, {name(kContinuo), fillStyle(1), drawMode(13)}},
        {2, {drawMode(10), name(kCirculo), fillStyle(0)}},
        {3, {name(kPunto), drawMode(13)}},
        {5, {name(kRectangulo), fillOption(0), fillStyle(1), drawMode(13)}},
        {6, {name(kRectangulo), fillOption(1), drawMode(13)}},
        {7, {name(kCirculo), fillOption(0), fillStyle(1), drawMode(13)}},
        {8, {name(kCirculo), fillStyle(0), drawMode(13)}},
    }};
    return buttons;
}

void apply(const Assignment& assignment, const ToolState& state) {
    switch (assignment.setting) {
        case Setting::ToolName:
            state.toolName.setText(*assignment.toolName);
            break;
        case Setting::FillOption:
            state.fillOption.setCheckState(assignment.value ? Qt::Checked : Qt::Unchecked);
            break;
        case Setting::FillStyle:
            state.canvas.setFillStyle(assignment.value);
            break;
        case Setting::DrawMode:
            state.canvas.setDrawMode(assignment.value);
            break;
    }
}

}  // namespace

void chooseTool(int commandNumber, const ToolState& state) {
    const auto& buttons = toolButtons();
    const auto button = std::find_if(buttons.begin(), buttons.end(),
                                     [&](const ToolButton& b) { return b.command == commandNumber; });
    // A number without a row, such as 4, changes nothing.
    if (button == buttons.end()) return;
    for (const Assignment& assignment : button->assignments) apply(assignment, state);
}

void chooseStartingTool(const ToolState& state) { state.toolName.setText(kContinuo); }

}  // namespace lumbra
