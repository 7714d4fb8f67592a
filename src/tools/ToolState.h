#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QString>

#include "canvas/PictureBox.h"

namespace lumbra {

// The tool names, compared by exact text.
inline const QString kContinuo = QStringLiteral("Continuo");
inline const QString kPunto = QStringLiteral("Punto");
inline const QString kRectangulo = QStringLiteral("Rectangulo");
inline const QString kCirculo = QStringLiteral("Circulo");

// The tool state lives in controls: the tool name in a hidden line edit, the rectangle fill option in a
// hidden check box, and the canvas's own fill style and draw mode.
struct ToolState {
    QLineEdit& toolName;
    QCheckBox& fillOption;
    PictureBox& canvas;
};

// Makes the assignments of one palette button (1 to 8, not 4), in the button's own order.
void chooseTool(int commandNumber, const ToolState& state);

// What Load makes the current tool.
void chooseStartingTool(const ToolState& state);

}  // namespace lumbra
