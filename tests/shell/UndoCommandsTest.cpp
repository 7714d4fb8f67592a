/*
 * Takes undo and redo through the menu items and shortcuts of the real window and compares whole
 * canvas images before and after. Tests keep the surface at each stage, make steps by dragging,
 * inverting, erasing or opening a picture, then step back and check that the matching image
 * returns. They also check what undo must leave alone: tool, pen width, options and caption.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "support/CanvasExpectations.h"
#include "support/MainWindowFixture.h"

namespace lumbra {
namespace {

// Undo and redo through the real window's menu and shortcuts.
class UndoCommands : public MainWindowFixture {
protected:
    // Whether a step is offered is read from the menu item's enabled state, which is what the user
    // sees.
    bool undoOffered() const { return form->MnuDeshacer->isEnabled(); }
    bool redoOffered() const { return form->MnuRehacer->isEnabled(); }
};

TEST_F(UndoCommands, TheItemsStandLastInAccionesAndAreOfferedOnlyWithAStepToTake) {
    const QList<QAction*> items = form->MnuAcciones->actions();
    // Stops here if there are fewer than three items, since the lines below index from the end.
    ASSERT_GE(items.size(), 3);
    EXPECT_TRUE(items[items.size() - 3]->isSeparator());
    EXPECT_EQ(items[items.size() - 2], form->MnuDeshacer);
    EXPECT_EQ(items.last(), form->MnuRehacer);
    EXPECT_EQ(form->MnuDeshacer->text(), "&Deshacer");
    EXPECT_EQ(form->MnuRehacer->text(), "&Rehacer");
    EXPECT_EQ(form->MnuDeshacer->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(form->MnuRehacer->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));

    // A fresh window has nothing to take back. One stroke then moves back and forth between the
    // two items: after the undo only redo is offered, after the redo only undo.
    EXPECT_FALSE(undoOffered());
    EXPECT_FALSE(redoOffered());
    drag({{10, 10}, {40, 20}, {60, 50}});
    EXPECT_TRUE(undoOffered());
    shortcut(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(undoOffered());
    EXPECT_TRUE(redoOffered());
    shortcut(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(undoOffered());
    EXPECT_FALSE(redoOffered());
}

TEST_F(UndoCommands, AWholeStrokeIsOneStepAndANewStepDropsTheRedo) {
    const Surface blank = form->Picture2->surface();
    drag({{10, 10}, {40, 20}, {60, 50}, {90, 30}});
    const Surface stroke = form->Picture2->surface();
    // If the stroke left no mark, the comparisons below would hold whatever undo did.
    ASSERT_FALSE(sameImage(stroke, blank));
    form->MnuDeshacer->trigger();
    EXPECT_TRUE(sameImage(form->Picture2->surface(), blank)) << "the whole stroke went at once";
    form->MnuRehacer->trigger();
    EXPECT_TRUE(sameImage(form->Picture2->surface(), stroke));
    // Undoes once more so that a redo is waiting when the next stroke is drawn; without it the
    // last check would prove nothing.
    form->MnuDeshacer->trigger();
    drag({{100, 100}, {120, 110}});
    EXPECT_FALSE(redoOffered()) << "a new step after an undo drops the redo";
}

TEST_F(UndoCommands, ShapesInversionAndErasingAreStepsThatChangeNoSetting) {
    click(form->Command[5]);  // the outlined box
    form->MnuTrazo[3]->trigger();
    const Surface blank = form->Picture2->surface();
    drag({{20, 20}, {120, 90}});
    const Surface boxed = form->Picture2->surface();
    shortcut(Qt::Key_I, Qt::ControlModifier);  // inverts the canvas, and draws inverting from now on
    const Surface inverted = form->Picture2->surface();
    ASSERT_FALSE(sameImage(inverted, boxed));
    form->MnuBorrar->trigger();

    // Steps come back in reverse order: the erasing, then the inversion, then the box, each
    // matched against the surface kept before that step.
    form->MnuDeshacer->trigger();
    EXPECT_TRUE(sameImage(form->Picture2->surface(), inverted)) << "erasing undone";
    form->MnuDeshacer->trigger();
    EXPECT_TRUE(sameImage(form->Picture2->surface(), boxed)) << "the inversion undone";
    form->MnuDeshacer->trigger();
    EXPECT_TRUE(sameImage(form->Picture2->surface(), blank)) << "the box undone";
    // These settings were chosen before or along with the undone steps and must still stand after
    // three undos, including the inverting draw mode that came with the inversion.
    EXPECT_EQ(form->Text1->text(), "Rectangulo");
    EXPECT_EQ(form->Picture2->drawWidth(), 3);
    EXPECT_TRUE(form->MnuInvertircolo->isChecked()) << "undo changes no option";
    EXPECT_EQ(form->Picture2->drawMode(), 6);
    EXPECT_EQ(form->windowTitle(), "Lumbra - Dibujo");
}

TEST_F(UndoCommands, UndoingAnOpenBringsBackTheCanvasAndTheRangesFollowItsSize) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("grande.png"));
    QImage picture(900, 700, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(path));
    // Something is drawn before the picture is opened, so undoing the open must bring back this
    // drawing and not just a blank canvas.
    drag({{10, 10}, {40, 20}});
    const Surface drawn = form->Picture2->surface();
    // The path is what the open dialog will answer, so it has to be queued before the menu item is
    // triggered.
    desktop.dialogs.answers.push_back(path);
    form->MnuAbrir->trigger();
    // The range is in twips at 15 to a pixel and counts two pixels more than the picture: (900 +
    // 2) * 15 = 13530.
    ASSERT_EQ(form->HScroll1->max(), 902 * 15);

    form->MnuDeshacer->trigger();
    EXPECT_TRUE(sameImage(form->Picture2->surface(), drawn));
    EXPECT_EQ(form->HScroll1->max(), 345 * 15) << "the ranges follow the canvas size back";
    EXPECT_EQ(form->VScroll1->max(), 353 * 15);
    EXPECT_EQ(form->windowTitle(), "Lumbra - grande.png") << "the caption stays";
    // Redo has to bring back both the opened picture's size and the ranges that go with it.
    form->MnuRehacer->trigger();
    EXPECT_EQ(form->Picture2->surface().width(), 900);
    EXPECT_EQ(form->HScroll1->max(), 902 * 15);
}

}  // namespace
}  // namespace lumbra
