// The main window's controls, its menu tree and the wiring of their events to the handlers, as tables.

#include <QMenuBar>

#include "runtime/Twips.h"
#include "shell/Artwork.h"
#include "shell/Form1.h"
#include "tools/ToolButton.h"

namespace lumbra {
namespace {

// Places a control at its left, top, width and height in twips within its container.
void placeTwips(QWidget* control, int left, int top, int width, int height) {
    // Integer division drops any fraction of a pixel, separately for each of the four values, so a
    // right or bottom edge can land a pixel short of what the twips add up to.
    control->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                         height / kTwipsPerPixel);
}

// One item of a menu: a caption of "-" makes a separator. The window keeps the item in `item` and runs
// `click` when it is chosen.
struct MenuItemRow {
    // Becomes the Qt object name through fromLatin1, so keep it plain ASCII. The caption goes
    // through fromUtf8 and may hold accented letters.
    const char* name;
    const char* caption;
    QKeyCombination shortcut;
    // Both member pointers stay null in a separator row, which may therefore stop after its
    // shortcut. Any other row must give both, because createMenus dereferences them without a
    // check.
    QAction* Form1::*item = nullptr;
    void (Form1::*click)() = nullptr;
};

// One top-level menu with its items in display order. `menu` names the Form1 member that
// createMenus fills, so that later code can reach the menu by that member.
struct MenuRow {
    const char* name;
    const char* caption;
    QMenu* Form1::*menu;
    std::vector<MenuItemRow> items;
};

const QKeyCombination kNoShortcut{};

// The table is built on the first call and lives until the program ends, so the reference, and the
// rows reached through it, stay valid. Row order is the order on screen.
const std::vector<MenuRow>& menuTree() {
    static const std::vector<MenuRow> tree = {
        {"MnuFila",
         "&Fila",
         &Form1::MnuFila,
         {
             {"MnuNuevo", "&Nuevo", Qt::CTRL | Qt::Key_N, &Form1::MnuNuevo, &Form1::MnuNuevo_Click},
             {"MnuAbrir", "&Abrir", Qt::CTRL | Qt::Key_A, &Form1::MnuAbrir, &Form1::MnuAbrir_Click},
             {"MnuGuardaco", "&Guardar como", Qt::CTRL | Qt::Key_G, &Form1::MnuGuardaco,
              &Form1::MnuGuardaco_Click},
             {"df", "-", kNoShortcut},
             {"MnuPegardesde", "&Pegar desde", Qt::CTRL | Qt::Key_T, &Form1::MnuPegardesde,
              &Form1::MnuPegardesde_Click},
             {"MnuNada", "-", kNoShortcut},
             {"MnuSale", "&Salir", QKeyCombination(Qt::Key_F4), &Form1::MnuSale, &Form1::MnuSale_Click},
         }},
        {"MnuAcciones",
         "&Acciones",
         &Form1::MnuAcciones,
         {
             {"MnuBorrar", "&Borrar", QKeyCombination(Qt::Key_Delete), &Form1::MnuBorrar,
              &Form1::MnuBorrar_Click},
             {"MnuCopiaporta", "&Copiar al portapapeles", Qt::CTRL | Qt::Key_C, &Form1::MnuCopiaporta,
              &Form1::MnuCopiaporta_Click},
             {"nada", "-", kNoShortcut},
             {"MnuPegaporta", "&Pegar del portapapeles", Qt::CTRL | Qt::Key_V, &Form1::MnuPegaporta,
              &Form1::MnuPegaporta_Click},
             {"mnuBorraimagen", "&Borrar imagen...", Qt::CTRL | Qt::Key_B, &Form1::mnuBorraimagen,
              &Form1::mnuBorraimagen_Click},
             {"nada6", "-", kNoShortcut},
             {"MnuImprimeimagen", "&Imprimir imagen", Qt::CTRL | Qt::Key_P, &Form1::MnuImprimeimagen,
              &Form1::MnuImprimeimagen_Click},
             {"nada7", "-", kNoShortcut},
             {"MnuDeshacer", "&Deshacer", Qt::CTRL | Qt::Key_Z, &Form1::MnuDeshacer,
              &Form1::MnuDeshacer_Click},
             {"MnuRehacer", "&Rehacer", Qt::CTRL | Qt::Key_Y, &Form1::MnuRehacer, &Form1::MnuRehacer_Click},
         }},
        {"MnuOpciones",
         "&Opciones",
         &Form1::MnuOpciones,
         {
             {"MnuModificacolores", "&Modificar Colores", kNoShortcut, &Form1::MnuModificacolores,
              &Form1::MnuModificacolores_Click},
             {"nada5", "-", kNoShortcut},
             {"MnuInvertircolo", "&Invertir Colores", Qt::CTRL | Qt::Key_I, &Form1::MnuInvertircolo,
              &Form1::MnuInvertircolo_Click},
         }},
        {"MnuAyuda",
         "&Ayuda",
         &Form1::MnuAyuda,
         {
             {"MnuAcerca", "&Acerca de...", QKeyCombination(Qt::Key_F1), &Form1::MnuAcerca,
              &Form1::MnuAcerca_Click},
         }},
    };
    return tree;
}

// The menu owns the new action; the pointer returned is only for keeping and for further setting
// up. No handler is attached here, so each caller passes the action on to onMenu.
QAction* menuItem(QMenu* menu, const char* objectName, const QString& caption, QKeyCombination shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(shortcut);
    return action;
}

}  // namespace

// Has to run before createMenus and wireEvents, which connect to Picture2, the scroll bars and the
// buttons made here. Qt's parent links own the controls; the members only point to them.
void Form1::createControls(QWidget* client) {
    const int buttonLefts[] = {120, 600};
    for (int number = 1; number <= kButtonArtCount; ++number) {
        auto* button = new ToolButton(buttonArt(number), client);
        button->setObjectName(QStringLiteral("Command%1").arg(number));
        // Odd numbers go in the left column and even ones in the right, two to a row. Number 5
        // gives column 4 % 2 = 0 and row 4 / 2 = 2, so left 120 and top 1080; number 8 gives left
        // 600 and top 1560. The step of 480 is 15 twips less than the button size, so neighbours
        // overlap by that much.
        placeTwips(button, buttonLefts[(number - 1) % 2], 120 + 480 * ((number - 1) / 2), 495, 495);
        Command[std::size_t(number)] = button;
    }
    Text1 = new QLineEdit(client);
    Check1 = new QCheckBox(QStringLiteral("Relleno"), client);
    Picture1 = new FrameBox(client);
    Picture1->setFocusPolicy(Qt::StrongFocus);
    VScroll1 = new ScrollBar(Qt::Vertical, client);
    HScroll1 = new ScrollBar(Qt::Horizontal, client);

    // The frame and its bars also overlap by 15 twips: Picture1 ends at 1320 + 5415 = 6735 while
    // VScroll1 starts at 6720, and it ends at 5655 while HScroll1 starts at 5640. Both bars end at
    // 6975 on the right, so a change to one row usually means changing the others.
    const struct {
        QWidget* control;
        const char* name;
        int left, top, width, height;
    } placed[] = {
        {Text1, "Text1", 120, 2160, 975, 285},         {Check1, "Check1", 120, 2520, 1095, 255},
        {Picture1, "Picture1", 1320, 120, 5415, 5535}, {VScroll1, "VScroll1", 6720, 120, 255, 5535},
        {HScroll1, "HScroll1", 1320, 5640, 5655, 255},
    };
    for (const auto& row : placed) {
        row.control->setObjectName(QString::fromLatin1(row.name));
        placeTwips(row.control, row.left, row.top, row.width, row.height);
    }
    // The tool state lives in these two, out of sight.
    Text1->hide();
    // An explicit hide lasts when the window is shown later; without it, showing the parent would
    // show these children too.
    Check1->hide();

    // As a child of the frame's client area, the canvas is clipped to it, and its position counts
    // from that area's corner and not from the window's.
    Picture2 = new PictureBox(Picture1->clientArea());
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setSizeTwips(5175, 5295);
    Picture2->setLeft(120);
    Picture2->setTop(120);

    // The order in which Tab visits the controls; the hidden ones are skipped.
    QWidget* tabOrder[] = {HScroll1,   VScroll1,   Picture1,   Picture2,   Text1,
                           Check1,     Command[1], Command[2], Command[3], Command[4],
                           Command[5], Command[6], Command[7], Command[8]};
    // Each call puts one control straight after the one before it, so the pairs must be linked
    // from first to last. The buttons are listed by hand as 1 to 8 and do not follow
    // kButtonArtCount.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    CMDialog1.setDialogTitle(QStringLiteral("Abrir Imagen"));
    CMDialog2.setDialogTitle(QStringLiteral("Guardar Como..."));
    CMDialog4.setDialogTitle(QStringLiteral("Pegar desde..."));
}

// Builds the table's menus first, then adds what a MenuItemRow cannot express: checkable marks,
// several shortcuts for one item, and handlers that take an index. The later parts use
// MnuInvertircolo, MnuRehacer and MnuOpciones, which are set only by the table loop.
void Form1::createMenus() {
    for (const MenuRow& row : menuTree()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(row.caption));
        menu->setObjectName(QString::fromLatin1(row.name));
        this->*row.menu = menu;
        for (const MenuItemRow& entry : row.items) {
            // Compares the text, not the pointers. The `continue` must come before the member
            // pointers are used, since they are null in a separator row.
            if (qstrcmp(entry.caption, "-") == 0) {
                menu->addSeparator()->setObjectName(QString::fromLatin1(entry.name));
                continue;
            }
            QAction* item = menuItem(menu, entry.name, QString::fromUtf8(entry.caption), entry.shortcut);
            this->*entry.item = item;
            onMenu(item, [this, click = entry.click] { (this->*click)(); });
        }
    }
    // This may follow the connection made in the loop because onMenu's lambda asks whether the
    // item is checkable at each click, not when it is connected.
    MnuInvertircolo->setCheckable(true);
    // setShortcuts replaces the single shortcut from the table, so Ctrl+Y has to be repeated here.
    // It stays first because the menu displays the first one.
    MnuRehacer->setShortcuts({Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z});
    // Undo and redo are offered only when there is a step to take.
    connect(Picture2, &PictureBox::historyChanged, this, &Form1::showHistorySteps);
    // The connection reports only later changes, so this call sets the items' starting state.
    showHistorySteps();

    // The pen widths: a control array of ten items with one handler that is given the index. Width 10 is
    // on Ctrl+F11, leaving Ctrl+F10 free.
    MnuTrazos = MnuOpciones->addMenu(QStringLiteral("&Tamaño trazo"));
    MnuTrazos->setObjectName(QStringLiteral("MnuTrazos"));
    for (int index = 1; index <= 10; ++index) {
        // Relies on Qt numbering its function keys in sequence: index 1 gives F1 + 0 = F1, index 9
        // gives F1 + 8 = F9, and index 10 takes the other branch to F11.
        const Qt::Key key = index < 10 ? Qt::Key(Qt::Key_F1 + (index - 1)) : Qt::Key_F11;
        // All ten items share one object name, so they are told apart by their place in MnuTrazo,
        // not by a search on the name.
        QAction* item = menuItem(MnuTrazos, "MnuTrazo", QStringLiteral("&%1").arg(index), Qt::CTRL | key);
        item->setCheckable(true);
        MnuTrazo[std::size_t(index)] = item;
        // The index is captured by value, so each item keeps its own number once the loop has
        // moved on.
        onMenu(item, [this, index] { MnuTrazo_Click(index); });
    }

    // The zoom, after every item the menu had: a view of the canvas, never a change of it.
    MnuOpciones->addSeparator()->setObjectName(QStringLiteral("nadaZoom"));
    const struct {
        const char* name;
        const char* caption;
        // A list, because one command answers to several keys: the keypad's plus and minus carry a
        // modifier of their own and would not match the main keys' shortcuts.
        QList<QKeySequence> shortcuts;
        QAction* Form1::*item;
        void (Form1::*click)();
    } zoomItems[] = {
        {"MnuAmpliar",
         "A&mpliar",
         {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal,
          Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus},
         &Form1::MnuAmpliar,
         &Form1::MnuAmpliar_Click},
        {"MnuReducir",
         "&Reducir",
         {Qt::CTRL | Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus},
         &Form1::MnuReducir,
         &Form1::MnuReducir_Click},
        {"MnuTamanoreal",
         "Tamaño &real",
         {Qt::CTRL | Qt::Key_0},
         &Form1::MnuTamanoreal,
         &Form1::MnuTamanoreal_Click},
        {"MnuAjustar",
         "A&justar a la ventana",
         {Qt::CTRL | Qt::Key_J},
         &Form1::MnuAjustar,
         &Form1::MnuAjustar_Click},
    };
    for (const auto& row : zoomItems) {
        QAction* item = menuItem(MnuOpciones, row.name, QString::fromUtf8(row.caption), kNoShortcut);
        item->setShortcuts(row.shortcuts);
        this->*row.item = item;
        // `click` is copied into the lambda because zoomItems is a local array; a reference to the
        // row would dangle as soon as createMenus returns.
        onMenu(item, [this, click = row.click] { (this->*click)(); });
    }
}

// Menu clicks from the table, the pen widths and the zoom all pass through here. With `this` as
// the context object, the connection ends when either the window or the item is destroyed.
void Form1::onMenu(QAction* item, std::function<void()> handler) {
    connect(item, &QAction::triggered, this, [this, item, handler = std::move(handler)] {
        // Qt flips a checkable item's mark before it reports the click; the handlers set the marks
        // themselves, from the mark as it was.
        if (item->isCheckable()) item->setChecked(!item->isChecked());
        // By now an unchecked item that was clicked has gone to checked and back, so the handler
        // sees it unchecked. Restoring the mark emits toggled but not triggered, so the handler is
        // not entered twice.
        guarded(handler);
    });
}

void Form1::wireEvents() {
    // The null at index 0 lets the button number serve as the index; the loop starts at 1 and
    // never passes it on. With eight handlers after it, kButtonArtCount must not exceed 8, or the
    // loop would read past the end.
    void (Form1::*const clicks[])() = {nullptr,
                                       &Form1::Command1_Click,
                                       &Form1::Command2_Click,
                                       &Form1::Command3_Click,
                                       &Form1::Command4_Click,
                                       &Form1::Command5_Click,
                                       &Form1::Command6_Click,
                                       &Form1::Command7_Click,
                                       &Form1::Command8_Click};
    for (int number = 1; number <= kButtonArtCount; ++number)
        onEvent(Command[std::size_t(number)], &QPushButton::clicked, clicks[number]);

    onEvent(Picture2, &PictureBox::mouseDown, &Form1::Picture2_MouseDown);
    onEvent(Picture2, &PictureBox::mouseMove, &Form1::Picture2_MouseMove);
    onEvent(Picture2, &PictureBox::mouseUp, &Form1::Picture2_MouseUp);
    onEvent(Picture2, &PictureBox::zoomWheel, &Form1::Picture2_ZoomWheel);

    // Change and scroll go to separate handlers for each bar, so behaviour that both signals
    // should share has to be reached from both.
    onEvent(HScroll1, &ScrollBar::change, &Form1::HScroll1_Change);
    onEvent(HScroll1, &ScrollBar::scroll, &Form1::HScroll1_Scroll);
    onEvent(VScroll1, &ScrollBar::change, &Form1::VScroll1_Change);
    onEvent(VScroll1, &ScrollBar::scroll, &Form1::VScroll1_Scroll);
}

}  // namespace lumbra
