#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QSize>
#include <cstdlib>
#include <functional>
#include <optional>

#include "ExpectedPlaces.h"
#include "Input.h"
#include "ScreenPrinters.h"
#include "Screenshot.h"
#include "WaitFor.h"
#include "Windows.h"
#include "X11Session.h"

namespace lumbra::e2e {

inline const QString kAboutCaption = QStringLiteral("Acerca de Lumbra");

struct ShownWindow {
    WindowId window;
    WindowGeometry geometry;
};

// A test with a desktop of its own, the program's main window up and active on it.
class DesktopTest : public testing::Test {
protected:
    explicit DesktopTest(QSize screen = {1024, 768}, ProgramStart start = {})
        : session(screen, std::move(start)) {}

    Screenshot screenshot() const { return Screenshot::take(session.environment()); }
    bool mainCaptionIs(const QString& caption) const {
        return windows.caption(session.mainWindow()) == caption;
    }

    // Waits until the window's outer corner is where `place` puts a window of its outer size, give or take
    // `slack` screen pixels; gives the geometry seen last, so that a window that never gets there shows
    // where it is.
    std::optional<WindowGeometry> waitForPlace(WindowId window, const std::function<QPoint(QSize)>& place,
                                               int slack = 0) const {
        std::optional<WindowGeometry> seen;
        waitFor([&] {
            seen = windows.geometry(window);
            if (!seen) return false;
            const QPoint off = seen->outer().topLeft() - place(seen->outer().size());
            return std::abs(off.x()) <= slack && std::abs(off.y()) <= slack;
        });
        return seen;
    }
    std::optional<WindowGeometry> waitForOuterCorner(WindowId window, QPoint corner) const {
        return waitForPlace(window, [corner](QSize) { return corner; });
    }
    // On a scaled desktop the program places its window in its own pixels, while the window manager's
    // frame is in the screen's: the corner may land a screen pixel off.
    std::optional<WindowGeometry> waitForMainWindowAtHome() const {
        const int scale = session.scale();
        return waitForPlace(
            session.mainWindow(),
            [this, scale](QSize outer) {
                return expectedHome(session.screenSize() / scale, outer / scale) * scale;
            },
            scale - 1);
    }

    // F1, and the About box once it has come to rest: centred, if the program has it right.
    std::optional<ShownWindow> openAboutBox() const {
        input.key(QStringLiteral("F1"));
        const auto about = windows.waitForCaption(kAboutCaption);
        if (!about) return std::nullopt;
        const auto atRest =
            waitForPlace(*about, [this](QSize outer) { return expectedCentre(session.screenSize(), outer); });
        if (!atRest) return std::nullopt;
        return ShownWindow{*about, *atRest};
    }

    X11Session session;
    Windows windows{session.environment()};
    Input input{session.environment()};
};

}  // namespace lumbra::e2e
