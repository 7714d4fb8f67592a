/*
 * Drives the canvas commands of a whole main window by shortcut or menu action, then checks the
 * canvas, the caption, the clipboard and the print jobs. The ports in desktop play the world
 * outside: a test scripts them first, with a dialog answer, a clipboard file or a printer failure,
 * then gives the command and reads what they recorded. Messages and jobs pile up in the ports, so
 * loops that count messages clear them for each case. Where firstDifference is used, an empty
 * string means equal pictures.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "formats/ImageBridge.h"
#include "runtime/HandlerGuard.h"
#include "runtime/MessageBoxCodes.h"
#include "support/CanvasExpectations.h"
#include "support/MainWindowFixture.h"
#include "support/TestPictures.h"

namespace lumbra {
namespace {

Surface pixelsOf(const QImage& image) { return pictureFromImage(image).pixels(); }

// The five canvas commands and the print, through the real window with scripted ports.
class CanvasCommands : public MainWindowFixture {
protected:
    // The base class has to set up first. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // Opens a patterned picture through "&Abrir", as a user would.
    void openPicture(int width, int height) {
        const QString path = folder.filePath(QStringLiteral("foto.png"));
        ASSERT_TRUE(patterned(width, height).save(path, "PNG"));
        // The answer must be waiting before the trigger, since the command asks the dialog for its
        // path while it runs.
        desktop.dialogs.answers.push_back(path);
        form->MnuAbrir->trigger();
        ASSERT_EQ(form->Picture2->surface().width(), width);
    }
    void drawSomething() { drag({{5, 5}, {60, 40}}); }
    Surface blankCanvas() const { return CanvasExpectations{*form->Picture2}.blank(); }

    // Everything that none of the commands may change.
    struct Settings {
        QString tool;
        bool fillOption;
        Colour foreColour, fillColour;
        int fillStyle, drawMode, drawWidth;
        bool inverting, widthFiveMarked;
        int hMin, hMax, hValue, vMin, vMax, vValue;
        float left, top;
        // Compares all the fields, so one added to the struct is checked without further code
        // here.
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    // The values are matched to the fields by position. Many neighbours are of the same type, so
    // two swapped lines would still compile; keep both lists in one order.
    Settings settings() const {
        const PictureBox& canvas = *form->Picture2;
        return {form->Text1->text(),
                form->Check1->isChecked(),
                canvas.foreColor(),
                canvas.fillColor(),
                canvas.fillStyle(),
                canvas.drawMode(),
                canvas.drawWidth(),
                form->MnuInvertircolo->isChecked(),
                form->MnuTrazo[5]->isChecked(),
                form->HScroll1->min(),
                form->HScroll1->max(),
                form->HScroll1->value(),
                form->VScroll1->min(),
                form->VScroll1->max(),
                form->VScroll1->value(),
                canvas.left(),
                canvas.top()};
    }

    QTemporaryDir folder;
};

TEST_F(CanvasCommands, NoneOfTheCommandsTouchesToolPenInversionOrScrolling) {
    const struct {
        const char* name;
        QAction* Form1::*item;
    } commands[] = {
        {"Nuevo", &Form1::MnuNuevo},     {"Borrar imagen", &Form1::mnuBorraimagen},
        {"Borrar", &Form1::MnuBorrar},   {"Copiar", &Form1::MnuCopiaporta},
        {"Pegar", &Form1::MnuPegaporta}, {"Imprimir", &Form1::MnuImprimeimagen},
    };
    openPicture(700, 600);
    // Tool, pen, inversion and scrolling are set by hand first, so that a command which puts back
    // defaults gets noticed. The assertion below makes sure that some of these changes took hold
    // before anything is compared.
    click(form->Command[6]);
    form->MnuTrazo[5]->trigger();
    form->Picture2->setForeColor(Colour::rgb(10, 120, 200));
    form->Picture2->setFillColor(Colour::rgb(200, 10, 30));
    form->MnuInvertircolo->trigger();
    form->HScroll1->setValue(2000);
    form->VScroll1->setValue(1500);
    const Settings before = settings();
    ASSERT_TRUE(before.inverting && before.widthFiveMarked && before.hValue == 2000);
    // The commands run on one window, each on what the last one left, and are held against the
    // same snapshot, so a change cannot creep in unnoticed.
    for (const auto& command : commands) {
        // A picture of another size on the clipboard: the paste must not refit the bars to it.
        desktop.clipboard.file = fileOf(patterned(90, 80), "PNG");
        (form.get()->*command.item)->trigger();
        EXPECT_EQ(settings(), before) << command.name;
    }
    EXPECT_TRUE(desktop.messages.calls.empty());
    EXPECT_EQ(desktop.beep.beeps, 0);
}

TEST_F(CanvasCommands, NuevoEmptiesTheCanvasAtItsSizeAndNamesTheDrawing) {
    openPicture(400, 300);
    drawSomething();
    ASSERT_EQ(app.title(), "Lumbra - foto.png");
    shortcut(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(firstDifference(form->Picture2->surface(), blankCanvas()), "");
    EXPECT_EQ(form->Picture2->surface().width(), 400) << "an empty picture keeps the canvas's size";
    EXPECT_TRUE(form->Picture2->picture().isEmpty());
    EXPECT_EQ(form->windowTitle(), "Lumbra - Dibujo");
    EXPECT_EQ(app.title(), "Lumbra - Dibujo");
}

TEST_F(CanvasCommands, BorrarImagenEmptiesTheCanvasAndKeepsTheFileInTheCaption) {
    openPicture(400, 300);
    drawSomething();
    shortcut(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(firstDifference(form->Picture2->surface(), blankCanvas()), "");
    EXPECT_EQ(form->Picture2->surface().height(), 300);
    EXPECT_EQ(form->windowTitle(), "Lumbra - foto.png");
    EXPECT_EQ(app.title(), "Lumbra - foto.png");
    // The one call recorded is that of openPicture, so the command itself asked nothing.
    EXPECT_TRUE(desktop.dialogs.fileCalls.size() == 1) << "no dialog despite the ellipsis";
}

// The canvas's background is the desktop's window colour, whatever it is: with a dark blue one, emptying
// the canvas leaves every pixel that blue, and so does clearing a drawing made on the empty canvas.
TEST_F(CanvasCommands, EmptyingTheCanvasLeavesTheWindowColourWhateverItIs) {
    QPalette palette = form->Picture2->palette();
    palette.setColor(QPalette::Base, QColor(0x12, 0x34, 0x56));
    form->Picture2->setPalette(palette);
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } commands[] = {{"Nuevo", Qt::Key_N, Qt::ControlModifier},
                    {"Borrar imagen", Qt::Key_B, Qt::ControlModifier},
                    {"Borrar on the emptied canvas", Qt::Key_Delete, Qt::NoModifier}};
    openPicture(50, 40);
    // The order counts: Delete takes away only the drawing, so it leaves bare background just
    // because the two commands before it have already removed the picture.
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        drawSomething();
        shortcut(command.key, command.modifiers);
        const Surface& image = form->Picture2->surface();
        ASSERT_EQ(image.width(), 50);
        int other = 0;
        // Adds one for each pixel whose colour differs from 0x123456; the mask drops the top byte,
        // which is no part of the colour.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) other += (image.pixel(x, y) & 0xFFFFFF) != 0x123456;
        EXPECT_EQ(other, 0) << "pixels not in the window colour";
    }
}

TEST_F(CanvasCommands, BorrarTakesTheDrawingAndLeavesThePicture) {
    openPicture(400, 300);
    drawSomething();
    // Makes sure the drag left a mark. Otherwise the comparison after Delete would hold even if
    // Delete did nothing.
    ASSERT_FALSE(sameImage(form->Picture2->surface(), pixelsOf(patterned(400, 300))));
    shortcut(Qt::Key_Delete);
    EXPECT_EQ(firstDifference(form->Picture2->surface(), pixelsOf(patterned(400, 300))), "");
    EXPECT_EQ(form->windowTitle(), "Lumbra - foto.png");
}

TEST_F(CanvasCommands, CopiarPutsTheWholeCanvasNotTheFramedPartOnTheClipboard) {
    // The picture has to be larger than the frame, or a copy of just the visible part would pass
    // as well.
    openPicture(700, 600);
    drawSomething();
    shortcut(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(desktop.clipboard.image.size(), QSize(700, 600));
    EXPECT_EQ(firstDifference(pixelsOf(desktop.clipboard.image), form->Picture2->surface()), "");
    EXPECT_EQ(desktop.clipboard.clears, 0) << "the copy clears nothing itself";
    EXPECT_EQ(desktop.beep.beeps, 0);
    EXPECT_EQ(form->Err.number(), 0);
}

TEST_F(CanvasCommands, ACopyTheClipboardRefusesBeepsOnceAndChangesNothing) {
    drawSomething();
    const Surface before = form->Picture2->surface();
    desktop.clipboard.refusesToTake = true;
    form->MnuCopiaporta->trigger();
    // This failure ends in a beep and no message, and its number can still be read from Err
    // afterwards. A failed paste, tested further down, brings a message instead.
    EXPECT_EQ(desktop.beep.beeps, 1);
    EXPECT_TRUE(desktop.messages.calls.empty());
    EXPECT_EQ(form->Err.number(), kCannotOpenClipboard);
    EXPECT_TRUE(sameImage(form->Picture2->surface(), before));
}

TEST_F(CanvasCommands, PegarShowsAnotherProgramsPictureAtItsSizeWhateverItsFormat) {
    const QImage offered = patterned(90, 70);
    const struct {
        const char* format;
        // JPEG loses detail, so for it only the size can be checked and not the pixels.
        bool exact;
    } cases[] = {{"PNG", true}, {"BMP", true}, {"JPEG", false}};
    for (const auto& c : cases) {
        // PNG and BMP carry the same picture, so without a fresh drawing the second paste could do
        // nothing and still pass.
        drawSomething();
        desktop.clipboard.file = fileOf(offered, c.format);
        shortcut(Qt::Key_V, Qt::ControlModifier);
        const Surface& shown = form->Picture2->surface();
        ASSERT_EQ(shown.width(), 90) << c.format;
        ASSERT_EQ(shown.height(), 70) << c.format;
        if (c.exact) {
            EXPECT_EQ(firstDifference(shown, pixelsOf(offered)), "") << c.format;
        }
        // Ninety pixels of picture and one of border on either side, at 15 twips to the pixel: 92
        // * 15 = 1380.
        EXPECT_EQ(form->Picture2->widthTwips(), 92 * 15) << "the canvas takes the picture's size";
    }
    EXPECT_TRUE(desktop.messages.calls.empty());
}

TEST_F(CanvasCommands, PegarWithoutAPictureLeavesTheCanvasAsItWas) {
    openPicture(400, 300);
    drawSomething();
    const Surface before = form->Picture2->surface();
    desktop.clipboard.clear();
    shortcut(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(sameImage(form->Picture2->surface(), before));
    EXPECT_TRUE(desktop.messages.calls.empty());
    EXPECT_EQ(desktop.beep.beeps, 0);
}

TEST_F(CanvasCommands, APasteThatFailsIsTheRuntimesMessageAndTheCanvasStays) {
    QImage tooWide(70000, 1, QImage::Format_RGB32);
    tooWide.fill(Qt::white);
    // Three failures at different stages: nothing can be read, the data starts like a PNG file but
    // goes on as text, and a well-formed picture is too wide. The number picks the message that
    // HandlerGuard is expected to give.
    const struct {
        const char* why;
        QByteArray file;
        bool unreadable;
        int number;
    } cases[] = {
        {"the clipboard cannot be read", {}, true, kCannotOpenClipboard},
        {"what is offered is no picture", "\x89PNG\r\n\x1A\nno es una imagen", false, kInvalidPicture},
        {"the picture is wider than the guard lets in", fileOf(tooWide, "PNG"), false, kOutOfMemory},
    };
    drawSomething();
    const Surface before = form->Picture2->surface();
    for (const auto& c : cases) {
        desktop.messages.calls.clear();
        desktop.clipboard.file = c.file;
        // Written in each round, so the unreadable clipboard of the first case does not carry over
        // to the next ones.
        desktop.clipboard.cannotBeRead = c.unreadable;
        form->MnuPegaporta->trigger();
        ASSERT_EQ(desktop.messages.calls.size(), 1u) << c.why;
        EXPECT_EQ(desktop.messages.calls[0].prompt, HandlerGuard::messageFor(c.number)) << c.why;
        EXPECT_TRUE(sameImage(form->Picture2->surface(), before)) << c.why;
    }
}

TEST_F(CanvasCommands, CopyThenPasteMakesTheDrawingThePictureSoBorrarKeepsIt) {
    drawSomething();
    const Surface drawn = form->Picture2->surface();
    form->MnuCopiaporta->trigger();
    form->MnuPegaporta->trigger();
    form->MnuBorrar->trigger();
    EXPECT_EQ(firstDifference(form->Picture2->surface(), drawn), "");
}

TEST_F(CanvasCommands, ImprimirSendsTheClientAreaAsShownWithABusyCursor) {
    openPicture(700, 600);
    drawSomething();
    form->HScroll1->setValue(3000);
    shortcut(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(desktop.printer.jobs.size(), 1u);
    const auto& job = desktop.printer.jobs[0];
    // The form's size is kept in twips, and dividing by 15 gives the pixels of the printed image.
    EXPECT_EQ(job.clientArea.size(), QSize(Form1::kClientWidthTwips / 15, Form1::kClientHeightTwips / 15));
    EXPECT_EQ(job.cursor, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is back once the print is done";
    // The canvas as the frame shows it, scrolled: its pixel under a point of the frame.
    const QPoint canvasOrigin = form->Picture2->mapTo(form->centralWidget(), QPoint(1, 1));
    // Both points are in the coordinates of the central widget, so their difference is the canvas
    // pixel under the frame's point (150, 200). Scrolling to the right moves the canvas origin to
    // the left, which makes x greater than 150; the assertion below relies on that to show that
    // the canvas really is scrolled.
    const QPoint inFrame = form->Picture1->mapTo(form->centralWidget(), QPoint(150, 200));
    const QPoint pixel = inFrame - canvasOrigin;
    ASSERT_GT(pixel.x(), 150) << "the canvas is scrolled";
    // Only the colour is compared; the top byte may differ between the printed image and the
    // canvas.
    EXPECT_EQ(job.clientArea.pixel(inFrame) & 0xFFFFFFu,
              form->Picture2->surface().pixel(pixel.x(), pixel.y()) & 0xFFFFFFu);
    EXPECT_TRUE(desktop.messages.calls.empty());
}

TEST_F(CanvasCommands, APrinterErrorIsToldOnceAndAnyOtherFailureEndsThePrintSilently) {
    const struct {
        int number;
        std::size_t messages;
    } cases[] = {{kPrinterError, 1}, {kOutOfMemory, 0}, {kInvalidPropertyValue, 0}, {kInternalError, 0}};
    for (const auto& c : cases) {
        // Cleared so that the count below belongs to this case alone. The jobs are left to add up
        // for the check at the end.
        desktop.messages.calls.clear();
        desktop.printer.failure = c.number;
        form->MnuImprimeimagen->trigger();
        ASSERT_EQ(desktop.messages.calls.size(), c.messages) << c.number;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.number;
    }
    desktop.printer.failure = kPrinterError;
    form->MnuImprimeimagen->trigger();
    // The last case of the loop brought no message, so the first entry is the one from the print
    // just made.
    const auto& message = desktop.messages.calls.at(0);
    EXPECT_EQ(message.prompt, "Hay un problema con su impresora, o no está conectada");
    EXPECT_EQ(message.title, "Error de impresión");
    EXPECT_EQ(message.buttons, 48);
    // A print that fails is recorded as a job too: four from the loop and one after it make five.
    EXPECT_EQ(desktop.printer.jobs.size(), std::size(cases) + 1);
}

}  // namespace
}  // namespace lumbra
