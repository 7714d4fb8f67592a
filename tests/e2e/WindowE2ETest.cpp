#include <gtest/gtest.h>

#include "DesktopTest.h"
#include "FrameMoves.h"
#include "MainWindowLayout.h"
#include "MapEvents.h"

namespace lumbra::e2e {
namespace {

const QString kQuestionCaption = QStringLiteral("Velumbra");

bool containsBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) == kBlack.value) return true;
    return false;
}

using MainWindow = DesktopTest;

TEST_F(MainWindow, HasItsCaptionAFixedSizeAnd473By400PixelsBelowTheMenuBar) {
    EXPECT_EQ(windows.caption(session.mainWindow()), kMainCaption);
    const auto geometry = waitForMainWindowAtHome();
    ASSERT_TRUE(geometry);
    EXPECT_EQ(windows.fixedSize(session.mainWindow()), geometry->client.size());

    const auto layout = findLayout(screenshot(), geometry->client);
    ASSERT_TRUE(layout) << "no canvas in the window";
    EXPECT_EQ(geometry->client.width(), MainWindowLayout::kClientArea.width());
    EXPECT_EQ(layout->clientArea.x(), geometry->client.left()) << "the canvas is not 98 pixels in";
    EXPECT_EQ(geometry->client.bottom() + 1 - layout->clientArea.y(), MainWindowLayout::kClientArea.height());
    EXPECT_GT(layout->clientArea.y(), geometry->client.top()) << "no menu bar above the client area";
}

TEST_F(MainWindow, TheApplicationTitleIsLumbraAndStaysOutOfTheCaptions) {
    EXPECT_EQ(windows.taskListName(session.mainWindow()), QStringLiteral("Lumbra"));
    EXPECT_EQ(windows.caption(session.mainWindow()), kMainCaption);
    input.key(QStringLiteral("F1"));
    const auto about = windows.waitForCaption(kAboutCaption);
    ASSERT_TRUE(about) << "no window captioned exactly \"" << kAboutCaption.toStdString() << '"';
}

// A desktop whose top-level windows are listened to from before the program starts.
class FirstMapping : public DesktopTest {
protected:
    FirstMapping() : FirstMapping(std::make_shared<std::optional<FrameMoves>>()) {}
    explicit FirstMapping(std::shared_ptr<std::optional<FrameMoves>> heard)
        : DesktopTest({1024, 768}, ProgramStart{.beforeProgram =
                                                    [heard](const QProcessEnvironment& environment) {
                                                        heard->emplace(environment);
                                                    }}),
          frames(std::move(heard)) {}

    std::shared_ptr<std::optional<FrameMoves>> frames;
};

// No frame at the window manager's own place first and a jump to the program's after: the window is
// placed before it is mapped, and its frame never moves once it shows.
TEST_F(FirstMapping, TheWindowIsMappedOnceAndAlreadyAtItsPlace) {
    const auto home = waitForMainWindowAtHome();
    ASSERT_TRUE(home);
    ASSERT_TRUE(frames->has_value());
    const FrameMoves::Seen seen = (*frames)->frameOf(session.mainWindow());
    ASSERT_TRUE(seen.mappedAt) << "the frame's mapping was not heard";
    EXPECT_EQ(*seen.mappedAt, home->outer().topLeft());
    EXPECT_EQ(seen.movedTo, std::vector<QPoint>{}) << "the frame moved after it was mapped";
}

// The window's place follows the screen it is on.
class OnScreen : public DesktopTest, public testing::WithParamInterface<QSize> {
protected:
    OnScreen() : DesktopTest(GetParam()) {}
};

TEST_P(OnScreen, FirstShowingPutsTheWindowATwentyNinthOfTheFreeSpaceFromTheCorner) {
    const auto geometry = waitForMainWindowAtHome();
    ASSERT_TRUE(geometry);
    const QRect outer = geometry->outer();
    EXPECT_EQ(outer.topLeft(), expectedHome(session.screenSize(), outer.size()))
        << "outer size " << outer.width() << "x" << outer.height();
}

TEST_P(OnScreen, RestoringAfterAMinimiseBringsTheWindowBackFromWhereItWasDragged) {
    const WindowId main = session.mainWindow();
    const auto home = waitForMainWindowAtHome();
    ASSERT_TRUE(home);
    const QPoint homeCorner = home->outer().topLeft();

    // Drag the window by its title bar, as a user would.
    const QPoint offset(100, 80);
    const QPoint grip(home->outer().center().x(), home->outer().top() + home->frame.top() / 2);
    input.moveTo(grip);
    input.pressLeft();
    input.moveTo(grip + offset / 2);
    input.moveTo(grip + offset);
    input.releaseLeft();
    ASSERT_TRUE(waitForOuterCorner(main, homeCorner + offset))
        << "the title bar drag did not move the window";

    windows.minimise(main);
    ASSERT_TRUE(waitFor([&] { return windows.state(main) == WindowState::Iconic; }));
    windows.activate(main);
    ASSERT_TRUE(waitFor([&] { return windows.state(main) == WindowState::Normal; }));

    const auto restored = waitForOuterCorner(main, homeCorner);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->outer().topLeft(), homeCorner);
    // Once the About box that F1 asks for after the restore is up, a message from the restore would be too.
    ASSERT_TRUE(openAboutBox());
    EXPECT_EQ(windows.visibleWindowsOf(session.program().pid()), 2) << "a message came up";
}

TEST_P(OnScreen, AboutBoxOpensCentredOnTheScreen) {
    const auto about = openAboutBox();
    ASSERT_TRUE(about);
    EXPECT_EQ(about->geometry.client.size(), QSize(292, 221));
    const QRect outer = about->geometry.outer();
    EXPECT_EQ(outer.topLeft(), expectedCentre(session.screenSize(), outer.size()));
}

INSTANTIATE_TEST_SUITE_P(Screens, OnScreen, testing::Values(QSize(1024, 768), QSize(800, 600)),
                         [](const testing::TestParamInfo<QSize>& screen) {
                             return std::to_string(screen.param.width()) + "x" +
                                    std::to_string(screen.param.height());
                         });

using AboutBox = DesktopTest;

TEST_F(AboutBox, EscapeLeavesItOpenAndItsOkButtonClosesIt) {
    input.moveTo({1, 1});
    const auto about = openAboutBox();
    ASSERT_TRUE(about);
    ASSERT_TRUE(waitFor([&] { return windows.activeWindow() == about->window; }));
    const QRect ok(about->geometry.client.topLeft() + QPoint(224, 16), QSize(49, 41));
    // Its black caption shows that the button has been painted.
    QImage okBefore;
    ASSERT_TRUE(waitFor([&] {
        okBefore = screenshot().image().copy(ok);
        return containsBlack(okBefore);
    }));

    // The press on Ok comes after Escape: once the button shows it, Escape has been dealt with.
    input.key(QStringLiteral("Escape"));
    input.moveTo(ok.center());
    input.pressLeft();
    ASSERT_TRUE(waitFor([&] {
        return !windows.existsWithCaption(kAboutCaption) || screenshot().image().copy(ok) != okBefore;
    }));
    EXPECT_TRUE(windows.existsWithCaption(kAboutCaption)) << "Escape closed the About box";

    input.releaseLeft();
    EXPECT_TRUE(waitFor([&] { return !windows.existsWithCaption(kAboutCaption); })) << "Ok did not close it";
    EXPECT_TRUE(session.program().running());
}

TEST_F(AboutBox, IsATransientDialogWithNoIconAndAsksForNoMinimise) {
    const auto about = openAboutBox();
    ASSERT_TRUE(about);
    const WindowId main = session.mainWindow();
    EXPECT_EQ(windows.property(about->window, "_NET_WM_ICON"), "") << "the box has an icon";
    EXPECT_NE(windows.property(main, "_NET_WM_ICON"), "") << "the main window keeps the program icon";
    EXPECT_TRUE(
        windows.property(about->window, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_TRUE(
        windows.property(about->window, "WM_TRANSIENT_FOR").endsWith(QString::asprintf("0x%x", main)));
    // "_MOTIF_WM_HINTS(...) = flags, functions, ...": the functions are given, and neither all (1) nor
    // minimise (8) is among them.
    const QStringList motif =
        windows.property(about->window, "_MOTIF_WM_HINTS").section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    ASSERT_GE(motif.size(), 2);
    EXPECT_TRUE(motif[0].trimmed().toUInt(nullptr, 16) & 1) << "no functions given";
    EXPECT_FALSE(motif[1].trimmed().toUInt(nullptr, 16) & 0x9) << "minimise, or all functions, allowed";
    // Openbox offers _NET_WM_ACTION_MINIMIZE on every dialog whatever the hints say (the next test).
}

TEST_F(AboutBox, MinimisedByTheWindowManagerAnywayItComesBackWithTheMainWindow) {
    const auto about = openAboutBox();
    ASSERT_TRUE(about);
    const WindowId main = session.mainWindow();
    // Watched from before the minimise: the program maps the windows again as soon as it hears of it, often
    // before a tool started afterwards could read any state.
    MapEvents watch(session.environment(), {about->window, main});
    windows.minimise(about->window);
    // The window manager unmaps what it minimises; whether it takes the main window along with its dialog
    // varies with its load. Whatever it took must come back by itself.
    ASSERT_TRUE(waitFor([&] { return watch.wasUnmapped(about->window); }))
        << "the window manager minimised nothing";
    EXPECT_TRUE(waitFor([&] {
        return watch.cameBack(about->window) && (!watch.wasUnmapped(main) || watch.cameBack(main)) &&
               windows.state(about->window) == WindowState::Normal &&
               windows.state(main) == WindowState::Normal;
    })) << "the windows stayed minimised";
    EXPECT_TRUE(waitFor([&] { return windows.activeWindow() == about->window; }));
}

// Quitting: "&Salir" asks first, the window's close does not.
class Quitting : public DesktopTest {
protected:
    // F4, and the question box up and ready for the answer.
    void askToQuit() {
        input.key(QStringLiteral("F4"));
        const auto question = windows.waitForCaption(kQuestionCaption);
        ASSERT_TRUE(question) << "no question";
        ASSERT_TRUE(waitFor([&] { return windows.activeWindow() == question; }));
    }
};

TEST_F(Quitting, AnsweringNoKeepsTheProgramRunning) {
    ASSERT_NO_FATAL_FAILURE(askToQuit());
    input.key(QStringLiteral("n"));
    ASSERT_TRUE(waitFor([&] { return !windows.existsWithCaption(kQuestionCaption); }));
    // Still there and still answering: it opens its About box.
    ASSERT_TRUE(waitFor(
        [&] { return !session.program().running() || windows.activeWindow() == session.mainWindow(); }));
    input.key(QStringLiteral("F1"));
    EXPECT_TRUE(windows.waitForCaption(kAboutCaption)) << "no About box";
    EXPECT_TRUE(session.program().running()) << "the program ended";
}

TEST_F(Quitting, AnsweringSiEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(askToQuit());
    // "S" presses "&Sí" only when the box speaks Spanish.
    input.key(QStringLiteral("s"));
    ASSERT_TRUE(session.program().waitForExit(kPatience)) << "the box did not take S for its Yes";
    EXPECT_TRUE(session.program().exitedNormallyWithCode(0));
}

TEST_F(Quitting, AltF4EndsTheProgramWithoutAsking) {
    input.key(QStringLiteral("alt+F4"));
    ASSERT_TRUE(session.program().waitForExit(kPatience))
        << "still running; asked: " << windows.existsWithCaption(kQuestionCaption);
    EXPECT_TRUE(session.program().exitedNormallyWithCode(0));
}

}  // namespace
}  // namespace lumbra::e2e
