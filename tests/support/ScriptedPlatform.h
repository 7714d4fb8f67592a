#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <QSizeF>
#include <optional>
#include <vector>

#include "runtime/Ports.h"
#include "runtime/RuntimeError.h"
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

// A clipboard of the test's own: what the program last left on it, or a picture file that another
// program offers; how often it was emptied; and whether it fails to take or to give a picture.
class ScriptedClipboard : public ClipboardPort {
public:
    void clear() override {
        ++clears;
        image = QImage();
        file.clear();
    }
    void setImage(const QImage& offered) override {
        if (refusesToTake) raiseError(kCannotOpenClipboard);
        image = offered.copy();
        file.clear();
    }
    ClipboardOffer picture() const override {
        if (cannotBeRead) raiseError(kCannotOpenClipboard);
        return {file, image};
    }

    QImage image;
    QByteArray file;
    int clears = 0;
    bool refusesToTake = false;
    bool cannotBeRead = false;
};

class ScriptedBeep : public BeepPort {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// A printer that keeps what it was given, and the cursor that showed meanwhile, or fails with a number.
class ScriptedPrinter : public PrinterPort {
public:
    struct Job {
        QImage clientArea;
        std::optional<Qt::CursorShape> cursor;
    };

    void printForm(const QImage& clientArea) override {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        jobs.push_back({clientArea, cursor ? std::optional(cursor->shape()) : std::nullopt});
        if (failure != 0) raiseError(failure);
    }

    std::vector<Job> jobs;
    int failure = 0;
};

// Every port of the desktop, scripted, for a window under test.
struct ScriptedPlatform {
    ScriptedMessageBox messages;
    ScriptedScreen screen;
    ScriptedProgramEnd programEnd;
    ScriptedDialogPort dialogs;
    ScriptedClipboard clipboard;
    ScriptedBeep beep;
    ScriptedPrinter printer;
    Platform platform{messages, screen, programEnd, dialogs, clipboard, beep, printer};
};

}  // namespace lumbra
