/*
 * Checks where the main window and the About box stand, and how the box opens and closes. The
 * screen size comes from the fixture's desktop, so tests change it and compare the real window's
 * corner with one worked out here. The About box is modal, so its checks run in a callback given
 * to OnModal before the box is opened, and results are carried out through captured flags.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shell/Form2.h"
#include "support/MainWindowFixture.h"
#include "support/OnModal.h"
#include "support/Patience.h"

namespace lumbra {
namespace {

using WindowLife = MainWindowFixture;

// Where a window of this outer size (in pixels) stands, in pixels, at 15 twips a pixel: worked out here by
// hand from the twips, not by the program's own functions.
QPoint placedAt(QSizeF screenTwips, QSize outer) {
    // For a window 473 pixels wide on a 15360 twip screen: 473 * 15 = 7095, (15360 - 7095) / 29 =
    // 285 twips, and 285 / 15 = 19 pixels.
    const double left = (screenTwips.width() - outer.width() * 15.0) / 29;
    const double top = (screenTwips.height() - outer.height() * 15.0) / 29;
    return {int(std::nearbyint(left / 15)), int(std::nearbyint(top / 15))};
}
QPoint centredAt(QSizeF screenTwips, QSize outer) {
    // The free space in whole twips, halved toward zero.
    const int left = int(std::nearbyint(screenTwips.width() - outer.width() * 15.0)) / 2;
    const int top = int(std::nearbyint(screenTwips.height() - outer.height() * 15.0)) / 2;
    return {int(std::nearbyint(left / 15.0)), int(std::nearbyint(top / 15.0))};
}

// Moves reach a window through the window system, so its corner is read once they have arrived.
QPoint cornerOnceMoved(const QWidget& window, QPoint expected) {
    // The result of the wait is ignored on purpose: after a timeout the actual corner is returned,
    // so the caller's comparison fails and shows both points.
    static_cast<void>(
        QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == expected; }, kPatienceMs));
    return window.frameGeometry().topLeft();
}

TEST_F(WindowLife, ResizePlacesTheWindowFromTheScreenAndItsOuterSize) {
    for (QSizeF screen : {QSizeF(15360, 11520), QSizeF(12000, 9000), QSizeF(6000, 5000)}) {
        desktop.screen.size = screen;
        form->Form_Resize();
        // The size includes the window frame, which is only known from the live window, so the
        // expected corner is worked out anew for each screen.
        const QPoint expected = placedAt(screen, form->frameGeometry().size());
        EXPECT_EQ(cornerOnceMoved(*form, expected), expected) << screen.width();
        EXPECT_EQ(form->Err.number(), 0);
    }
}

TEST_F(WindowLife, AMinimisedWindowRefusesToMoveAndResizeLetsThatPass) {
    form->move(300, 200);
    form->showMinimized();
    form->Form_Resize();
    // The error is recorded in Err but no message box appears, so the handler carried on past the
    // refused move.
    EXPECT_EQ(form->Err.number(), kCannotMoveMinimisedForm);
    EXPECT_TRUE(desktop.messages.calls.empty());
}

TEST_F(WindowLife, RestoringAfterAMinimisePlacesTheWindowAgain) {
    // The window is first moved elsewhere, and nothing here calls Form_Resize, so the placement
    // has to come from the restore itself.
    form->move(300, 200);
    form->showMinimized();
    form->showNormal();
    const QPoint expected = placedAt(desktop.screen.size, form->frameGeometry().size());
    EXPECT_EQ(cornerOnceMoved(*form, expected), expected);
}

TEST_F(WindowLife, F1OpensTheCentredModalAboutBoxThatOnlyOkCloses) {
    bool closedByOk = false;
    // The callback must be in place before F1 is pressed, because it is what clicks Ok while the
    // box is up.
    OnModal<Form2> user([&](Form2& box) {
        EXPECT_EQ(box.windowTitle(), "Acerca de Lumbra");
        EXPECT_TRUE(box.isModal());
        EXPECT_EQ(box.size(), QSize(292, 221));
        const QPoint centred = centredAt(desktop.screen.size, box.frameGeometry().size());
        EXPECT_EQ(cornerOnceMoved(box, centred), centred);
        EXPECT_EQ(box.focusWidget(), box.Command1) << "the only control that takes the focus";
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible()) << "Escape closes nothing";
        QTest::keyClick(&box, Qt::Key_F1);
        EXPECT_EQ(QApplication::activeModalWidget(), &box) << "F1 opens no second box";
        QTest::mouseClick(box.Command1, Qt::LeftButton);
        // Read right after the click, so it shows that the click closed the box and not something
        // later.
        closedByOk = !box.isVisible();
    });
    shortcut(Qt::Key_F1);
    EXPECT_TRUE(user.ran()) << "no modal About box came up";
    EXPECT_TRUE(closedByOk);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WindowLife, TheAboutBoxShowsItsTextsAndIsLoadedAnewAndCentredAtEachOpening) {
    // The screen changes between the two openings, so a box that kept its first position would be
    // off centre the second time.
    for (QSizeF screen : {QSizeF(15360, 11520), QSizeF(9000, 6000)}) {
        desktop.screen.size = screen;
        OnModal<Form2> user([&](Form2& box) {
            EXPECT_EQ(box.Label1->text(), "Lumbra Version 1.0 25/07/2007");
            EXPECT_EQ(box.Label2->text(), "Esta aplicacion utiliza a CMDIALOG.VBX");
            EXPECT_EQ(box.Label3->text(), "Permite ver imagenes graficas");
            EXPECT_EQ(box.Label5->text(), "editarlas, guardarlas en varios formatos");
            EXPECT_TRUE(box.Label4->text().startsWith("Hecho por "));
            EXPECT_EQ(box.Command1->text(), "Ok");
            EXPECT_EQ(box.Image1->pixmap().size(), QSize(32, 32));
            EXPECT_TRUE(box.Label1->font().bold());
            const QPoint centred = centredAt(screen, box.frameGeometry().size());
            EXPECT_EQ(cornerOnceMoved(box, centred), centred);
        });
        form->MnuAcerca->trigger();
        EXPECT_TRUE(user.ran()) << "no modal About box came up";
    }
}

TEST_F(WindowLife, EnterPressesTheFocusedOkButton) {
    bool closedByEnter = false;
    OnModal<Form2> user([&](Form2& box) {
        // The key goes to the button itself, which has to react to Return as it would to a click.
        QTest::keyClick(box.Command1, Qt::Key_Return);
        closedByEnter = !box.isVisible();
    });
    form->MnuAcerca->trigger();
    EXPECT_TRUE(user.ran()) << "no modal About box came up";
    EXPECT_TRUE(closedByEnter);
}

TEST_F(WindowLife, ClosingTheMainWindowTakesTheAboutBoxWithIt) {
    bool closedWithTheWindow = false;
    OnModal<Form2> user([&](Form2& box) {
        // The main window is closed from within the modal box; the box must be gone by the time
        // close() returns, and the program's end must be counted exactly once.
        form->close();
        closedWithTheWindow = !box.isVisible();
    });
    form->MnuAcerca->trigger();
    EXPECT_TRUE(user.ran()) << "no modal About box came up";
    EXPECT_TRUE(closedWithTheWindow);
    EXPECT_EQ(desktop.programEnd.ends, 1);
}

}  // namespace
}  // namespace lumbra
