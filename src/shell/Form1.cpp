#include "shell/Form1.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "canvas/Viewport.h"
#include "commands/FileCommands.h"
#include "commands/WindowPrint.h"
#include "formats/ImageBridge.h"
#include "pictures/ClipboardPicture.h"
#include "pictures/PictureLoader.h"
#include "pictures/PictureSaver.h"
#include "runtime/BusyCursor.h"
#include "runtime/Conversions.h"
#include "runtime/FrameExtents.h"
#include "runtime/MessageBoxCodes.h"
#include "runtime/Twips.h"
#include "runtime/WindowFrame.h"
#include "shell/Artwork.h"
#include "shell/FileDrop.h"
#include "shell/Form2.h"
#include "shell/Placement.h"

namespace lumbra {

Form1::Form1(Platform& platform, AppTitle& app)
    : CMDialog1(platform.dialogs),
      CMDialog2(platform.dialogs),
      CMDialog3(platform.dialogs),
      CMDialog4(platform.dialogs),
      platform_(platform),
      app_(app),
      guard_(platform.messages, [&app] { return app.title(); }) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lumbra - Dibujo"));
    setWindowIcon(programIcon());
    // Fixed border with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(kClientWidthTwips / kTwipsPerPixel, kClientHeightTwips / kTwipsPerPixel);
    client->setAutoFillBackground(true);
    client->setBackgroundRole(QPalette::Button);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(true);
    client->setFont(font);
    setCentralWidget(client);
    // A fixed border: the window cannot be resized or maximised. The window manager frames every window
    // that cannot be resized alike, whatever its size, so the first placement's question about the frame,
    // which takes it several milliseconds to answer, goes out now and is answered while the window is built
    // and loaded; the size is made final once the menu bar has its items.
    setFixedSize(client->size());
    askForFrameExtents(*this);

    createControls(client);
    createMenus();
    wireEvents();
    new FileDrop(*this, [this](const QString& file) { guarded([&] { Form_OLEDragDrop(file); }); });
    setFixedSize(sizeHint());
    app_.showOn(*this);
}

Form1::~Form1() = default;

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_ || event->spontaneous()) return;
    shownOnce_ = true;
    HScroll1->setFocus();
    // The first placement needs the window's outer size. The window is not mapped yet: where the window
    // manager tells its frame on request, the window is placed now and first shows at its place;
    // elsewhere it is placed once the window manager has framed it.
    whenFrameKnown(*this, [this] { guarded([this] { Form_Resize(); }); });
}

void Form1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool wasMinimised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    if (wasMinimised != isMinimized()) guarded([this] { Form_Resize(); });
}

void Form1::closeEvent(QCloseEvent* event) {
    guarded([this] { Form_QueryUnload(); });
    event->accept();
    guarded([this] { Form_Unload(); });
}

void Form1::load() {
    guarded([this] { Form_Load(); });
}

void Form1::Form_Load() { chooseStartingTool(tools()); }

void Form1::Form_Resize() {
    ResumeNext next(Err);
    next([this] {
        const QSizeF screen = platform_.screen.sizeInTwips();
        const QSizeF outer = outerSizeTwips(*this);
        const QPointF place = placementOnScreen(screen, outer);
        moveWindowTwips(*this, place.x(), place.y());
    });
}

void Form1::Form_QueryUnload() { closeAboutBox(); }

void Form1::Form_Unload() { platform_.programEnd.end(); }

void Form1::Command1_Click() { chooseTool(1, tools()); }
void Form1::Command2_Click() { chooseTool(2, tools()); }
void Form1::Command3_Click() { chooseTool(3, tools()); }
void Form1::Command4_Click() { MnuInvertircolo_Click(); }
void Form1::Command5_Click() { chooseTool(5, tools()); }
void Form1::Command6_Click() { chooseTool(6, tools()); }
void Form1::Command7_Click() { chooseTool(7, tools()); }
void Form1::Command8_Click() { chooseTool(8, tools()); }

void Form1::Picture2_MouseDown(int, int, float x, float y) { strokeMouseDown(stroke, x, y); }
void Form1::Picture2_MouseMove(int button, int, float x, float y) {
    strokeMouseMove(stroke, tools(), button, x, y);
}
void Form1::Picture2_MouseUp(int, int, float x, float y) { strokeMouseUp(stroke, tools(), Err, x, y); }

void Form1::MnuAmpliar_Click() { Picture2->setZoom(Picture2->zoom().in()); }
void Form1::MnuReducir_Click() { Picture2->setZoom(Picture2->zoom().out()); }
void Form1::MnuTamanoreal_Click() { Picture2->setZoom(ZoomLevel::times(1)); }

void Form1::MnuAjustar_Click() {
    Picture2->zoomToFit();
    // The whole picture shows from the frame's corner.
    HScroll1->setValue(HScroll1->min());
    VScroll1->setValue(VScroll1->min());
}

void Form1::Picture2_ZoomWheel(int notches, float x, float y, QPoint inFrame) {
    ZoomLevel level = Picture2->zoom();
    for (int i = 0; i < std::abs(notches); ++i) level = notches > 0 ? level.in() : level.out();
    zoomAbout(*Picture2, *HScroll1, *VScroll1, level, QPointF(x, y), inFrame);
}

void Form1::HScroll1_Change() { followHorizontalBar(*Picture2, *HScroll1); }
void Form1::HScroll1_Scroll() { HScroll1_Change(); }
void Form1::VScroll1_Change() { followVerticalBar(*Picture2, *VScroll1); }
void Form1::VScroll1_Scroll() { VScroll1_Change(); }

void Form1::MnuNuevo_Click() {
    Picture2->setPicture(Picture());
    setWindowTitle(QStringLiteral("Lumbra - Dibujo"));
    app_.setTitle(QStringLiteral("Lumbra - Dibujo"));
}

void Form1::MnuAbrir_Click() {
    configureFileDialog(CMDialog1, kOpenFilter);
    ResumeNext next(Err);
    next([this] { CMDialog1.setAction(CommonDialog::Open); });
    if (Err.number() != 0) return;
    const ReadPicture opened = openChosenFile(
        next, CMDialog1, [this] { return loadPicture(CMDialog1.fileName()); }, Read::InPlace);
    tellOpenFailure(CMDialog1, opened.failure);
}

void Form1::openFromOutside(const QString& path, const std::function<Picture()>& read, Read how) {
    guarded([&] { openOutsideFile(path, read, how); });
}

void Form1::showFirstLook(const QImage& corner) {
    // The scroll-range set-up that follows the open brings each bar to at least its new minimum, 1, and
    // the canvas to minus the bar's value.
    const auto landing = [](const ScrollBar& bar) { return -double(std::max<int>(bar.value(), 1)); };
    Picture2->showFirstLook(corner, QPointF(landing(*HScroll1), landing(*VScroll1)));
}

void Form1::Form_OLEDragDrop(const QString& fileName) {
    openOutsideFile(
        fileName, [&fileName] { return loadPicture(fileName); }, Read::InPlace);
}

void Form1::openOutsideFile(const QString& path, const std::function<Picture()>& read, Read how) {
    Picture2->clearFirstLook();
    CMDialog1.acceptFile(path);
    ResumeNext next(Err);
    const ReadPicture opened = openChosenFile(next, CMDialog1, read, how);
    tellOpenFailure(CMDialog1, opened.failure);
}

Form1::ReadPicture Form1::openChosenFile(ResumeNext& next, const CommonDialog& dialog,
                                         const std::function<Picture()>& read, Read how) {
    ReadPicture opened;
    next([&] {
        std::optional<BusyCursor> busy;
        if (how == Read::InPlace) busy.emplace();
        opened.picture = read();
        Picture2->setPicture(*opened.picture);
    });
    opened.failure = Err.last();
    setUpScrollRanges(next, *Picture2, *HScroll1, *VScroll1);
    applyCaptionRule(next, *this, app_, dialog);
    return opened;
}

void Form1::tellOpenFailure(const CommonDialog& dialog, const RuntimeError& reading) {
    if (Err.number() == kInvalidPicture) showInvalidPictureMessage(platform_.messages);
    // A file that could not be read at all is named, with the reason, rather than passed over in silence.
    if (isFileFailure(reading)) showFileFailureMessage(platform_.messages, dialog, reading, false);
}

void Form1::MnuGuardaco_Click() {
    configureFileDialog(CMDialog2, kSaveFilter);
    ResumeNext next(Err);
    next([this] { CMDialog2.setAction(CommonDialog::Save); });
    if (Err.number() != 0) return;
    next([this] {
        const BusyCursor busy;
        saveSurface(CMDialog2.fileName(), Picture2->surface());
    });
    // A save that failed is reported, and the window is not renamed as though it had saved.
    if (Err.number() != 0) {
        showFileFailureMessage(platform_.messages, CMDialog2, Err.last(), true);
        return;
    }
    applyCaptionRule(next, *this, app_, CMDialog2);
}

void Form1::MnuPegardesde_Click() {
    // Unlike the other file commands, this one arms the mode before it sets up its dialog, and again
    // before the dialog shows, which forgets any failure of the set-up.
    ResumeNext configuring(Err);
    configuring([this] { configureFileDialog(CMDialog4, kPasteFromFilter); });
    ResumeNext next(Err);
    next([this] { CMDialog4.setAction(CommonDialog::Open); });
    if (Err.number() != 0) return;
    const ReadPicture opened = openChosenFile(
        next, CMDialog4, [this] { return loadPicture(CMDialog4.fileName()); }, Read::InPlace);
    RutaPegada = CMDialog4.fileName();
    // The clipboard takes the file's picture as it was read. It is emptied only once that picture is there
    // to take its place, so a file that did not load leaves it as it was, failing here as it did there.
    next([&] {
        if (!opened.picture) throw opened.failure;
        const BusyCursor busy;
        const QImage image = clipboardImageOf(*opened.picture);
        platform_.clipboard.clear();
        platform_.clipboard.setImage(image);
    });
    tellOpenFailure(CMDialog4, opened.failure);
}

// A metafile leaves as the picture it draws on white, as a bitmap: the pixels the canvas played it into
// when it played on white, so that it plays once.
QImage Form1::clipboardImageOf(const Picture& picture) const {
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    if (const Surface* played = Picture2->playedPixels(picture, kWhite)) return imageView(*played);
    return pictureImage(picture, kWhite);
}

void Form1::MnuDeshacer_Click() { followHistoryStep(Picture2->undo()); }

void Form1::MnuRehacer_Click() { followHistoryStep(Picture2->redo()); }

void Form1::followHistoryStep(bool sizeChanged) {
    if (!sizeChanged) return;
    // The canvas took another size back: the bars follow it as they do after an open.
    ResumeNext next(Err);
    setUpScrollRanges(next, *Picture2, *HScroll1, *VScroll1);
}

void Form1::showHistorySteps() {
    MnuDeshacer->setEnabled(Picture2->canUndo());
    MnuRehacer->setEnabled(Picture2->canRedo());
}

void Form1::MnuSale_Click() {
    const int answer =
        toInt16(platform_.messages.show(QStringLiteral("¿Desea salir del Lumbra"),
                                        msgbox::kYesNo | msgbox::kQuestion, QStringLiteral("Velumbra")));
    if (answer == msgbox::kYes) platform_.programEnd.end();
}

void Form1::MnuBorrar_Click() { Picture2->cls(); }

void Form1::MnuCopiaporta_Click() {
    ResumeNext next(Err);
    next([this] { platform_.clipboard.setImage(imageView(Picture2->surface())); });
    if (Err.number() != 0) platform_.beep.beep();
}

void Form1::MnuPegaporta_Click() {
    // The clipboard is read before the canvas changes, so that a clipboard without a picture, or one
    // that cannot be read, leaves the canvas as it was. Assigning the picture discards the drawing.
    const BusyCursor busy;
    const Picture pasted = pictureOnClipboard(platform_.clipboard);
    if (pasted.isEmpty()) return;
    Picture2->setPicture(pasted);
}

void Form1::mnuBorraimagen_Click() { Picture2->setPicture(Picture()); }

void Form1::MnuImprimeimagen_Click() {
    RuntimeError failure{0};
    const auto print = [this] {
        const BusyCursor busy;
        printForm(platform_.printer, *centralWidget());
    };
    if (runCatching(print, failure)) return;
    // Only a printer error is told; any other ends the command in silence.
    if (failure.number == kPrinterError) showPrinterErrorMessage(platform_.messages);
}

void Form1::MnuModificacolores_Click() {
    CMDialog3.setColor(Colour(0));
    CMDialog3.setFlags(0);
    // Cancel must leave the colours alone, so the dialog reports it and the handler stops there.
    CMDialog3.setCancelError(true);
    ResumeNext next(Err);
    next([this] { CMDialog3.setAction(CommonDialog::ChooseColor); });
    if (Err.number() != 0) return;
    Picture2->setForeColor(CMDialog3.color());
    Picture2->setFillColor(CMDialog3.color());
}

void Form1::MnuInvertircolo_Click() { toggleInversion(*MnuInvertircolo, *Picture2, *Picture1); }

void Form1::MnuTrazo_Click(int index) { choosePenWidth(MnuTrazo, *Picture2, index); }

void Form1::MnuAcerca_Click() {
    Form2 about(platform_.screen, Err, guard_, this);
    aboutBox_ = &about;
    about.exec();
    aboutBox_ = nullptr;
}

void Form1::closeAboutBox() {
    if (aboutBox_ != nullptr) aboutBox_->done(0);
}

}  // namespace lumbra
