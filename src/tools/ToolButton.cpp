/*
 * Shows the icon at its picture's own size, and paints the focus frame after the base button, on
 * top.
 */
#include "tools/ToolButton.h"

#include "canvas/FocusFrame.h"
#include "canvas/PixelArtIcon.h"

namespace lumbra {

ToolButton::ToolButton(const QPixmap& picture, QWidget* parent) : QPushButton(parent) {
    setIcon(pixelArtIcon({picture}));
    setIconSize(picture.size());
}

void ToolButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    paintFocusFrame(*this, 3);
}

}  // namespace lumbra
