#include "shell/Form1.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QShowEvent>
#include <QWindowStateChangeEvent>

#include "canvas/Viewport.h"
#include "runtime/Conversions.h"
#include "runtime/MessageBoxCodes.h"
#include "runtime/Twips.h"
#include "shell/Form2.h"
#include "shell/Pictures.h"
#include "shell/Placement.h"
#include "tools/ToolButton.h"

namespace lumbra {
namespace {

// Places a control as the window description does, in twips within its container.
void placeTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                         height / kTwipsPerPixel);
}

QAction* menuItem(QMenu* menu, const char* objectName, const QString& caption,
                  const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(shortcut);
    return action;
}

void separator(QMenu* menu, const char* objectName) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(objectName));
}

}  // namespace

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

    createControls(client);
    createMenus();
    wireEvents();
    // A fixed border: the window cannot be resized or maximised.
    setFixedSize(sizeHint());
    app_.showOn(*this);
}

Form1::~Form1() = default;

void Form1::createControls(QWidget* client) {
    const int buttonLefts[] = {120, 600};
    for (int number = 1; number <= 8; ++number) {
        auto* button = new ToolButton(buttonPicture(number), client);
        button->setObjectName(QStringLiteral("Command%1").arg(number));
        placeTwips(button, buttonLefts[(number - 1) % 2], 120 + 480 * ((number - 1) / 2), 495, 495);
        Command[std::size_t(number)] = button;
    }

    Text1 = new QLineEdit(client);
    Text1->setObjectName(QStringLiteral("Text1"));
    placeTwips(Text1, 120, 2160, 975, 285);
    Text1->hide();

    Check1 = new QCheckBox(QStringLiteral("Relleno"), client);
    Check1->setObjectName(QStringLiteral("Check1"));
    placeTwips(Check1, 120, 2520, 1095, 255);
    Check1->hide();

    Picture1 = new FrameBox(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    placeTwips(Picture1, 1320, 120, 5415, 5535);

    Picture2 = new PictureBox(Picture1->clientArea());
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setSizeTwips(5175, 5295);
    Picture2->setLeft(120);
    Picture2->setTop(120);

    VScroll1 = new ScrollBar(Qt::Vertical, client);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    placeTwips(VScroll1, 6720, 120, 255, 5535);

    HScroll1 = new ScrollBar(Qt::Horizontal, client);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    placeTwips(HScroll1, 1320, 5640, 5655, 255);

    // The order in which Tab visits the controls; the hidden ones are skipped.
    QWidget* tabOrder[] = {HScroll1,   VScroll1,   Picture1,   Picture2,   Text1,
                           Check1,     Command[1], Command[2], Command[3], Command[4],
                           Command[5], Command[6], Command[7], Command[8]};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    CMDialog1.setDialogTitle(QStringLiteral("Abrir Imagen"));
    CMDialog2.setDialogTitle(QStringLiteral("Guardar Como..."));
    CMDialog4.setDialogTitle(QStringLiteral("Pegar desde..."));
}

void Form1::createMenus() {
    QMenuBar* bar = menuBar();
    MnuFila = bar->addMenu(QStringLiteral("&Fila"));
    MnuFila->setObjectName(QStringLiteral("MnuFila"));
    MnuNuevo = menuItem(MnuFila, "MnuNuevo", QStringLiteral("&Nuevo"), Qt::CTRL | Qt::Key_N);
    MnuAbrir = menuItem(MnuFila, "MnuAbrir", QStringLiteral("&Abrir"), Qt::CTRL | Qt::Key_A);
    MnuGuardaco = menuItem(MnuFila, "MnuGuardaco", QStringLiteral("&Guardar como"), Qt::CTRL | Qt::Key_G);
    separator(MnuFila, "df");
    MnuPegardesde = menuItem(MnuFila, "MnuPegardesde", QStringLiteral("&Pegar desde"), Qt::CTRL | Qt::Key_T);
    separator(MnuFila, "MnuNada");
    MnuSale = menuItem(MnuFila, "MnuSale", QStringLiteral("&Salir"), Qt::Key_F4);

    MnuAcciones = bar->addMenu(QStringLiteral("&Acciones"));
    MnuAcciones->setObjectName(QStringLiteral("MnuAcciones"));
    MnuBorrar = menuItem(MnuAcciones, "MnuBorrar", QStringLiteral("&Borrar"), Qt::Key_Delete);
    MnuCopiaporta = menuItem(MnuAcciones, "MnuCopiaporta", QStringLiteral("&Copiar al portapapeles"),
                             Qt::CTRL | Qt::Key_C);
    separator(MnuAcciones, "nada");
    MnuPegaporta = menuItem(MnuAcciones, "MnuPegaporta", QStringLiteral("&Pegar del portapapeles"),
                            Qt::CTRL | Qt::Key_V);
    mnuBorraimagen =
        menuItem(MnuAcciones, "mnuBorraimagen", QStringLiteral("&Borrar imagen..."), Qt::CTRL | Qt::Key_B);
    separator(MnuAcciones, "nada6");
    MnuImprimeimagen =
        menuItem(MnuAcciones, "MnuImprimeimagen", QStringLiteral("&Imprimir imagen"), Qt::CTRL | Qt::Key_P);

    MnuOpciones = bar->addMenu(QStringLiteral("&Opciones"));
    MnuOpciones->setObjectName(QStringLiteral("MnuOpciones"));
    MnuModificacolores = menuItem(MnuOpciones, "MnuModificacolores", QStringLiteral("&Modificar Colores"));
    separator(MnuOpciones, "nada5");
    MnuInvertircolo =
        menuItem(MnuOpciones, "MnuInvertircolo", QStringLiteral("&Invertir Colores"), Qt::CTRL | Qt::Key_I);
    MnuInvertircolo->setCheckable(true);
    MnuTrazos = MnuOpciones->addMenu(QStringLiteral("&Tamaño trazo"));
    MnuTrazos->setObjectName(QStringLiteral("MnuTrazos"));
    for (int index = 1; index <= 10; ++index) {
        // Width 10 is on Ctrl+F11: Ctrl+F10 is left free.
        const Qt::Key key = index < 10 ? Qt::Key(Qt::Key_F1 + (index - 1)) : Qt::Key_F11;
        QAction* item = menuItem(MnuTrazos, "MnuTrazo", QStringLiteral("&%1").arg(index), Qt::CTRL | key);
        item->setCheckable(true);
        MnuTrazo[std::size_t(index)] = item;
    }

    MnuAyuda = bar->addMenu(QStringLiteral("&Ayuda"));
    MnuAyuda->setObjectName(QStringLiteral("MnuAyuda"));
    MnuAcerca = menuItem(MnuAyuda, "MnuAcerca", QStringLiteral("&Acerca de..."), Qt::Key_F1);
}

void Form1::wireEvents() {
    auto onClick = [this](QPushButton* button, void (Form1::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    onClick(Command[1], &Form1::Command1_Click);
    onClick(Command[2], &Form1::Command2_Click);
    onClick(Command[3], &Form1::Command3_Click);
    onClick(Command[4], &Form1::Command4_Click);
    onClick(Command[5], &Form1::Command5_Click);
    onClick(Command[6], &Form1::Command6_Click);
    onClick(Command[7], &Form1::Command7_Click);
    onClick(Command[8], &Form1::Command8_Click);

    using MouseHandler = void (Form1::*)(int, int, float, float);
    auto onMouse = [this](void (PictureBox::*signal)(int, int, float, float), MouseHandler handler) {
        connect(Picture2, signal, this, [this, handler](int button, int shift, float x, float y) {
            guarded([&] { (this->*handler)(button, shift, x, y); });
        });
    };
    onMouse(&PictureBox::mouseDown, &Form1::Picture2_MouseDown);
    onMouse(&PictureBox::mouseMove, &Form1::Picture2_MouseMove);
    onMouse(&PictureBox::mouseUp, &Form1::Picture2_MouseUp);

    auto onBar = [this](ScrollBar* bar, void (ScrollBar::*signal)(), void (Form1::*handler)()) {
        connect(bar, signal, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    onBar(HScroll1, &ScrollBar::change, &Form1::HScroll1_Change);
    onBar(HScroll1, &ScrollBar::scroll, &Form1::HScroll1_Scroll);
    onBar(VScroll1, &ScrollBar::change, &Form1::VScroll1_Change);
    onBar(VScroll1, &ScrollBar::scroll, &Form1::VScroll1_Scroll);

    auto onMenu = [this](QAction* item, std::function<void()> handler) {
        connect(item, &QAction::triggered, this, [this, item, handler] {
            // Qt flips a checkable item's mark before it reports the click; the handlers set the marks
            // themselves, from the mark as it was.
            if (item->isCheckable()) item->setChecked(!item->isChecked());
            guarded(handler);
        });
    };
    onMenu(MnuSale, [this] { MnuSale_Click(); });
    onMenu(MnuModificacolores, [this] { MnuModificacolores_Click(); });
    onMenu(MnuInvertircolo, [this] { MnuInvertircolo_Click(); });
    for (int index = 1; index <= 10; ++index)
        onMenu(MnuTrazo[std::size_t(index)], [this, index] { MnuTrazo_Click(index); });
    onMenu(MnuAcerca, [this] { MnuAcerca_Click(); });
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_ || event->spontaneous()) return;
    shownOnce_ = true;
    HScroll1->setFocus();
    // The first placement needs the window's outer size, which the window manager tells only once it
    // has framed the window.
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

void Form1::HScroll1_Change() { followHorizontalBar(*Picture2, *HScroll1); }
void Form1::HScroll1_Scroll() { HScroll1_Change(); }
void Form1::VScroll1_Change() { followVerticalBar(*Picture2, *VScroll1); }
void Form1::VScroll1_Scroll() { VScroll1_Change(); }

void Form1::MnuSale_Click() {
    const int answer =
        toInt16(platform_.messages.show(QStringLiteral("¿Desea salir del Lumbra"),
                                        msgbox::kYesNo | msgbox::kQuestion, QStringLiteral("Velumbra")));
    if (answer == msgbox::kYes) platform_.programEnd.end();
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
