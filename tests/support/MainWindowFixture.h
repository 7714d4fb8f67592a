#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "Patience.h"
#include "runtime/AppTitle.h"
#include "shell/Form1.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPlatform.h"

namespace lumbra {

// A real main window, loaded and shown as at start, with every desktop port scripted.
class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Form1>(desktop.platform, app);
        form->load();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kPatienceMs));
    }

    // The canvas point (x, y) in the canvas widget's own coordinates, past its border.
    static QPoint onCanvas(int x, int y) { return {x + PictureBox::kBorder, y + PictureBox::kBorder}; }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Press at the first point, move through the rest, release at the last, all with one button.
    void drag(std::initializer_list<QPoint> canvasPoints, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint* points = canvasPoints.begin();
        QTest::mousePress(form->Picture2, button, Qt::NoModifier, onCanvas(points[0].x(), points[0].y()));
        for (std::size_t i = 1; i < canvasPoints.size(); ++i)
            QTest::mouseMove(form->Picture2, onCanvas(points[i].x(), points[i].y()));
        const QPoint last = points[canvasPoints.size() - 1];
        QTest::mouseRelease(form->Picture2, button, Qt::NoModifier, onCanvas(last.x(), last.y()));
    }

    void shortcut(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key(key),
                        modifiers);
    }

    ScriptedPlatform desktop;
    AppTitle app{QStringLiteral("Lumbra")};
    std::unique_ptr<Form1> form;
};

}  // namespace lumbra
