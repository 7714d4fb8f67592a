#pragma once

#include <QSizeF>

#include "runtime/Ports.h"
#include "shell/Platform.h"
#include "support/ScriptedDialogPort.h"
#include "support/ScriptedMessageBox.h"

namespace lumbra {

class ScriptedScreen : public ScreenPort {
public:
    QSizeF sizeInTwips() const override { return size; }
    QSizeF size{15360, 11520};
};

class ScriptedProgramEnd : public ProgramEndPort {
public:
    void end() override { ++ends; }
    int ends = 0;
};

// A clipboard of the test's own: what the program last left on it, and how often it emptied it.
class ScriptedClipboard : public ClipboardPort {
public:
    void clear() override {
        ++clears;
        image = QImage();
    }
    void setImage(const QImage& offered) override { image = offered.copy(); }

    QImage image;
    int clears = 0;
};

// Every port of the desktop, scripted, for a window under test.
struct ScriptedPlatform {
    ScriptedMessageBox messages;
    ScriptedScreen screen;
    ScriptedProgramEnd programEnd;
    ScriptedDialogPort dialogs;
    ScriptedClipboard clipboard;
    Platform platform{messages, screen, programEnd, dialogs, clipboard};
};

}  // namespace lumbra
