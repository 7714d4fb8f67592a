#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "runtime/HeldSelectionRequests.h"
#include "runtime/ImageFileOffer.h"
#include "runtime/Ports.h"

namespace lumbra {

// A box opens over the window it belongs to, centred on it and with its icon: the open modal window, or
// else the owner, the program's main window. Qt's active window would not do: right after a file dialog
// closes there is none, and a box without a parent opens where the window manager puts it, without an icon.
class QtMessageBox : public MessageBoxPort {
public:
    void ownedBy(QWidget& mainWindow) { owner_ = &mainWindow; }
    int show(const QString& prompt, int buttons, const QString& title) override;

private:
    QPointer<QWidget> owner_;
};

class QtScreen : public ScreenPort {
public:
    QSizeF sizeInTwips() const override;
};

class QtClipboard : public ClipboardPort {
public:
    // The image is offered to other programs as files of these types, written off the GUI thread, and
    // in the other image types that Qt writes itself.
    explicit QtClipboard(std::vector<ImageFileType> fileTypes = {});
    void clear() override;
    void setImage(const QImage& image) override;
    ClipboardOffer picture() const override;

private:
    bool mustWait(const QString& mimeType) const;

    std::vector<ImageFileType> fileTypes_;
    QPointer<ImageFileOffer> offer_;  // Qt deletes it when something else takes the clipboard
    std::shared_ptr<HeldSelectionRequests> heldRequests_;
};

class QtBeep : public BeepPort {
public:
    void beep() override;
};

class QtProgramEnd : public ProgramEndPort {
public:
    void end() override;
};

}  // namespace lumbra
