#pragma once

#include <QScrollBar>
#include <cstdint>

namespace lumbra {

// A scroll bar with the classic properties: Min, Max, Value, SmallChange and LargeChange, all 16-bit.
// It reports Change when its value has changed and Scroll while the thumb is being dragged.
class ScrollBar : public QScrollBar {
    Q_OBJECT

public:
    ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    std::int16_t min() const { return min_; }
    void setMin(std::int16_t value);
    std::int16_t max() const { return max_; }
    void setMax(std::int16_t value);
    std::int16_t value() const { return std::int16_t(QScrollBar::value()); }
    std::int16_t smallChange() const { return std::int16_t(singleStep()); }
    // A step below 1 is refused with the invalid-property-value error and the old step kept.
    void setSmallChange(std::int16_t step);
    std::int16_t largeChange() const { return std::int16_t(pageStep()); }
    void setLargeChange(std::int16_t step);

signals:
    void change();
    void scroll();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyRange();

    std::int16_t min_ = 0;
    std::int16_t max_ = 32767;
    int valueAtPress_ = 0;
};

}  // namespace lumbra
