#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "ChildProcess.h"
#include "Windows.h"

namespace lumbra::e2e {

inline const QString kMainCaption = QStringLiteral("Lumbra - Dibujo");
// What every caption of the main window starts with.
inline const QString kMainCaptionStart = QStringLiteral("Lumbra - ");

// How the program is started: its command line, and the factor its desktop is scaled by (QT_SCALE_FACTOR),
// which also scales the screen. The factor comes from LUMBRA_E2E_SCALE unless a test chooses its own, so
// that a set of tests can run again on a scaled desktop.
inline int scaleOfTheRun() { return std::max(1, qEnvironmentVariableIntValue("LUMBRA_E2E_SCALE")); }

struct ProgramStart {
    QStringList arguments{};
    int scale = scaleOfTheRun();
    // Runs once the desktop is up, just before the program starts, with the session's environment.
    std::function<void(const QProcessEnvironment&)> beforeProgram{};
};

// A private desktop for one test: an Xvfb server of the given size (in the program's pixels) on a free
// display, openbox as its window manager, and the lumbra program on it with its main window shown, and
// active unless the program was given a file. Everything it started is stopped when it goes; after a
// failed test it first saves a screenshot and shows the program's output.
class X11Session {
public:
    explicit X11Session(QSize screen, ProgramStart start = {});
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;
    ~X11Session();

    // What the X tools and the program run with: this session's display, no offscreen platform.
    const QProcessEnvironment& environment() const { return environment_; }
    // The screen in device pixels: the size asked for times the scale.
    QSize screenSize() const { return screen_; }
    int scale() const { return start_.scale; }
    ChildProcess& program() { return program_; }
    WindowId mainWindow() const { return mainWindow_; }

private:
    void startServer();
    void startWindowManager();
    void startProgram();
    QString path(const QString& name) const { return home_.filePath(name); }
    void keepEvidence();

    QSize screen_;
    ProgramStart start_;
    QTemporaryDir home_;
    QProcessEnvironment environment_;
    ChildProcess server_;
    ChildProcess windowManager_;
    ChildProcess program_;
    WindowId mainWindow_ = 0;
};

}  // namespace lumbra::e2e
