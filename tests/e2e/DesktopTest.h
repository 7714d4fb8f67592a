#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QSize>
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
    explicit DesktopTest(QSize screen = {1024, 768}) : session(screen) {}

    Screenshot screenshot() const { return Screenshot::take(session.environment()); }

    // Waits until the window's outer corner is where `place` puts a window of its outer size; gives the
    // geometry seen last, so that a window that never gets there shows where it is.
    std::optional<WindowGeometry> waitForPlace(WindowId window,
                                               const std::function<QPoint(QSize)>& place) const {
        std::optional<WindowGeometry> seen;
        waitFor([&] {
            seen = windows.geometry(window);
            return seen && seen->outer().topLeft() == place(seen->outer().size());
        });
        return seen;
    }
    std::optional<WindowGeometry> waitForOuterCorner(WindowId window, QPoint corner) const {
        return waitForPlace(window, [corner](QSize) { return corner; });
    }
    std::optional<WindowGeometry> waitForMainWindowAtHome() const {
        return waitForPlace(session.mainWindow(),
                            [this](QSize outer) { return expectedHome(session.screenSize(), outer); });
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
