#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <array>

#include "canvas/FrameBox.h"
#include "canvas/PictureBox.h"
#include "canvas/ScrollBar.h"
#include "commands/CommonDialog.h"
#include "runtime/AppTitle.h"
#include "runtime/ErrorModes.h"
#include "runtime/HandlerGuard.h"
#include "shell/Platform.h"
#include "tools/MouseDrawing.h"
#include "tools/PenOptions.h"
#include "tools/ToolState.h"

namespace lumbra {

class Form2;

// The main window: the tool palette, the framed canvas with its scroll bars, the hidden controls that
// hold the tool state, the dialogs and the menu tree. Every control event reaches a handler named after
// the control and the event, entered through the handler guard.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    // The client area below the menu bar, in twips.
    static constexpr int kClientWidthTwips = 7095;
    static constexpr int kClientHeightTwips = 6000;

    Form1(Platform& platform, AppTitle& app);
    ~Form1() override;

    // Runs the Load handler, as the program does once before the window is first shown.
    void load();
    // Whether reading the picture holds the window, and the wait cursor shows over it while it does: a load
    // in place holds it; a reading that has ended has its picture ready, and no cursor need be loaded.
    enum class Read { InPlace, AlreadyDone };
    // Opens a file named from outside the window, on the command line, as "&Abrir" opens the file that
    // its dialog returns; `read` gives the picture: the loader's, or a reading that has ended.
    void openFromOutside(const QString& path, const std::function<Picture()>& read, Read how = Read::InPlace);
    // A first look at a picture named on the command line, while it is read: shown where the picture will
    // stand once it has opened.
    void showFirstLook(const QImage& corner);

    // Handlers.
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload();
    void Form_Unload();
    void Form_OLEDragDrop(const QString& fileName);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Picture2_MouseDown(int button, int shift, float x, float y);
    void Picture2_MouseMove(int button, int shift, float x, float y);
    void Picture2_MouseUp(int button, int shift, float x, float y);
    void HScroll1_Change();
    void HScroll1_Scroll();
    void VScroll1_Change();
    void VScroll1_Scroll();
    void MnuNuevo_Click();
    void MnuAbrir_Click();
    void MnuGuardaco_Click();
    void MnuPegardesde_Click();
    void MnuSale_Click();
    void MnuBorrar_Click();
    void MnuCopiaporta_Click();
    void MnuPegaporta_Click();
    void mnuBorraimagen_Click();
    void MnuImprimeimagen_Click();
    void MnuDeshacer_Click();
    void MnuRehacer_Click();
    void MnuModificacolores_Click();
    void MnuInvertircolo_Click();
    void MnuTrazo_Click(int index);
    void MnuAmpliar_Click();
    void MnuReducir_Click();
    void MnuTamanoreal_Click();
    void MnuAjustar_Click();
    void Picture2_ZoomWheel(int notches, float x, float y, QPoint inFrame);
    void MnuAcerca_Click();

    // Controls.
    std::array<QPushButton*, 9> Command{};  // Command[1] to Command[8]
    QLineEdit* Text1;
    QCheckBox* Check1;
    FrameBox* Picture1;
    PictureBox* Picture2;
    ScrollBar* HScroll1;
    ScrollBar* VScroll1;
    CommonDialog CMDialog1;
    CommonDialog CMDialog2;
    CommonDialog CMDialog3;
    CommonDialog CMDialog4;

    // Menu tree.
    QMenu* MnuFila;
    QAction* MnuNuevo;
    QAction* MnuAbrir;
    QAction* MnuGuardaco;
    QAction* MnuPegardesde;
    QAction* MnuSale;
    QMenu* MnuAcciones;
    QAction* MnuBorrar;
    QAction* MnuCopiaporta;
    QAction* MnuPegaporta;
    QAction* mnuBorraimagen;
    QAction* MnuImprimeimagen;
    QAction* MnuDeshacer;
    QAction* MnuRehacer;
    QMenu* MnuOpciones;
    QAction* MnuModificacolores;
    QAction* MnuInvertircolo;
    QMenu* MnuTrazos;
    WidthItems MnuTrazo{};
    QAction* MnuAmpliar;
    QAction* MnuReducir;
    QAction* MnuTamanoreal;
    QAction* MnuAjustar;
    QMenu* MnuAyuda;
    QAction* MnuAcerca;

    // State of the stroke in progress.
    Stroke stroke;
    // The file last chosen with "Pegar desde".
    QString RutaPegada;
    ErrObject Err;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls(QWidget* client);
    void createMenus();
    void wireEvents();
    // Every event reaches its handler through the guard.
    template <class Sender, class Signal, class... Arguments>
    void onEvent(Sender* sender, Signal signal, void (Form1::*handler)(Arguments...)) {
        connect(sender, signal, this, [this, handler](Arguments... arguments) {
            guarded([&] { (this->*handler)(arguments...); });
        });
    }
    void onMenu(QAction* item, std::function<void()> handler);
    void showHistorySteps();
    void followHistoryStep(bool sizeChanged);
    // The picture that a file command read, or nothing and why.
    struct ReadPicture {
        std::optional<Picture> picture;
        RuntimeError failure{0};
    };
    // What "&Abrir" and "&Pegar desde" share once their dialog names the file, each step a statement of
    // `next`: the picture into the canvas (under the wait cursor when it is read in place), the bars, the
    // caption. Gives the picture as read, or the failure of that step.
    ReadPicture openChosenFile(ResumeNext& next, const CommonDialog& dialog,
                               const std::function<Picture()>& read, Read how);
    // The messages that end an open: a refused picture, or a file that could not be read, named.
    void tellOpenFailure(const CommonDialog& dialog, const RuntimeError& reading);
    // The picture of a file as it leaves for the clipboard.
    QImage clipboardImageOf(const Picture& picture) const;
    // Opening a file named from outside: it stands in CMDialog1 as though the dialog had returned it.
    void openOutsideFile(const QString& path, const std::function<Picture()>& read, Read how);
    ToolState tools() const { return {*Text1, *Check1, *Picture2}; }
    void guarded(const std::function<void()>& handler) { guard_.run(handler); }
    void closeAboutBox();

    Platform& platform_;
    AppTitle& app_;
    HandlerGuard guard_;
    bool shownOnce_ = false;
    Form2* aboutBox_ = nullptr;
};

}  // namespace lumbra
