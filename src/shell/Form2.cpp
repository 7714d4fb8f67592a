#include "shell/Form2.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include "runtime/Twips.h"
#include "runtime/WindowFrame.h"
#include "shell/Artwork.h"
#include "shell/Placement.h"

namespace lumbra {
namespace {

QRect twipsRect(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel};
}

QFont aboutFont() {
    // The classic bitmap sans serif is not on this desktop; its bold sans serif stands in.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

}  // namespace

Form2::Form2(ScreenPort& screen, ErrObject& err, HandlerGuard& guard, QWidget* mainWindow)
    : QDialog(mainWindow), screen_(screen), err_(err), guard_(guard) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Acerca de Lumbra"));
    // A fixed border and a title with no buttons; as the main window's dialog it stays off the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(kClientWidthTwips / kTwipsPerPixel, kClientHeightTwips / kTwipsPerPixel);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Text));
    setPalette(colours);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipsRect(120, 240, 480, 480));
    Image1->setPixmap(programArt32());
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label1 = label("Label1", QStringLiteral("Lumbra Version 1.0 25/07/2007"), 720, 240, 2655, 615);
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(3360, 240, 735, 615));
    Command1->setFont(aboutFont());
    // Neither the default nor the cancel button: Enter and space press it only while it has the focus.
    Command1->setDefault(false);
    Label2 = label("Label2", QStringLiteral("Esta aplicacion utiliza a CMDIALOG.VBX"), 600, 960, 2775, 495);
    Label3 = label("Label3", QStringLiteral("Permite ver imagenes graficas"), 360, 1680, 3735, 375);
    Label5 =
        label("Label5", QStringLiteral("editarlas, guardarlas en varios formatos"), 360, 2040, 3615, 495);
    Label4 = label("Label4", QStringLiteral("Hecho por el equipo Lumbra, lumbra@example.org"), 360, 2640,
                   3255, 495);
    Command1->setFocus();

    connect(Command1, &QPushButton::clicked, this, [this] { guard_.run([this] { Command1_Click(); }); });
}

QLabel* Form2::label(const char* objectName, const QString& text, int left, int top, int width, int height) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(twipsRect(left, top, width, height));
    label->setFont(aboutFont());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void Form2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shownOnce_ || event->spontaneous()) return;
    shownOnce_ = true;
    // The box has no icon of its own; left alone, Qt would give it the main window's.
    windowHandle()->setIcon(QIcon());
    whenFrameKnown(*this, [this] { guard_.run([this] { Form_Resize(); }); });
}

void Form2::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The box asks for no minimise button, yet some window managers draw one, and minimising the box takes
    // the main window with it; as the main window takes no input until the box is gone, a desktop without
    // a task list would leave the user with no way back. So both come back at once.
    if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
    QTimer::singleShot(0, this, [this] {
        if (QWidget* mainWindow = parentWidget()) mainWindow->showNormal();
        showNormal();
        activateWindow();
    });
}

void Form2::keyPressEvent(QKeyEvent* event) {
    // There is no cancel button: Escape closes nothing.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void Form2::Form_Resize() {
    ResumeNext next(err_);
    next([this] {
        const QPointF place = centredOnScreen(screen_.sizeInTwips(), outerSizeTwips(*this));
        moveWindowTwips(*this, place.x(), place.y());
    });
}

void Form2::Command1_Click() { accept(); }

}  // namespace lumbra
