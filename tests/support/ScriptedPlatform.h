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

// Every port of the desktop, scripted, for a window under test.
struct ScriptedPlatform {
    ScriptedMessageBox messages;
    ScriptedScreen screen;
    ScriptedProgramEnd programEnd;
    ScriptedDialogPort dialogs;
    Platform platform{messages, screen, programEnd, dialogs};
};

}  // namespace lumbra
