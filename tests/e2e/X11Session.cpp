/*
 * Brings up a private X desktop for a test and takes it down again: a virtual server, then a
 * window manager, then the program. The order is fixed, because the server's display number goes
 * into the shared environment that the later processes and the X tools are started with. Each
 * start step waits until its process is of use to the next and throws when that does not happen.
 * After a failed start or a failed test the screen, where it can be had, and the logs are kept
 * before the processes are stopped.
 */
#include "X11Session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <iostream>
#include <stdexcept>

#include "Screenshot.h"
#include "WaitFor.h"
#include "XTool.h"

namespace lumbra::e2e {
namespace {

// Only what the tests use: Alt+F4 closes, the title bar drags, a click focuses. No dock, no panel.
constexpr char kOpenboxConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
  <margins><top>0</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
  <mouse>
    <dragThreshold>1</dragThreshold>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)";

QString programPath() {
    const QString chosen = qEnvironmentVariable("LUMBRA_E2E_PROGRAM");
    return chosen.isEmpty() ? QStringLiteral(LUMBRA_BINARY) : chosen;
}

// Xvfb writes the display number it took, followed by a newline, once it accepts connections.
int readDisplayNumber(int fd) {
    QByteArray text;
    // One deadline covers the whole line, however many reads it takes, so that digits arriving one
    // at a time cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!text.contains('\n')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        // The remaining time is checked first because a negative timeout would make poll wait
        // without limit.
        if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) return -1;
        char buffer[16];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // Zero bytes mean that the write end is closed, so the server ended without finishing its
        // line.
        if (got <= 0) return -1;
        text.append(buffer, got);
    }
    bool isNumber = false;
    const int display = text.trimmed().toInt(&isNumber);
    return isNumber ? display : -1;
}

// Names the evidence after the running test. A slash, as in the name of a parameterised test,
// becomes an underscore because it would otherwise name a folder in the path of the screenshot:
// Depths/BmpBitDepth.DecodesEachPixel/0 gives Depths_BmpBitDepth.DecodesEachPixel_0.
QString currentTestName() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return QStringLiteral("session");
    return QString::fromUtf8(std::string(test->test_suite_name()) + "." + test->name())
        .replace(QLatin1Char('/'), QLatin1Char('_'));
}

}  // namespace

// The screen is asked for in the program's pixels and made in device pixels, so 1024 x 768 at
// scale 2 gives a server screen of 2048 x 1536. screen_ is declared before start_, so the scale is
// read before start is moved from.
X11Session::X11Session(QSize screen, ProgramStart start)
    : screen_(screen * start.scale), start_(std::move(start)) {
    if (!home_.isValid()) throw std::runtime_error("no temporary folder for the X session");
    environment_ = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
          "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "WAYLAND_DISPLAY",
          "XAUTHORITY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"})
        environment_.remove(QString::fromLatin1(name));
    // A home of its own, so that no settings of the user's desktop reach the program.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        environment_.insert(QString::fromLatin1(name), home_.path());
    environment_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (start_.scale != 1)
        environment_.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(start_.scale));
    // A constructor that throws does not run its own class's destructor, so the evidence is saved
    // here, while the server may still be up.
    try {
        startServer();
        startWindowManager();
        if (start_.beforeProgram) start_.beforeProgram(environment_);
        startProgram();
    } catch (...) {
        keepEvidence();
        throw;
    }
}

X11Session::~X11Session() {
    // The screenshot needs a running server, so it comes first; then the clients go before the
    // server they are connected to.
    if (testing::Test::HasFailure()) keepEvidence();
    program_.stop();
    windowManager_.stop();
    server_.stop();
}

void X11Session::startServer() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for Xvfb's display number");
    const int readEnd = ends[0];
    const int writeEnd = ends[1];
    const QString size = QStringLiteral("%1x%2x24").arg(screen_.width()).arg(screen_.height());
    try {
        // Only this child may inherit the write end.
        server_.start(QStringLiteral("Xvfb"),
                      {"-displayfd", QString::number(writeEnd), "-screen", "0", size, "-nolisten", "tcp",
                       "-dpi", "96", "-noreset"},
                      environment_, path("xvfb.log"), [writeEnd] { fcntl(writeEnd, F_SETFD, 0); });
    } catch (...) {
        close(readEnd);
        close(writeEnd);
        throw;
    }
    // With this copy open, a server that dies early would not show as end of file in
    // readDisplayNumber, which would then wait until its deadline.
    close(writeEnd);
    const int display = readDisplayNumber(readEnd);
    close(readEnd);
    if (display < 0) throw std::runtime_error("Xvfb did not start");
    environment_.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
}

void X11Session::startWindowManager() {
    QFile config(path("openbox.xml"));
    if (!config.open(QIODevice::WriteOnly) || config.write(kOpenboxConfig) < 0)
        throw std::runtime_error("cannot write the openbox configuration");
    // Closing flushes the buffered text, so that openbox reads a complete file.
    config.close();
    windowManager_.start(QStringLiteral("openbox"), {"--config-file", config.fileName(), "--sm-disable"},
                         environment_, path("openbox.log"));
    // A window shown before openbox has taken the screen may never be managed.
    const bool managing = waitFor([this] {
        return xtoolOutput(environment_, QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
            .contains("window id");
    });
    if (!managing) throw std::runtime_error("openbox did not take the screen");
}

void X11Session::startProgram() {
    program_.start(programPath(), start_.arguments, environment_, path("lumbra.log"));
    const Windows windows(environment_);
    // A file given to the program names the window once it is read, and a refused one brings a message.
    const bool givenAFile = !start_.arguments.isEmpty();
    // With a file the rest of the caption is not known here, so its common start is enough;
    // without one it must match exactly.
    const auto window =
        givenAFile ? windows.waitForCaptionStarting(kMainCaptionStart) : windows.waitForCaption(kMainCaption);
    if (!window) throw std::runtime_error("the main window did not appear");
    mainWindow_ = *window;
    // The geometry is known once the window is framed. With a file, a message may hold the focus,
    // so an active main window is not waited for.
    const bool ready = waitFor([&] {
        return windows.geometry(mainWindow_) && (givenAFile || windows.activeWindow() == mainWindow_);
    });
    if (!ready) throw std::runtime_error("the main window was not framed and active");
}

void X11Session::keepEvidence() {
    const QString name = currentTestName();
    if (environment_.contains(QStringLiteral("DISPLAY")) && server_.running()) {
        QDir().mkpath(QStringLiteral(LUMBRA_E2E_ARTIFACTS));
        const QString shot = QStringLiteral(LUMBRA_E2E_ARTIFACTS "/%1.png").arg(name);
        // A failed screenshot is reported and goes no further: the logs still follow, and the
        // error that led here is not replaced.
        try {
            if (Screenshot::take(environment_).image().save(shot))
                std::cerr << "screen saved as " << shot.toStdString() << '\n';
        } catch (const std::exception& error) {
            std::cerr << "no screenshot: " << error.what() << '\n';
        }
    }
    for (const char* name : {"xvfb.log", "openbox.log", "lumbra.log"}) {
        QFile log(path(QString::fromLatin1(name)));
        if (log.open(QIODevice::ReadOnly) && log.size() > 0)
            std::cerr << name << ":\n" << log.readAll().toStdString() << '\n';
    }
}

}  // namespace lumbra::e2e
