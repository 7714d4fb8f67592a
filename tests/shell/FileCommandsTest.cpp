/*
 * Drives the commands Abrir, Pegar desde and Guardar como of the real form, with a scripted
 * desktop in place of the dialogs, the messages and the clipboard. A test first queues the
 * dialog's answer with choose() or cancel(), then triggers the menu action, then looks at the
 * canvas, the scroll ranges, the titles, the clipboard and the recorded messages. The files are
 * real, most of them in a temporary folder. A hook that runs while a message is shown stores the
 * window's caption, which lets tests check that renaming comes before reporting.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "formats/ImageBridge.h"
#include "runtime/IoFailure.h"
#include "runtime/MessageBoxCodes.h"
#include "runtime/SystemPath.h"
#include "support/CanvasExpectations.h"
#include "support/JpegQuality.h"
#include "support/MainWindowFixture.h"
#include "support/MetafileWriter.h"
#include "support/SaveTargets.h"

namespace lumbra {
namespace {

// Both tests of a refused file compare the message with this text exactly, spelling and
// punctuation included.
const QString kInvalidPicturePrompt = QStringLiteral(
    "Imagen inválida, deben ser formatos de imagen Bmp, Wmf, Ico o Dib (Mapa de Bits independiente) y Rle "
    "(Imagen codificada), o archivo equívoco");

// The three file commands through the real window, with scripted dialogs answering real files.
class FileCommands : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The lambda runs later, when a message is shown, and reads the form's title at that
        // moment; captionWhenAsked therefore tells what the window was called while the message
        // was up, not after it.
        desktop.messages.whileShown = [this] { captionWhenAsked = form->windowTitle(); };
    }

    // A picture file of the given size, top left pixel red, the rest a gradient; in the given format.
    QString pictureFile(const QString& name, int width, int height, const char* format = "PNG") const {
        // The format is passed to save() and not taken from the name, so a test can put JPEG data
        // in a file called .gif. The blue channel wraps: at x = 200, y = 100 it is 300 % 256 = 44.
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        image.setPixel(0, 0, qRgb(255, 0, 0));
        const QString path = folder.filePath(name);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QString textFile(const QString& name) const {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no es una imagen\n");
        return path;
    }

    // The answer has to be queued before the action is triggered, as the command asks for it while
    // it runs.
    void choose(const QString& path) { desktop.dialogs.answers.push_back(path); }
    void cancel() { desktop.dialogs.answers.push_back(ScriptedDialogPort::Cancel{}); }

    // Something drawn, so that a test sees whether it went.
    void drawSomething() { drag({{5, 5}, {60, 40}}); }

    // Gathered in one value so that a test compares both scroll bars in a single EXPECT_EQ. The
    // numbers are twips, 15 to a pixel, and each large change expected here is a tenth of its
    // maximum: 7230 gives 723, and 5175 gives 518 after rounding.
    struct Ranges {
        int hMin, hMax, hLarge, vMin, vMax, vLarge;
        friend bool operator==(const Ranges&, const Ranges&) = default;
    };
    Ranges ranges() const {
        return {form->HScroll1->min(), form->HScroll1->max(), form->HScroll1->largeChange(),
                form->VScroll1->min(), form->VScroll1->max(), form->VScroll1->largeChange()};
    }

    QTemporaryDir folder;
    QString captionWhenAsked;
};

TEST_F(FileCommands, EachFileCommandConfiguresItsDialogAfreshAndCancelChangesNothing) {
    struct CommandCase {
        // A pointer to a member of Form1, so that the table names the menu item and the loop
        // applies it to the fixture's form.
        QAction* Form1::*item;
        const char* title;
        ScriptedDialogPort::FileDialog dialog;
        int pairs;
    };
    const CommandCase cases[] = {
        {&Form1::MnuAbrir, "Abrir Imagen", ScriptedDialogPort::FileDialog::Open, 8},
        {&Form1::MnuPegardesde, "Pegar desde...", ScriptedDialogPort::FileDialog::Open, 8},
        {&Form1::MnuGuardaco, "Guardar Como...", ScriptedDialogPort::FileDialog::Save, 4},
    };
    drawSomething();
    const Surface before = form->Picture2->surface();
    desktop.clipboard.image = QImage(3, 3, QImage::Format_RGB32);
    for (const CommandCase& c : cases) {
        desktop.dialogs.fileCalls.clear();
        // The second round shows that the first left nothing behind in the dialog's settings:
        // title, filter and empty name must be the same again.
        for (int time = 0; time < 2; ++time) {
            cancel();
            (form.get()->*c.item)->trigger();
        }
        ASSERT_EQ(desktop.dialogs.fileCalls.size(), 2u) << c.title;
        for (const auto& call : desktop.dialogs.fileCalls) {
            EXPECT_EQ(call.dialog, c.dialog);
            EXPECT_EQ(call.request.title, c.title);
            EXPECT_EQ(call.request.selectedFilter, 0) << "the first pair, whatever was chosen before";
            EXPECT_EQ(int(call.request.filters.size()), c.pairs);
            EXPECT_EQ(call.request.fileName, "") << "the name field starts empty";
            EXPECT_TRUE(call.request.mustExist);
        }
    }
    EXPECT_TRUE(sameImage(form->Picture2->surface(), before));
    EXPECT_EQ(form->windowTitle(), "Lumbra - Dibujo");
    EXPECT_EQ(app.title(), "Lumbra");
    // No clear and an image still there: a cancelled Pegar desde must stop before it touches the
    // clipboard.
    EXPECT_EQ(desktop.clipboard.clears, 0);
    EXPECT_FALSE(desktop.clipboard.image.isNull());
    EXPECT_TRUE(desktop.messages.calls.empty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty()) << "a cancelled save wrote something";
}

TEST_F(FileCommands, OpeningAPictureShowsItAtItsSizeFitsTheRangesAndNamesTheWindow) {
    drawSomething();
    choose(pictureFile(QStringLiteral("paisaje.png"), 642, 480));
    form->MnuAbrir->trigger();
    const Surface& image = form->Picture2->surface();
    ASSERT_EQ(image.width(), 642);
    ASSERT_EQ(image.height(), 480);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
    // The gradient at (100, 50) is red 100, green 50, blue 150, which is 64, 32, 96 in
    // hexadecimal.
    EXPECT_EQ(image.pixel(100, 50) & 0xFFFFFFu, 0x643296u) << "the drawing is gone, the picture shows";
    // 644 x 482 pixels with the border: 9660 x 7230 twips.
    EXPECT_EQ(ranges(), (Ranges{1, 9660, 966, 1, 7230, 723}));
    EXPECT_EQ(form->windowTitle(), "Lumbra - paisaje.png");
    EXPECT_EQ(app.title(), "Lumbra - paisaje.png");
    EXPECT_TRUE(desktop.messages.calls.empty());
    EXPECT_EQ(form->Err.number(), 0);
}

TEST_F(FileCommands, TheContentDecidesNotTheName) {
    choose(pictureFile(QStringLiteral("foto.gif"), 40, 30, "JPEG"));
    form->MnuAbrir->trigger();
    EXPECT_EQ(form->Picture2->surface().width(), 40);
    choose(pictureFile(QStringLiteral("mapa.rle"), 20, 10, "BMP"));
    form->MnuAbrir->trigger();
    EXPECT_EQ(form->Picture2->surface().width(), 20);
    EXPECT_TRUE(desktop.messages.calls.empty());
}

TEST_F(FileCommands, ARefusedFileKeepsTheCanvasRenamesTheWindowThenSaysTheFileIsNoPicture) {
    drawSomething();
    const Surface before = form->Picture2->surface();
    choose(textFile(QStringLiteral("notas.txt")));
    form->MnuAbrir->trigger();
    EXPECT_TRUE(sameImage(form->Picture2->surface(), before));
    EXPECT_EQ(app.title(), "Lumbra - notas.txt");
    ASSERT_EQ(desktop.messages.calls.size(), 1u);
    EXPECT_EQ(desktop.messages.calls[0].prompt, kInvalidPicturePrompt);
    EXPECT_EQ(desktop.messages.calls[0].title, "Imagen Inválida");
    EXPECT_EQ(desktop.messages.calls[0].buttons, msgbox::kOkOnly | msgbox::kExclamation);
    EXPECT_EQ(captionWhenAsked, "Lumbra - notas.txt") << "the caption comes before the message";
    // 5175 / 15 = 345 and 5295 / 15 = 353 pixels, less 2 for the border, make a canvas of 343 x
    // 351: the ranges are worked out even when the load fails.
    EXPECT_EQ(ranges(), (Ranges{1, 5175, 518, 1, 5295, 530})) << "ranges recomputed from the old canvas";
}

TEST_F(FileCommands, AFileThatCannotBeReadIsNamedWithTheReasonAfterTheCaption) {
    struct Unreadable {
        QString path;
        QString name;
    };
    // A missing file and a folder both fail before any content can be judged, so the message has
    // the command's title and not that of an invalid picture.
    const Unreadable cases[] = {
        {folder.filePath(QStringLiteral("no-existe.bmp")), QStringLiteral("no-existe.bmp")},
        {folder.path(), QFileInfo(folder.path()).fileName()},
    };
    drawSomething();
    const Surface before = form->Picture2->surface();
    for (const Unreadable& c : cases) {
        desktop.messages.calls.clear();
        choose(c.path);
        form->MnuAbrir->trigger();
        EXPECT_TRUE(sameImage(form->Picture2->surface(), before));
        EXPECT_EQ(form->windowTitle(), "Lumbra - " + c.name);
        ASSERT_EQ(desktop.messages.calls.size(), 1u) << c.path.toStdString();
        const auto& message = desktop.messages.calls[0];
        EXPECT_TRUE(message.prompt.contains(c.path)) << message.prompt.toStdString();
        EXPECT_EQ(message.title, "Abrir Imagen");
        EXPECT_EQ(captionWhenAsked, "Lumbra - " + c.name);
    }
    // Each round empties the messages first, so this is the one about the folder, the last case.
    EXPECT_TRUE(desktop.messages.calls[0].prompt.contains("carpeta")) << "a folder is not a picture file";
}

// A picture larger than Lumbra holds is out of memory (7): the caption names it, the canvas stays, and the
// message names the file and the runtime's description of error 7.
TEST_F(FileCommands, APictureTooLargeToHoldIsNamedAsOutOfMemoryAfterTheCaption) {
    // A BMP header claiming 70000 x 1 pixels of 24 bits, and no pixels.
    QByteArray bmp("BM", 2);
    // BMP numbers are little-endian: 70000 is 0x11170 and goes out as the bytes 70, 11, 01, 00.
    const auto put32 = [&bmp](quint32 v) {
        for (int i = 0; i < 4; ++i) bmp.append(char(v >> (8 * i) & 0xFF));
    };
    const auto put16 = [&bmp](quint32 v) {
        bmp.append(char(v & 0xFF));
        bmp.append(char(v >> 8 & 0xFF));
    };
    // File size, reserved field and the offset of the pixels, which start after 14 + 40 = 54
    // bytes. The 4 more are the zeros appended at the end, in place of the 210000 bytes that the
    // row would need.
    put32(54 + 4);
    put32(0);
    put32(54);
    // The information header: its own size, width, height, planes and bits per pixel, then six
    // zero fields from the compression to the important colours. That is 16 + 24 = 40 bytes.
    put32(40);
    put32(70000);
    put32(1);
    put16(1);
    put16(24);
    for (int i = 0; i < 6; ++i) put32(0);
    put32(0);
    const QString path = folder.filePath(QStringLiteral("enorme.bmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bmp);
    // Closed here because the object lives on to the end of the test, and buffered bytes might not
    // be in the file yet when the command opens it.
    file.close();

    drawSomething();
    const Surface before = form->Picture2->surface();
    choose(path);
    form->MnuAbrir->trigger();
    EXPECT_TRUE(sameImage(form->Picture2->surface(), before));
    EXPECT_EQ(form->windowTitle(), "Lumbra - enorme.bmp");
    ASSERT_EQ(desktop.messages.calls.size(), 1u);
    EXPECT_EQ(desktop.messages.calls[0].prompt,
              "No se ha podido abrir «" + path + "»:\n\nMemoria insuficiente.");
    EXPECT_EQ(desktop.messages.calls[0].title, "Abrir Imagen");
    EXPECT_EQ(desktop.messages.calls[0].buttons, msgbox::kOkOnly | msgbox::kExclamation);
    EXPECT_EQ(captionWhenAsked, "Lumbra - enorme.bmp");
}

TEST_F(FileCommands, APictureTooWideForASixteenBitRangeLoadsAndKeepsTheOldHorizontalMax) {
    // (644 + 2) x 15 = 9690 twips. This first load sets a maximum that can be told from the
    // starting one of 5175, so that the next load can be seen to keep it.
    choose(pictureFile(QStringLiteral("ancho.png"), 644, 100));
    form->MnuAbrir->trigger();
    ASSERT_EQ(form->HScroll1->max(), 9690);
    choose(pictureFile(QStringLiteral("anchisimo.png"), 2200, 300));
    form->MnuAbrir->trigger();
    EXPECT_EQ(form->Picture2->surface().width(), 2200);
    // (2200 + 2) x 15 = 33030, beyond the 32767 that a signed sixteen-bit number can hold, so that
    // step is skipped. The rest still goes on: the large change is a tenth of the old 9690, and
    // the vertical maximum is (300 + 2) x 15 = 4530.
    EXPECT_EQ(ranges(), (Ranges{1, 9690, 969, 1, 4530, 453}));
    EXPECT_TRUE(desktop.messages.calls.empty());
    EXPECT_EQ(form->Err.number(), kOverflow) << "the skipped step is the last error";
}

TEST_F(FileCommands, PasteFromLoadsTheFileIntoTheCanvasAndPutsItsPictureOnTheClipboard) {
    const QString first = pictureFile(QStringLiteral("uno.png"), 30, 20);
    const QString second = pictureFile(QStringLiteral("dos.bmp"), 50, 40, "BMP");
    // Two rounds, since the second must replace what the first left: canvas, titles, ranges and
    // clipboard are checked only for dos.bmp, while the pasted path is checked each time.
    for (const QString& path : {first, second}) {
        choose(path);
        form->MnuPegardesde->trigger();
        EXPECT_EQ(form->RutaPegada, path);
    }
    EXPECT_EQ(form->Picture2->surface().width(), 50);
    EXPECT_EQ(form->windowTitle(), "Lumbra - dos.bmp");
    EXPECT_EQ(app.title(), "Lumbra - dos.bmp");
    EXPECT_EQ(ranges(), (Ranges{1, 780, 78, 1, 630, 63}));
    ASSERT_EQ(desktop.clipboard.image.size(), QSize(50, 40));
    EXPECT_EQ(desktop.clipboard.image.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(desktop.clipboard.clears, 2);
    EXPECT_TRUE(desktop.messages.calls.empty());
}

// How often a file is opened from now on, as the system tells it. Each open is followed by its close, so
// that no two events in a row are alike (the system would merge them).
class OpenCount {
public:
    // Nonblocking, so that opens() can empty the queue and return instead of waiting for an event.
    // If either call fails, watching() is false, and a test must check that first: without a watch
    // the count would stay at 0.
    explicit OpenCount(const QString& path) : events_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        watching_ = events_ >= 0 &&
                    inotify_add_watch(events_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE) >= 0;
    }
    ~OpenCount() {
        if (events_ >= 0) ::close(events_);
    }
    bool watching() const { return watching_; }
    // The opens since the last call, read from what the system queued as they happened.
    int opens() {
        int count = 0;
        // Events are read in place through a cast pointer, so the buffer needs their alignment.
        alignas(inotify_event) char buffer[4096];
        // read() hands over whole events only, and returns -1 once the queue is empty, which ends
        // the loop.
        for (ssize_t got; (got = ::read(events_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN) ++count;
                // Events vary in length: len bytes of name may follow the fixed part, and skipping
                // them lands on the next event.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return count;
    }

private:
    int events_;
    bool watching_ = false;
};

// A metafile is read once and played once: the canvas plays it on its background, and the clipboard,
// which takes the metafile as it draws on white, takes those pixels when that background is white. On
// another background it is played once more, on white, for the clipboard.
TEST_F(FileCommands, PasteFromReadsAMetafileOnceAndPlaysItOnceOnWhite) {
    constexpr std::uint16_t kCreateBrushIndirect = 0x02FC, kSelectObject = 0x012D, kRectangle = 0x041B;
    // The rectangle runs from (5, 5) to (35, 15) on a picture of 40 x 20, so (10, 10) is inside
    // the red and (0, 0) shows the background. Selecting object 0 picks the brush just created,
    // the first object.
    const QByteArray metafile = MetafileWriter::placeable(40, 20)
                                    .record(kCreateBrushIndirect, {0, 0x00FF, 0, 0})  // solid red
                                    .record(kSelectObject, {0})
                                    .record(kRectangle, {15, 35, 5, 5})  // bottom, right, top, left
                                    .bytes();
    const QString path = folder.filePath(QStringLiteral("dibujo.wmf"));
    {
        // The inner block closes the file, so this writing is over before OpenCount starts to
        // watch.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(metafile);
    }
    // White and green have the same value whichever end red is at, so canvasCorner can repeat the
    // background's number.
    const struct {
        Colour background;  // as the program writes colours, red in the low byte
        std::uint32_t canvasCorner;
        long plays;
    } cases[] = {
        {Colour(0xFFFFFF), 0xFFFFFF, 1},
        {Colour(0x00FF00), 0x00FF00, 2},
    };
    for (const auto& c : cases) {
        form->Picture2->setBackColor(c.background);
        OpenCount count(path);
        ASSERT_TRUE(count.watching());
        choose(path);
        form->MnuPegardesde->trigger();
        EXPECT_EQ(count.opens(), 1) << "the file is read once";
        ASSERT_TRUE(form->Picture2->picture().isRecording());
        EXPECT_EQ(form->Picture2->picture().recording()->plays(), c.plays);
        const Surface& canvas = form->Picture2->surface();
        ASSERT_EQ(canvas.width(), 40);
        EXPECT_EQ(canvas.pixel(0, 0) & 0xFFFFFFu, c.canvasCorner);
        EXPECT_EQ(canvas.pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
        ASSERT_EQ(desktop.clipboard.image.size(), QSize(40, 20));
        EXPECT_EQ(desktop.clipboard.image.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu) << "drawn on white";
        EXPECT_EQ(desktop.clipboard.image.pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
    }
    EXPECT_TRUE(desktop.messages.calls.empty());
}

TEST_F(FileCommands, PasteFromARefusedFileLeavesTheClipboardAsItWas) {
    // The pixels of this image are never set, so the test compares only its size.
    const QImage kept(7, 7, QImage::Format_RGB32);
    desktop.clipboard.image = kept;
    drawSomething();
    const Surface before = form->Picture2->surface();
    choose(textFile(QStringLiteral("lista.bmp")));
    form->MnuPegardesde->trigger();
    EXPECT_TRUE(sameImage(form->Picture2->surface(), before));
    EXPECT_EQ(app.title(), "Lumbra - lista.bmp");
    EXPECT_EQ(desktop.clipboard.clears, 0);
    EXPECT_EQ(desktop.clipboard.image.size(), kept.size());
    ASSERT_EQ(desktop.messages.calls.size(), 1u);
    EXPECT_EQ(desktop.messages.calls[0].prompt, kInvalidPicturePrompt);
    EXPECT_EQ(captionWhenAsked, "Lumbra - lista.bmp");
}

TEST_F(FileCommands, SaveAsWritesTheCanvasAsABitmapUnderTheNameAsTyped) {
    drawSomething();
    // None of these names asks for PNG or JPEG, so each gets a bitmap, and the name stays as
    // typed: sin does not become sin.bmp.
    for (const QString& name :
         {QStringLiteral("dibujo.rle"), QStringLiteral("dibujo.dib"), QStringLiteral("sin")}) {
        const QString path = folder.filePath(name);
        choose(path);
        form->MnuGuardaco->trigger();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(file.read(2) == "BM") << name.toStdString();
        const QImage saved(path, "BMP");
        ASSERT_FALSE(saved.isNull());
        const Picture back = pictureFromImage(saved);
        EXPECT_TRUE(sameImage(back.pixels(), form->Picture2->surface())) << name.toStdString();
        EXPECT_EQ(form->windowTitle(), "Lumbra - " + name);
        EXPECT_EQ(app.title(), "Lumbra - " + name);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3) << "a name without an extension got one";
    EXPECT_TRUE(desktop.messages.calls.empty());
}

// A name typed with ".png" or ".jpg"/".jpeg", in any case, gets that format; ".jpe" and the rest the bitmap.
// The PNG reads back as the canvas exactly, the JPEG within what quality 95 allows.
TEST_F(FileCommands, SaveAsWritesPngOrJpegForANameEndingSo) {
    choose(pictureFile(QStringLiteral("colores.png"), 160, 120));
    form->MnuAbrir->trigger();
    drawSomething();
    const QImage canvas = imageView(form->Picture2->surface());
    const struct {
        const char* name;
        const char* start;
        const char* format;
    } cases[] = {
        {"dibujo.PNG", "\x89PNG\r\n\x1A\n", "PNG"},
        {"dibujo.Png", "\x89PNG\r\n\x1A\n", "PNG"},
        {"foto.jpg", "\xFF\xD8\xFF", "JPEG"},
        {"foto.JPEG", "\xFF\xD8\xFF", "JPEG"},
        {"foto.jpe", "BM", "BMP"},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        choose(path);
        form->MnuGuardaco->trigger();
        const QByteArray bytes = bytesOfFile(QFile::encodeName(path));
        EXPECT_TRUE(bytes.startsWith(c.start)) << c.name;
        const QImage saved = QImage::fromData(bytes, c.format);
        if (QByteArray(c.format) == "JPEG")
            EXPECT_LE(worstMeanAbsoluteError(saved, canvas), kMostMeanErrorAtQuality95) << c.name;
        else
            EXPECT_TRUE(sameImage(pictureFromImage(saved).pixels(), form->Picture2->surface())) << c.name;
        EXPECT_EQ(form->windowTitle(), "Lumbra - " + QString::fromLatin1(c.name));
    }
    EXPECT_TRUE(desktop.messages.calls.empty());
}

TEST_F(FileCommands, SavingAPictureOpenedFromAJpegKeepsTheDrawingOnIt) {
    choose(pictureFile(QStringLiteral("foto.jpg"), 120, 90, "JPEG"));
    form->MnuAbrir->trigger();
    drawSomething();
    const QString path = folder.filePath(QStringLiteral("foto.bmp"));
    choose(path);
    form->MnuGuardaco->trigger();
    // The comparison is with the canvas, which holds the drawing over the JPEG; saving the picture
    // as it was opened would lose it.
    const Picture back = pictureFromImage(QImage(path, "BMP"));
    ASSERT_FALSE(back.isEmpty());
    EXPECT_TRUE(sameImage(back.pixels(), form->Picture2->surface()));
}

TEST_F(FileCommands, AFailedSaveIsReportedAndTheWindowKeepsItsName) {
    // None of the paths below names this file, but it lies in the folder that the second one asks
    // to write over, and its content must come through unchanged.
    const QString existing = folder.filePath(QStringLiteral("viejo.bmp"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("contenido anterior");
    }
    const QString cases[] = {
        QStringLiteral("/proc/lumbra-no-se-puede.bmp"),  // no file can be made there, not even by root
        folder.path(),                                   // a folder, not a file
        folder.filePath(QStringLiteral("no/existe.bmp")),
    };
    for (const QString& path : cases) {
        desktop.messages.calls.clear();
        choose(path);
        form->MnuGuardaco->trigger();
        ASSERT_EQ(desktop.messages.calls.size(), 1u) << path.toStdString();
        EXPECT_TRUE(desktop.messages.calls[0].prompt.contains(path))
            << desktop.messages.calls[0].prompt.toStdString();
        EXPECT_EQ(desktop.messages.calls[0].title, "Guardar Como...");
        EXPECT_EQ(form->windowTitle(), "Lumbra - Dibujo");
        EXPECT_EQ(app.title(), "Lumbra");
    }
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "contenido anterior");
}

// "Guardar como" into each kind of target: the canvas as a new file of a plain name gets it, the window
// named as Qt can show the name; or the failure named with the system's reason, the window's name kept.
class SaveAsInto : public FileCommands, public testing::WithParamInterface<TargetInFormat> {};

TEST_P(SaveAsInto, EachKindOfTargetTakesTheCanvasOrTheFailureIsNamed) {
    const auto& [target, extension] = GetParam();
    drawSomething();
    const QString plain = folder.filePath(QStringLiteral("llano") + extension);
    // This first save gives both references: the bytes that the target should receive, and the
    // window name (llano with its extension) that a failure has to leave in place.
    choose(plain);
    form->MnuGuardaco->trigger();
    const PrivateFolder targets;
    ASSERT_TRUE(targets.isValid());
    const MadeTarget made = target.make(targets, extension);
    if (!made.skipped.isEmpty())
        GTEST_SKIP() << "this target cannot be made here (" << made.skipped.toStdString() << ")";

    // QString::fromUtf8 would not do for this path: it turns a bad byte into U+FFFD, and the name
    // would no longer lead to the target. Below it serves only for the text that the user is
    // shown.
    choose(pathFromSystem(made.name));
    form->MnuGuardaco->trigger();
    // Qt's own reading of the bytes: U+FFFD for each that is not UTF-8.
    const QString shown = QString::fromUtf8(made.name);
    if (target.number == 0) {
        // The messages are not emptied after the first save, so this also shows that the plain one
        // raised none.
        EXPECT_TRUE(desktop.messages.calls.empty());
        EXPECT_EQ(form->windowTitle(), "Lumbra - " + shown.mid(shown.lastIndexOf(u'/') + 1));
    } else {
        ASSERT_EQ(desktop.messages.calls.size(), 1u);
        // Given both texts at once, arg() replaces them in a single pass, so a %2 inside the name
        // would stay as it is.
        EXPECT_EQ(desktop.messages.calls[0].prompt,
                  QStringLiteral("No se ha podido guardar «%1»:\n\n%2.")
                      .arg(shown, QString::fromStdString(ioFailureReason(target.cause))));
        EXPECT_EQ(form->windowTitle(), "Lumbra - llano" + QString::fromLatin1(extension));
    }
    if (made.received) {
        EXPECT_TRUE(made.received() == bytesOfFile(QFile::encodeName(plain)));
    }
    EXPECT_EQ(made.changed(), "");
}

INSTANTIATE_TEST_SUITE_P(Made, SaveAsInto, targetsInEveryFormat(), nameOfTargetInFormat);

}  // namespace
}  // namespace lumbra
