#pragma once

#include <QWidget>

namespace lumbra {

// The classic keyboard-focus mark: a dotted frame inside the widget, drawn over what the widget painted,
// so that a keyboard user sees which control the arrows and the space bar will move. Nothing when the
// widget does not have the focus; the layout never changes.
void paintFocusFrame(QWidget& widget, int inset);

}  // namespace lumbra
