#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "DesktopTest.h"
#include "MainWindowLayout.h"

namespace lumbra::e2e {

// A desktop test whose main window has come to rest with its canvas found on the screen, and a folder of
// the test's own for the files it makes.
class WindowAtRestTest : public DesktopTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Only so that the window has stopped moving; where it stands is the window tests' concern.
        const auto geometry = waitForMainWindowAtHome();
        ASSERT_TRUE(geometry);
        const auto found = findLayout(screenshot(), geometry->client);
        ASSERT_TRUE(found) << "no canvas in the window";
        layout = *found;
    }

public:
    // Opens a file command's dialog with its shortcut, types the path and presses Enter; returns once the
    // dialog has gone, since a message that may follow bears the dialog's title.
    void chooseThrough(const char* shortcut, const QString& caption, const QString& file) const {
        input.key(QString::fromLatin1(shortcut));
        const auto dialog = windows.waitForCaption(caption);
        ASSERT_TRUE(dialog) << "no dialog " << caption.toStdString();
        ASSERT_TRUE(waitFor([&] { return windows.activeWindow() == dialog; }));
        input.type(file);
        input.key(QStringLiteral("Return"));
        ASSERT_TRUE(waitFor([&] { return windows.state(*dialog) == WindowState::Gone; }))
            << "the dialog stayed";
    }

protected:
    QTemporaryDir folder;
    MainWindowLayout layout;
};

// How many pixels of two pictures differ in colour; -1 when their sizes differ.
inline int differingPixels(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) return -1;
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if ((actual.pixel(x, y) & 0xFFFFFFu) != (expected.pixel(x, y) & 0xFFFFFFu)) ++differing;
    return differing;
}

}  // namespace lumbra::e2e
