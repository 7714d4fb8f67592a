#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "DesktopTest.h"
#include "MainWindowLayout.h"
#include "XTool.h"

namespace lumbra::e2e {
namespace {

const QString kInvalidCaption = QStringLiteral("Imagen Inválida");
const QString kDragSourceCaption = QStringLiteral("Fuente de arrastre");

constexpr QRgb kRed = qRgb(220, 30, 30);
constexpr QRgb kBlue = qRgb(30, 30, 220);

// The files a user has before the program starts: a photo whose name has spaces, accents and a leading
// dash, red on its left half and blue on its right, and a text file.
struct UsersFiles {
    UsersFiles() {
        QImage image(200, 150, QImage::Format_RGB32);
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) image.setPixel(x, y, x < 100 ? kRed : kBlue);
        photoSaved = image.save(photo, "JPEG", 95);
        QFile file(text);
        textSaved = file.open(QIODevice::WriteOnly) && file.write("esto no es una imagen\n") > 0;
    }

    QTemporaryDir folder;
    QString photo = folder.filePath(QStringLiteral("-foto de la playa, año nuevo.jpg"));
    QString text = folder.filePath(QStringLiteral("notas.txt"));
    bool photoSaved = false;
    bool textSaved = false;
};

// A loaded picture puts the canvas at the frame's corner, 8 pixels up and left of where it starts.
bool showsThePhoto(const Screenshot& shot, const MainWindowLayout& layout) {
    return isNear(shot.at(layout.canvas(QPoint(50, 75) - QPoint(8, 8))), kRed, 12) &&
           isNear(shot.at(layout.canvas(QPoint(150, 75) - QPoint(8, 8))), kBlue, 12);
}

// The program as a file manager starts it for "Open with Lumbra": the file after "--".
class StartedWith : public UsersFiles, public DesktopTest {
protected:
    explicit StartedWith(const QString& file) : DesktopTest({1024, 768}, ProgramStart{{"--", file}}) {}

    MainWindowLayout layout() const {
        const auto geometry = windows.geometry(session.mainWindow());
        return layoutBelowMenuBar(geometry ? geometry->client : QRect(), session.scale());
    }
};

class StartedWithAPhoto : public StartedWith {
protected:
    StartedWithAPhoto() : StartedWith(photo) {}
};

class StartedWithText : public StartedWith {
protected:
    StartedWithText() : StartedWith(text) {}
};

TEST_F(StartedWithAPhoto, ShowsItUnderItsNameAsAbrirWould) {
    ASSERT_TRUE(photoSaved);
    EXPECT_TRUE(waitFor([&] { return mainCaptionIs("Lumbra - -foto de la playa, año nuevo.jpg"); }))
        << windows.caption(session.mainWindow()).toStdString();
    EXPECT_TRUE(waitFor([&] { return showsThePhoto(screenshot(), layout()); })) << "the photo does not show";
    EXPECT_FALSE(windows.existsWithCaption(kInvalidCaption));
}

TEST_F(StartedWithText, NamesTheFileAndSaysItIsNoPicture) {
    ASSERT_TRUE(textSaved);
    const auto message = windows.waitForCaption(kInvalidCaption);
    ASSERT_TRUE(message) << "no invalid-picture message";
    EXPECT_TRUE(mainCaptionIs("Lumbra - notas.txt"));
    ASSERT_TRUE(waitFor([&] { return windows.activeWindow() == message; }));
    input.key(QStringLiteral("Return"));
    EXPECT_TRUE(waitFor([&] { return !windows.existsWithCaption(kInvalidCaption); }));
}

// A file dragged from another program's window and dropped on the canvas, through the desktop's own
// drag-and-drop protocol, opens as "Abrir" opens it; a text file dropped later brings the message.
class Dropped : public UsersFiles, public DesktopTest {
protected:
    // Drags the file from a window of another program to `target` and waits until `done` holds, with that
    // program still there: the file's name passes from it only once the drop has happened.
    bool drop(const QString& file, QPoint target, const std::function<bool()>& done) const {
        ChildProcess source;
        source.start(QStringLiteral(LUMBRA_DRAG_SOURCE), {file}, session.environment(),
                     folder.filePath(QStringLiteral("source.log")));
        const auto window = windows.waitForCaption(kDragSourceCaption);
        if (!window) return false;
        xtoolOutput(session.environment(), QStringLiteral("xdotool"),
                    {"windowmove", "--sync", QString::number(*window), "700", "500"});
        std::optional<WindowGeometry> from;
        if (!waitFor([&] { return (from = windows.geometry(*window)) && from->client.left() >= 600; }))
            return false;
        // The drag starts at the press and follows the pointer, each step answered by the target.
        const QPoint start = from->client.center();
        input.moveTo(start);
        input.pressLeft();
        for (int step = 1; step <= 10; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            input.moveTo(start + (target - start) * step / 10);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        input.releaseLeft();
        return waitFor(done);
    }
};

TEST_F(Dropped, APhotoOpensAndATextFileBringsTheMessage) {
    ASSERT_TRUE(photoSaved && textSaved);
    const auto geometry = waitForMainWindowAtHome();
    ASSERT_TRUE(geometry);
    const auto layout = findLayout(screenshot(), geometry->client);
    ASSERT_TRUE(layout) << "no canvas in the window";

    EXPECT_TRUE(drop(photo, layout->canvas({100, 100}), [&] {
        return mainCaptionIs("Lumbra - -foto de la playa, año nuevo.jpg");
    })) << windows.caption(session.mainWindow()).toStdString();
    EXPECT_TRUE(waitFor([&] { return showsThePhoto(screenshot(), *layout); })) << "the photo does not show";

    EXPECT_TRUE(drop(text, layout->inClientArea({30, 300}), [&] {
        return windows.existsWithCaption(kInvalidCaption);
    })) << "no invalid-picture message";
    EXPECT_TRUE(mainCaptionIs("Lumbra - notas.txt"));
    EXPECT_TRUE(showsThePhoto(screenshot(), *layout)) << "the old picture stays under the message";
}

}  // namespace
}  // namespace lumbra::e2e
