#pragma once

#include "runtime/DialogPort.h"
#include "runtime/Ports.h"

namespace lumbra {

// The desktop as the windows reach it: main() hands in the Qt ports, tests scripted ones.
struct Platform {
    MessageBoxPort& messages;
    ScreenPort& screen;
    ProgramEndPort& programEnd;
    DialogPort& dialogs;
    ClipboardPort& clipboard;
    BeepPort& beep;
    PrinterPort& printer;
};

}  // namespace lumbra
