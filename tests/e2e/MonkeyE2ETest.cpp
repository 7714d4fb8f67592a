#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <string>

#include "MainWindowLayout.h"
#include "Monkey.h"
#include "WindowAtRestTest.h"
#include "XTool.h"
#include "raster/Surface.h"

namespace lumbra::e2e {
namespace {

using namespace std::chrono_literals;

// LUMBRA_MONKEY_EVENTS and LUMBRA_MONKEY_SEED choose a longer run or another one; the suite runs this one.
constexpr int kEventsByDefault = 5000;
constexpr unsigned kSeedByDefault = 1;
constexpr int kEventsInABatch = 24;
constexpr int kBatchesPerWindowCommand = 8;
// A window that an answer should have closed and that is still active then gets the answer again: a key
// may have reached it before it took the keyboard.
constexpr std::chrono::milliseconds kAnswerAgainAfter = 3s;

const QString kQuestionCaption = QStringLiteral("Velumbra");
const QString kOpenCaption = QStringLiteral("Abrir Imagen");
const QString kSaveCaption = QStringLiteral("Guardar Como...");
const QString kPasteFromCaption = QStringLiteral("Pegar desde...");

// A white picture the check at the end opens; the monkey's own names never take it.
const QString kWhitePicture = QStringLiteral("blanco.bmp");
constexpr QSize kWhitePictureSize{300, 300};

int eventsToSend() {
    const int chosen = qEnvironmentVariableIntValue("LUMBRA_MONKEY_EVENTS");
    return chosen > 0 ? chosen : kEventsByDefault;
}

unsigned seedOfTheRun() {
    bool given = false;
    const unsigned chosen = qEnvironmentVariable("LUMBRA_MONKEY_SEED").toUInt(&given);
    return given ? chosen : kSeedByDefault;
}

// The folder the monkey works in: the program starts there, so its file dialogs open there, and it is
// removed afterwards. No printer can be reached from it: a print ends in the printer's error message,
// never on paper. Made before the desktop, whose program inherits both.
class WorkingFolder {
protected:
    WorkingFolder() {
        if (!workingFolder.isValid()) throw std::runtime_error("no temporary working folder");
        QDir::setCurrent(workingFolder.path());
        qputenv("CUPS_SERVER", QFile::encodeName(workingFolder.filePath(QStringLiteral("no-printer-here"))));
    }
    ~WorkingFolder() {
        qunsetenv("CUPS_SERVER");
        QDir::setCurrent(previous);
    }

    QString previous = QDir::currentPath();
    QTemporaryDir workingFolder;
};

class RandomInput : protected WorkingFolder, public WindowAtRestTest {
protected:
    void SetUp() override {
        QImage white(kWhitePictureSize, QImage::Format_RGB32);
        white.fill(Qt::white);
        ASSERT_TRUE(white.save(workingFolder.filePath(kWhitePicture), "BMP"));
        WindowAtRestTest::SetUp();
    }

    int send(const Monkey::Batch& batch) const {
        xtoolOutput(session.environment(), QStringLiteral("xdotool"), batch.arguments);
        return batch.events;
    }
    int key(const QString& chord) const {
        input.key(chord);
        return 2 * int(chord.count(QLatin1Char('+')) + 1);
    }
    int type(const QString& text) const {
        input.type(text);
        return 2 * int(text.size());
    }
    int clickOk(const ShownWindow& about) const {
        // The About box's Ok button, 49 x 41 pixels at (224, 16) of its client area.
        input.click(about.geometry.client.topLeft() + QPoint(224 + 24, 16 + 20) * layout.scale);
        return 3;
    }

    bool mainWindowIsActive() const { return windows.activeWindow() == session.mainWindow(); }

    // Answers whatever the program has put in front of its main window, the way a careful user does:
    // No to the question before quitting, Ok in the About box, Escape everywhere else (it cancels a
    // dialog and closes a message). A window that is still there after a while is answered again. False
    // when the main window is not back within the patience.
    bool answerUntilTheMainWindowIsBack(int& events) const {
        return waitFor([&] {
            const std::optional<WindowId> active = windows.activeWindow();
            if (active == session.mainWindow()) return true;
            // Between one window going and the next taking the focus, none has it.
            if (!active) return false;
            const QString caption = windows.caption(*active);
            if (caption == kQuestionCaption) {
                events += key(QStringLiteral("n"));
            } else if (caption == kAboutCaption) {
                const auto geometry = windows.geometry(*active);
                if (geometry) events += clickOk({*active, *geometry});
            } else {
                events += key(QStringLiteral("Escape"));
            }
            waitFor([&] { return windows.activeWindow() != active; }, kAnswerAgainAfter);
            return false;
        });
    }

    // A file dialog, once open: cancelled, or given a plain name, which keeps it in the working folder.
    int answerFileDialog(Monkey& monkey, const QString& caption) const {
        const auto dialog = windows.waitForCaption(caption);
        if (!dialog || !waitFor([&] { return windows.activeWindow() == dialog; })) return 0;
        if (monkey.oneIn(3)) return key(QStringLiteral("Escape"));
        return type(monkey.plainFileName()) + key(QStringLiteral("Return"));
    }

    int runWindowCommand(Monkey& monkey) {
        const Monkey::WindowCommand command = monkey.windowCommand();
        ++commandsRun[std::size_t(command)];
        switch (command) {
            case Monkey::WindowCommand::About: {
                const auto about = openAboutBox();
                return 2 + (about ? clickOk(*about) : 0);
            }
            case Monkey::WindowCommand::Quit: {
                const int events = key(QStringLiteral("F4"));
                if (!windows.waitForCaption(kQuestionCaption)) return events;
                return events + key(QStringLiteral("n"));
            }
            case Monkey::WindowCommand::Open:
                return key(QStringLiteral("ctrl+a")) + answerFileDialog(monkey, kOpenCaption);
            case Monkey::WindowCommand::PasteFrom:
                return key(QStringLiteral("ctrl+t")) + answerFileDialog(monkey, kPasteFromCaption);
            case Monkey::WindowCommand::SaveAs:
                return key(QStringLiteral("ctrl+g")) + answerFileDialog(monkey, kSaveCaption);
            case Monkey::WindowCommand::Colours: {
                // Opciones, Modificar Colores: the colour dialog, which starts at black; Enter takes it.
                const int events = key(QStringLiteral("alt+o")) + key(QStringLiteral("m"));
                if (!waitFor([&] { return !mainWindowIsActive(); })) return events;
                return events + key(monkey.oneIn(2) ? QStringLiteral("Return") : QStringLiteral("Escape"));
            }
            case Monkey::WindowCommand::Print:
                return key(QStringLiteral("ctrl+p"));
            case Monkey::WindowCommand::MenuBar: {
                input.click(monkey.onMenuBar());
                return 2 + key(QStringLiteral("Escape")) + key(QStringLiteral("Escape"));
            }
        }
        return 0;
    }

    std::string programLog() const {
        QFile log(QDir(session.environment().value(QStringLiteral("HOME"))).filePath("lumbra.log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
    }

    // A picture pixel on the screen once an opened picture has put the bars' minimum at 1 and they stand
    // there: the canvas then stands 8 pixels up and left of where it starts.
    QPoint onOpenedPicture(QPoint pixel) const { return layout.canvas(pixel - QPoint(8, 8)); }

    void reportTheRun(int sent) const {
        std::cout << "monkey: " << sent
                  << " events sent; window commands (about, quit, open, paste from, save as, colours, print, "
                     "menu bar):";
        for (const int count : commandsRun) std::cout << ' ' << count;
        std::cout << "; files in the working folder:";
        for (const QString& name : QDir(workingFolder.path()).entryList(QDir::Files))
            std::cout << ' ' << name.toStdString();
        std::cout << std::endl;
    }

    // The About box opens and closes.
    void expectItAnswers() const {
        const auto about = openAboutBox();
        ASSERT_TRUE(about) << "no About box after the monkey";
        clickOk(*about);
        EXPECT_TRUE(waitFor([&] { return !windows.existsWithCaption(kAboutCaption); }));
    }

    // A filled box on a white picture, with a one-pixel black pen, is what the rasteriser draws. Choosing
    // the tool ends any inverting.
    void expectItDrawsExactly() const {
        key(QStringLiteral("ctrl+a"));
        ASSERT_TRUE(windows.waitForCaption(kOpenCaption));
        ASSERT_TRUE(waitFor([&] { return !mainWindowIsActive(); }));
        type(kWhitePicture);
        key(QStringLiteral("Return"));
        ASSERT_TRUE(
            waitFor([&] { return windows.caption(session.mainWindow()) == "Lumbra - " + kWhitePicture; }));
        ASSERT_TRUE(waitFor([&] { return mainWindowIsActive(); }));
        // The bars keep the values the monkey left, within the new ranges: both go back to their start.
        for (const QRect& bar : {MainWindowLayout::kHorizontalBar, MainWindowLayout::kVerticalBar}) {
            input.click(layout.inClientArea(bar.topLeft() + QPoint(8, 8)));
            key(QStringLiteral("Home"));
        }
        key(QStringLiteral("ctrl+F1"));
        input.click(layout.toolButton(6));
        const QPoint from{40, 50}, to{210, 170};
        input.moveTo(onOpenedPicture(from));
        input.pressLeft();
        input.moveTo(onOpenedPicture(to));
        input.releaseLeft();
        ASSERT_TRUE(waitFor([&] { return screenshot().at(onOpenedPicture((from + to) / 2)) == kBlack; }));

        const int width = kWhitePictureSize.width(), height = kWhitePictureSize.height();
        Surface expected(width, height, 0xFFFFFF);
        expected.box(float(from.x()), float(from.y()), float(to.x()), float(to.y()),
                     ShapeStyle::solidPen(0x000000, 1, 13).filledWithPen());
        // The picture's pixels that show inside the canvas's frame: all but the first 8 rows and columns.
        const QImage drawn = QImage(reinterpret_cast<const uchar*>(expected.bits()), width, height, width * 4,
                                    QImage::Format_RGB32)
                                 .copy(8, 8, width - 8, height - 8);
        const QImage shown = screenshot().image().copy(QRect(onOpenedPicture({8, 8}), drawn.size()));
        EXPECT_EQ(differingPixels(shown, drawn), 0) << "pixels that differ from the rasteriser's drawing";
    }

    // It quits when asked, cleanly, and nothing in its output is a sanitizer's report.
    void expectItQuitsCleanly() {
        key(QStringLiteral("F4"));
        ASSERT_TRUE(windows.waitForCaption(kQuestionCaption));
        key(QStringLiteral("s"));
        EXPECT_TRUE(session.program().waitForExit(kPatience));
        EXPECT_TRUE(session.program().exitedNormallyWithCode(0));
        const std::string log = programLog();
        EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
        EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
    }

    std::array<int, Monkey::kWindowCommandCount> commandsRun{};
};

TEST_F(RandomInput, LeavesTheProgramAnsweringWithNoSanitizerReportAndDrawingExactly) {
    const unsigned seed = seedOfTheRun();
    const int wanted = eventsToSend();
    std::cout << "monkey: seed " << seed << ", " << wanted << " events" << std::endl;
    SCOPED_TRACE("monkey seed " + std::to_string(seed));
    Monkey monkey(seed, layout);
    int sent = 0;
    while (sent < wanted) {
        sent += monkey.oneIn(kBatchesPerWindowCommand) ? runWindowCommand(monkey)
                                                       : send(monkey.batch(kEventsInABatch));
        ASSERT_TRUE(session.program().running()) << "the program ended after " << sent << " events";
        ASSERT_TRUE(answerUntilTheMainWindowIsBack(sent))
            << "the main window did not come back after " << sent << " events";
    }
    reportTheRun(sent);
    expectItAnswers();
    expectItDrawsExactly();
    expectItQuitsCleanly();
}

}  // namespace
}  // namespace lumbra::e2e
