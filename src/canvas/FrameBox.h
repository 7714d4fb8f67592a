#pragma once

#include <QWidget>

namespace lumbra {

// The frame around the canvas: a plain picture box with a one-pixel border whose inside clips the
// canvas. It measures in twips and keeps no image of its own.
class FrameBox : public QWidget {
    Q_OBJECT

public:
    explicit FrameBox(QWidget* parent = nullptr);

    // Where children go: the area inside the border, which clips them.
    QWidget* clientArea() const { return clientArea_; }
    float widthTwips() const;
    float heightTwips() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* clientArea_;
};

}  // namespace lumbra
