#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QTemporaryDir>

#include "ChildProcess.h"
#include "Windows.h"

namespace lumbra::e2e {

inline const QString kMainCaption = QStringLiteral("Lumbra - Dibujo");

// A private desktop for one test: an Xvfb server of the given size on a free display, openbox as its
// window manager, and the lumbra program on it with its main window shown. Everything it started is
// stopped when it goes; after a failed test it first saves a screenshot and shows the program's output.
class X11Session {
public:
    explicit X11Session(QSize screen);
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;
    ~X11Session();

    // What the X tools and the program run with: this session's display, no offscreen platform.
    const QProcessEnvironment& environment() const { return environment_; }
    QSize screenSize() const { return screen_; }
    ChildProcess& program() { return program_; }
    WindowId mainWindow() const { return mainWindow_; }

private:
    void startServer();
    void startWindowManager();
    void startProgram();
    QString path(const QString& name) const { return home_.filePath(name); }
    void keepEvidence();

    QSize screen_;
    QTemporaryDir home_;
    QProcessEnvironment environment_;
    ChildProcess server_;
    ChildProcess windowManager_;
    ChildProcess program_;
    WindowId mainWindow_ = 0;
};

}  // namespace lumbra::e2e
