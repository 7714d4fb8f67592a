#pragma once

#include <QPushButton>

namespace lumbra {

// A button of the tool palette: a plain push button with its picture centred and no caption, which shows
// the keyboard focus plainly.
class ToolButton : public QPushButton {
    Q_OBJECT

public:
    explicit ToolButton(const QPixmap& picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumbra
