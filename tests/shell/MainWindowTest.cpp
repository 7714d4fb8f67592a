/*
 * Checks the main window as it first appears (caption, geometry, drawing properties, focus, menus)
 * and then how it answers keys, menu items, closing and a failing handler. Each test gets a fresh
 * fixture with its own form and desktop, so no test depends on what another drew or answered. A
 * test that leads to a question queues its reply in desktop.messages.answers before the action
 * that asks, then reads what was shown from desktop.messages.calls. Ending the program is counted
 * in desktop.programEnd.ends, which lets a test go on checking afterwards.
 */
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QMouseEvent>

#include "support/CanvasExpectations.h"
#include "support/MainWindowFixture.h"
#include "support/Patience.h"

namespace lumbra {
namespace {

using MainWindow = MainWindowFixture;

// Converts at 15 twips to the pixel, so 495 becomes 33. The division drops any remainder, so sizes
// here should be multiples of 15, as those in the table below are.
QRect twips(int left, int top, int width, int height) {
    return {left / 15, top / 15, width / 15, height / 15};
}

TEST_F(MainWindow, CaptionBorderAndClientArea) {
    EXPECT_EQ(form->windowTitle(), "Lumbra - Dibujo");
    // In pixels the vertical bar ends at 448 + 17 = 465 and the horizontal one at 376 + 17 = 393,
    // which leaves 8 pixels free on the right and 7 below.
    EXPECT_EQ(form->centralWidget()->size(), QSize(473, 400));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the border is fixed";
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(app.title(), "Lumbra");
}

TEST_F(MainWindow, EveryControlStandsAtItsPlaceInTwips) {
    struct Case {
        QWidget* control;
        QRect expected;
    };
    // Qt gives geometry relative to a widget's parent, so equal corners, like those of Command[1]
    // and Picture2, need not be the same spot in the window. The bars overlap the edge of Picture1
    // by one pixel: it spans 88 + 361 = 449, while VScroll1 starts at 448.
    const Case cases[] = {
        {form->Command[1], twips(120, 120, 495, 495)},  {form->Command[2], twips(600, 120, 495, 495)},
        {form->Command[3], twips(120, 600, 495, 495)},  {form->Command[4], twips(600, 600, 495, 495)},
        {form->Command[5], twips(120, 1080, 495, 495)}, {form->Command[6], twips(600, 1080, 495, 495)},
        {form->Command[7], twips(120, 1560, 495, 495)}, {form->Command[8], twips(600, 1560, 495, 495)},
        {form->Text1, twips(120, 2160, 975, 285)},      {form->Check1, twips(120, 2520, 1095, 255)},
        {form->Picture1, twips(1320, 120, 5415, 5535)}, {form->VScroll1, twips(6720, 120, 255, 5535)},
        {form->HScroll1, twips(1320, 5640, 5655, 255)}, {form->Picture2, twips(120, 120, 5175, 5295)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.control->geometry(), c.expected) << c.control->objectName().toStdString();
    // The twip sizes are asked for separately from the pixel geometry. 5175 twips are 345 pixels,
    // and a border pixel on either side leaves the 343 expected of the surface.
    EXPECT_EQ(form->Picture2->widthTwips(), 5175);
    EXPECT_EQ(form->Picture2->heightTwips(), 5295);
    EXPECT_EQ(form->Picture2->surface().width(), 343) << "the border takes a pixel on each side";
    EXPECT_EQ(form->Picture1->widthTwips(), 5415);
    EXPECT_EQ(form->Picture1->heightTwips(), 5535);
}

TEST_F(MainWindow, TheCanvasStartsWithTheDescribedDrawingProperties) {
    const PictureBox& canvas = *form->Picture2;
    EXPECT_EQ(canvas.foreColor(), Colour(0x80000008u));
    EXPECT_EQ(canvas.backColor(), Colour(0x80000005u));
    EXPECT_EQ(canvas.fillColor(), Colour(0));
    EXPECT_EQ(canvas.fillStyle(), 1);
    EXPECT_EQ(canvas.drawMode(), 13);
    EXPECT_EQ(canvas.drawWidth(), 1);
    EXPECT_TRUE(canvas.autoSize());
}

TEST_F(MainWindow, TheHorizontalBarHasTheFocusAndTabWalksTheVisibleControlsInOrder) {
    EXPECT_EQ(QApplication::focusWidget(), form->HScroll1);
    std::vector<QString> visited;
    // Each name is recorded before its Tab is sent, so twelve rounds give twelve names and the
    // twelfth Tab must lead back to the first. The focus widget is looked up anew each time
    // because the key has to go to whatever holds the focus by then. Text1 and Check1 have places
    // in the window but must not turn up here.
    for (int step = 0; step < 12; ++step) {
        visited.push_back(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited,
              (std::vector<QString>{"HScroll1", "VScroll1", "Picture1", "Picture2", "Command1", "Command2",
                                    "Command3", "Command4", "Command5", "Command6", "Command7", "Command8"}));
    EXPECT_EQ(QApplication::focusWidget(), form->HScroll1) << "and round again";
}

TEST_F(MainWindow, TheFocusedBarOrButtonShowsTheFocusWithoutMoving) {
    const std::vector<QWidget*> controls = {form->HScroll1, form->VScroll1, form->Command[1],
                                            form->Command[8]};
    for (QWidget* control : controls) {
        const QRect place = control->geometry();
        control->setFocus();
        const QImage focused = control->grab().toImage();
        // Moving the focus to Picture2 takes it from the control, so the two grabs differ only if
        // the control draws its focus. The geometry check then rules out showing it by shifting or
        // resizing.
        form->Picture2->setFocus();
        const QImage unfocused = control->grab().toImage();
        EXPECT_NE(focused, unfocused) << control->objectName().toStdString() << " shows no focus";
        EXPECT_EQ(control->geometry(), place);
    }
}

TEST_F(MainWindow, TheBarsStartWithTheScrollBarDefaults) {
    for (const ScrollBar* bar : {form->HScroll1, form->VScroll1}) {
        EXPECT_EQ(bar->min(), 0);
        EXPECT_EQ(bar->max(), 32767);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(bar->smallChange(), 1);
        EXPECT_EQ(bar->largeChange(), 1);
    }
    // With both bars at 0 the canvas still stands at 120, 120: its place is not worked out from a
    // bar until that bar changes.
    EXPECT_EQ(form->Picture2->left(), 120);
    EXPECT_EQ(form->Picture2->top(), 120);
}

TEST_F(MainWindow, TheRightArrowMovesTheCanvasOneTwipThroughTheFocusedBar) {
    QTest::keyClick(form->HScroll1, Qt::Key_Right);
    EXPECT_EQ(form->HScroll1->value(), 1);
    // The position becomes the negated bar value, so the first step goes from 120 to -1 and not to
    // 119. It is kept in twips, finer than a pixel, or -1 would be lost in rounding.
    EXPECT_EQ(form->Picture2->left(), -1);
    EXPECT_EQ(form->Picture2->top(), 120) << "the other axis holds its place until its bar changes";
}

// The menu tree as a reader sees it: "caption\tshortcut" per item, "-" for separators, "<" and ">" around
// a submenu.
QStringList describe(const QMenu* menu) {
    QStringList lines;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            lines << "-";
        } else if (action->menu() != nullptr) {
            // The submenu's lines are appended flat between the two marks, so nesting shows only
            // through "<" and ">". An item without a shortcut still gets its tab, as in
            // "&Modificar Colores\t".
            lines << action->text() + " <" << describe(action->menu()) << ">";
        } else {
            lines << action->text() + "\t" + action->shortcut().toString();
        }
    }
    return lines;
}

TEST_F(MainWindow, TheMenuTree) {
    QStringList bar;
    for (const QAction* menu : form->menuBar()->actions()) bar << menu->text();
    EXPECT_EQ(bar, (QStringList{"&Fila", "&Acciones", "&Opciones", "&Ayuda"}));
    EXPECT_EQ(describe(form->MnuFila),
              (QStringList{"&Nuevo\tCtrl+N", "&Abrir\tCtrl+A", "&Guardar como\tCtrl+G", "-",
                           "&Pegar desde\tCtrl+T", "-", "&Salir\tF4"}));
    EXPECT_EQ(describe(form->MnuAcciones),
              (QStringList{"&Borrar\tDel", "&Copiar al portapapeles\tCtrl+C", "-",
                           "&Pegar del portapapeles\tCtrl+V", "&Borrar imagen...\tCtrl+B", "-",
                           "&Imprimir imagen\tCtrl+P", "-", "&Deshacer\tCtrl+Z", "&Rehacer\tCtrl+Y"}));
    // The trace widths 1 to 9 pair with the function key of the same number, but 10 goes with F11,
    // not F10.
    EXPECT_EQ(describe(form->MnuOpciones), (QStringList{"&Modificar Colores\t",
                                                        "-",
                                                        "&Invertir Colores\tCtrl+I",
                                                        "&Tamaño trazo <",
                                                        "&1\tCtrl+F1",
                                                        "&2\tCtrl+F2",
                                                        "&3\tCtrl+F3",
                                                        "&4\tCtrl+F4",
                                                        "&5\tCtrl+F5",
                                                        "&6\tCtrl+F6",
                                                        "&7\tCtrl+F7",
                                                        "&8\tCtrl+F8",
                                                        "&9\tCtrl+F9",
                                                        "&10\tCtrl+F11",
                                                        ">",
                                                        "-",
                                                        "A&mpliar\tCtrl++",
                                                        "&Reducir\tCtrl+-",
                                                        "Tamaño &real\tCtrl+0",
                                                        "A&justar a la ventana\tCtrl+J"}));
    EXPECT_EQ(describe(form->MnuAyuda), (QStringList{"&Acerca de...\tF1"}));
}

TEST_F(MainWindow, NoItemIsMarkedAndAllButUndoAndRedoAreEnabledAtStart) {
    for (const QMenu* menu :
         {form->MnuFila, form->MnuAcciones, form->MnuOpciones, form->MnuTrazos, form->MnuAyuda})
        for (const QAction* action : menu->actions()) {
            EXPECT_FALSE(action->isChecked()) << action->text().toStdString();
            EXPECT_TRUE(action->isVisible()) << action->text().toStdString();
            const bool nothingToTakeYet = action == form->MnuDeshacer || action == form->MnuRehacer;
            EXPECT_EQ(action->isEnabled(), !nothingToTakeYet) << action->text().toStdString();
        }
}

TEST_F(MainWindow, WindowShortcutsWorkWhereverTheFocusIs) {
    for (QWidget* focus :
         std::initializer_list<QWidget*>{form->HScroll1, form->VScroll1, form->Picture1, form->Picture2,
                                         form->Command[3], form->Command[8]}) {
        focus->setFocus();
        // The reply must be waiting before F4 raises the question. Six focus places with one F4
        // each give the six calls expected below, so Ctrl+F7 must not bring up a message.
        desktop.messages.answers.push_back(msgbox::kNo);
        shortcut(Qt::Key_F4);
        shortcut(Qt::Key_F7, Qt::ControlModifier);
    }
    EXPECT_EQ(desktop.messages.calls.size(), 6u);
    EXPECT_EQ(form->Picture2->drawWidth(), 7);
}

TEST_F(MainWindow, ARepeatedAccessKeyMovesBetweenItsItemsWithoutRunningEither) {
    // Counts runs of both items that share the access key B, so moving the highlight can be told
    // apart from triggering.
    int ran = 0;
    for (QAction* item : {form->MnuBorrar, form->mnuBorraimagen})
        QObject::connect(item, &QAction::triggered, form.get(), [&ran] { ++ran; });
    // popup() returns at once, unlike exec(), so the test can go on to send keys; it first waits
    // until the menu is really on screen.
    form->MnuAcciones->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->MnuAcciones, kPatienceMs));
    QTest::keyClick(form->MnuAcciones, Qt::Key_B);
    EXPECT_EQ(form->MnuAcciones->activeAction(), form->MnuBorrar);
    QTest::keyClick(form->MnuAcciones, Qt::Key_B);
    EXPECT_EQ(form->MnuAcciones->activeAction(), form->mnuBorraimagen);
    // The third press wraps from the second item to the first, which is the one Enter then runs.
    QTest::keyClick(form->MnuAcciones, Qt::Key_B);
    EXPECT_EQ(form->MnuAcciones->activeAction(), form->MnuBorrar);
    EXPECT_EQ(ran, 0);
    QTest::keyClick(form->MnuAcciones, Qt::Key_Return);
    EXPECT_EQ(ran, 1) << "Enter runs the highlighted item";
}

TEST_F(MainWindow, SalirAsksAndNoChangesNothing) {
    // Draws something first, so that the comparison at the end would notice a canvas that was
    // cleared.
    drag({{10, 10}, {50, 50}});
    const Surface before = form->Picture2->surface();
    desktop.messages.answers.push_back(msgbox::kNo);
    shortcut(Qt::Key_F4);
    ASSERT_EQ(desktop.messages.calls.size(), 1u);
    EXPECT_EQ(desktop.messages.calls[0].prompt, "¿Desea salir del Lumbra");
    EXPECT_EQ(desktop.messages.calls[0].buttons, 36);
    EXPECT_EQ(desktop.messages.calls[0].title, "Velumbra");
    EXPECT_EQ(desktop.programEnd.ends, 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Text1->text(), "Continuo");
    EXPECT_TRUE(sameImage(form->Picture2->surface(), before));
}

TEST_F(MainWindow, SalirEndsOnYes) {
    desktop.messages.answers.push_back(msgbox::kYes);
    form->MnuSale->trigger();
    EXPECT_EQ(desktop.programEnd.ends, 1);
}

TEST_F(MainWindow, ClosingTheWindowEndsAtOnceWithoutAQuestion) {
    // There is a fresh drawing to lose and no reply queued: closing must end the program without
    // asking, unlike the menu item.
    drag({{10, 10}, {50, 50}});
    form->close();
    EXPECT_TRUE(desktop.messages.calls.empty());
    EXPECT_EQ(desktop.programEnd.ends, 1);
}

TEST_F(MainWindow, AnErrorInAHandlerIsShownWithItsNumberAndTheProgramGoesOn) {
    // A freehand point beyond the 32-bit range cannot be stored: the runtime's message, then business as
    // usual.
    QTest::mousePress(form->Picture2, Qt::LeftButton, Qt::NoModifier, onCanvas(10, 10));
    // The event is built by hand because QTest takes whole-number points, and 3e9 exceeds the
    // largest 32-bit integer, 2147483647. A move changes no button, hence NoButton, while
    // LeftButton among the held ones keeps it part of the stroke begun by the press.
    QMouseEvent farAway(QEvent::MouseMove, QPointF(3e9, 20), QPointF(3e9, 20), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(form->Picture2, &farAway);
    ASSERT_EQ(desktop.messages.calls.size(), 1u);
    EXPECT_TRUE(desktop.messages.calls[0].prompt.contains("'6'"));
    EXPECT_EQ(desktop.messages.calls[0].title, "Lumbra");
    QTest::mouseMove(form->Picture2, onCanvas(40, 10));
    QTest::mouseRelease(form->Picture2, Qt::LeftButton, Qt::NoModifier, onCanvas(40, 10));
    // Pixel 30, 10 lies between the press at 10 and the move to 40, where no event landed, so it
    // is black only if the stroke was joined across the failed point. The mask leaves out the top
    // byte and compares the colour alone.
    EXPECT_EQ(form->Picture2->surface().pixel(30, 10) & 0xFFFFFFu, 0x000000u) << "drawing goes on";
    EXPECT_EQ(desktop.programEnd.ends, 0);
}

}  // namespace
}  // namespace lumbra
