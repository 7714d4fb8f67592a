#pragma once

#include <QMargins>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace lumbra::e2e {

using WindowId = std::uint32_t;

struct WindowGeometry {
    QRect client;    // on the screen
    QMargins frame;  // the window manager's frame around it
    QRect outer() const { return client.marginsAdded(frame); }
};

enum class WindowState { Gone, Withdrawn, Normal, Iconic };

// The top-level windows of the display as the window manager sees them, asked through xdotool, xwininfo
// and xprop.
class Windows {
public:
    explicit Windows(const QProcessEnvironment& environment) : environment_(environment) {}

    // The window with exactly this caption, once it exists.
    std::optional<WindowId> waitForCaption(const QString& caption) const;
    std::optional<WindowId> waitForCaptionStarting(const QString& start) const;
    bool existsWithCaption(const QString& caption) const;
    QString caption(WindowId window) const;
    // What xprop prints of one property of the window; empty when the window does not have it.
    QString property(WindowId window, const QString& name) const;
    // The name a task list shows for the window when it is minimised.
    QString taskListName(WindowId window) const;
    WindowState state(WindowId window) const;
    // Known once the window manager has framed the window.
    std::optional<WindowGeometry> geometry(WindowId window) const;
    // The size the window insists on: its minimum and maximum size hints, when they agree.
    std::optional<QSize> fixedSize(WindowId window) const;
    std::optional<WindowId> activeWindow() const;
    // The windows of a process that are mapped.
    int visibleWindowsOf(qint64 pid) const;

    void minimise(WindowId window) const;
    void activate(WindowId window) const;

private:
    // The first window whose name matches an xdotool pattern, once there is one.
    std::optional<WindowId> waitForName(const QString& pattern) const;
    QString textProperty(WindowId window, const QString& property) const;

    const QProcessEnvironment& environment_;
};

}  // namespace lumbra::e2e
