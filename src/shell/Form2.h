#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "runtime/ErrorModes.h"
#include "runtime/HandlerGuard.h"
#include "runtime/Ports.h"

namespace lumbra {

// The About box: made anew for each opening, centred on the screen when first shown, modal, and closed
// only by its Ok button.
class Form2 : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidthTwips = 4380;
    static constexpr int kClientHeightTwips = 3315;

    Form2(ScreenPort& screen, ErrObject& err, HandlerGuard& guard, QWidget* mainWindow);

    void Form_Resize();
    void Command1_Click();

    QLabel* Image1;
    QLabel* Label1;
    QPushButton* Command1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* label(const char* objectName, const QString& text, int left, int top, int width, int height);

    ScreenPort& screen_;
    ErrObject& err_;
    HandlerGuard& guard_;
    bool shownOnce_ = false;
};

}  // namespace lumbra
