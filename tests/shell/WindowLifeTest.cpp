#include <gtest/gtest.h>

#include <QTimer>
#include <cmath>

#include "shell/Form2.h"
#include "shell/Placement.h"
#include "support/MainWindowFixture.h"

namespace lumbra {
namespace {

using WindowLife = MainWindowFixture;

QPoint expectedPixels(QPointF twips) {
    return {int(std::nearbyint(twips.x() / 15)), int(std::nearbyint(twips.y() / 15))};
}

// Moves reach a window through the window system, so its corner is read once they have arrived.
QPoint cornerOnceMoved(const QWidget& window, QPoint expected) {
    static_cast<void>(QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == expected; }, 1000));
    return window.frameGeometry().topLeft();
}

TEST_F(WindowLife, ResizePlacesTheWindowFromTheScreenAndItsOuterSize) {
    for (QSizeF screen : {QSizeF(15360, 11520), QSizeF(12000, 9000), QSizeF(6000, 5000)}) {
        desktop.screen.size = screen;
        form->Form_Resize();
        const QPoint expected = expectedPixels(placementOnScreen(screen, outerSizeTwips(*form)));
        EXPECT_EQ(cornerOnceMoved(*form, expected), expected) << screen.width();
        EXPECT_EQ(form->Err.number(), 0);
    }
}

TEST_F(WindowLife, AMinimisedWindowRefusesToMoveAndResizeLetsThatPass) {
    form->move(300, 200);
    form->showMinimized();
    form->Form_Resize();
    EXPECT_EQ(form->Err.number(), kCannotMoveMinimisedForm);
    EXPECT_TRUE(desktop.messages.calls.empty());
}

TEST_F(WindowLife, RestoringAfterAMinimisePlacesTheWindowAgain) {
    form->move(300, 200);
    form->showMinimized();
    form->showNormal();
    const QPoint expected = expectedPixels(placementOnScreen(desktop.screen.size, outerSizeTwips(*form)));
    EXPECT_EQ(cornerOnceMoved(*form, expected), expected);
}

// Runs `check` on the About box once it is up, then presses its Ok button.
void whileAboutBoxIsOpen(const std::function<void(Form2&)>& check) {
    QTimer::singleShot(0, [check] {
        auto* box = qobject_cast<Form2*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The offscreen platform has no window manager to give a new window the focus.
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        check(*box);
        QTest::mouseClick(box->Command1, Qt::LeftButton);
    });
}

TEST_F(WindowLife, F1OpensTheCentredModalAboutBoxThatOnlyOkCloses) {
    bool checked = false;
    whileAboutBoxIsOpen([&](Form2& box) {
        EXPECT_EQ(box.windowTitle(), "Acerca de Lumbra");
        EXPECT_TRUE(box.isModal());
        EXPECT_EQ(box.size(), QSize(292, 221));
        const QPoint centred = expectedPixels(centredOnScreen(desktop.screen.size, outerSizeTwips(box)));
        EXPECT_EQ(cornerOnceMoved(box, centred), centred);
        EXPECT_EQ(box.focusWidget(), box.Command1) << "the only control that takes the focus";
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible()) << "Escape closes nothing";
        QTest::keyClick(&box, Qt::Key_F1);
        EXPECT_EQ(QApplication::activeModalWidget(), &box) << "F1 opens no second box";
        checked = true;
    });
    shortcut(Qt::Key_F1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WindowLife, TheAboutBoxShowsItsTextsAndIsLoadedAnewAndCentredAtEachOpening) {
    for (QSizeF screen : {QSizeF(15360, 11520), QSizeF(9000, 6000)}) {
        desktop.screen.size = screen;
        whileAboutBoxIsOpen([&](Form2& box) {
            EXPECT_EQ(box.Label1->text(), "Lumbra Version 1.0 25/07/2007");
            EXPECT_EQ(box.Label2->text(), "Esta aplicacion utiliza a CMDIALOG.VBX");
            EXPECT_EQ(box.Label3->text(), "Permite ver imagenes graficas");
            EXPECT_EQ(box.Label5->text(), "editarlas, guardarlas en varios formatos");
            EXPECT_TRUE(box.Label4->text().startsWith("Hecho por "));
            EXPECT_EQ(box.Command1->text(), "Ok");
            EXPECT_EQ(box.Image1->pixmap().size(), QSize(32, 32));
            EXPECT_TRUE(box.Label1->font().bold());
            const QPoint centred = expectedPixels(centredOnScreen(screen, outerSizeTwips(box)));
            EXPECT_EQ(cornerOnceMoved(box, centred), centred);
        });
        form->MnuAcerca->trigger();
    }
}

TEST_F(WindowLife, EnterPressesTheFocusedOkButton) {
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<Form2*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box->Command1, Qt::Key_Return);
    });
    form->MnuAcerca->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WindowLife, ClosingTheMainWindowTakesTheAboutBoxWithIt) {
    QTimer::singleShot(0, [this] { form->close(); });
    form->MnuAcerca->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(desktop.programEnd.ends, 1);
}

}  // namespace
}  // namespace lumbra
