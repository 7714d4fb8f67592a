#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QSize>
#include <optional>

#include "ExpectedPlaces.h"
#include "Input.h"
#include "QtPrinters.h"
#include "Screenshot.h"
#include "WaitFor.h"
#include "Windows.h"
#include "X11Session.h"

namespace lumbra::e2e {

inline const QString kMainCaption = QStringLiteral("Lumbra - Dibujo");

// A test with a desktop of its own, the program's main window up and active on it.
class DesktopTest : public testing::Test {
protected:
    explicit DesktopTest(QSize screen = {1024, 768}) : session(screen) {}

    Screenshot screenshot() const { return Screenshot::take(session.environment()); }

    // Waits until the window's outer corner is at the place; gives the geometry seen last.
    std::optional<WindowGeometry> waitForOuterCorner(WindowId window, QPoint corner) const {
        std::optional<WindowGeometry> seen;
        waitFor([&] {
            seen = windows.geometry(window);
            return seen && seen->outer().topLeft() == corner;
        });
        return seen;
    }

    // Waits until the main window stands where its placement puts it.
    std::optional<WindowGeometry> waitForMainWindowAtHome() const {
        const std::optional<WindowGeometry> now = windows.geometry(session.mainWindow());
        if (!now) return now;
        return waitForOuterCorner(session.mainWindow(),
                                  expectedHome(session.screenSize(), now->outer().size()));
    }

    X11Session session;
    Windows windows{session.environment()};
    Input input{session.environment()};
};

}  // namespace lumbra::e2e
