#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "formats/ImageBridge.h"
#include "pictures/PictureLoader.h"
#include "pictures/PictureReading.h"
#include "support/CanvasExpectations.h"
#include "support/FilesByBytes.h"
#include "support/MainWindowFixture.h"
#include "support/Patience.h"

namespace lumbra {
namespace {

// What a file command leaves behind that a user can see.
struct Outcome {
    QString caption;
    QString title;
    QImage image;
    std::vector<QString> messages;
    int hMax, vMax, hLarge, vLarge;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// A file named on the command line or dropped on the window, against the same file chosen in "Abrir".
class OpenFromOutside : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(200, 20, 40));
        image.setPixel(39, 29, qRgb(0, 90, 0));
        ASSERT_TRUE(image.save(photo, "PNG"));
        ASSERT_TRUE(image.save(snapshot, "JPEG"));
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("no es una imagen\n") > 0);
    }

    Outcome outcome() const {
        std::vector<QString> shown;
        for (const auto& call : desktop.messages.calls) shown.push_back(call.title + ": " + call.prompt);
        return {form->windowTitle(),
                app.title(),
                imageView(form->Picture2->surface()).copy(),
                shown,
                form->HScroll1->max(),
                form->VScroll1->max(),
                form->HScroll1->largeChange(),
                form->VScroll1->largeChange()};
    }
    // Each way starts from a canvas that shows none of the files.
    void startAfresh() {
        form->Picture2->setPicture(Picture(Surface(5, 5, 0xFF000000u)));
        desktop.messages.calls.clear();
    }
    Outcome throughAbrir(const QString& path) {
        startAfresh();
        desktop.dialogs.answers.push_back(path);
        form->MnuAbrir_Click();
        return outcome();
    }
    Outcome fromOutside(const QString& path) {
        startAfresh();
        form->openFromOutside(path, [&path] { return loadPicture(path); });
        return outcome();
    }

    QTemporaryDir folder;
    // A name with spaces, accents and a leading dash, as a file manager may hand over.
    QString photo = folder.filePath(QStringLiteral("-mi foto de año nuevo.png"));
    QString snapshot = folder.filePath(QStringLiteral("instantánea.jpg"));
    QString text = folder.filePath(QStringLiteral("notas.bmp"));
    QString missing = folder.filePath(QStringLiteral("no está.jpg"));
};

TEST_F(OpenFromOutside, AFileOpensExactlyAsAbrirOpensIt) {
    for (const QString& path : {photo, text, missing}) {
        const Outcome expected = throughAbrir(path);
        EXPECT_EQ(fromOutside(path), expected) << path.toStdString();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor stayed";
    }
    EXPECT_EQ(fromOutside(photo).caption, QStringLiteral("Lumbra - -mi foto de año nuevo.png"));
    EXPECT_EQ(fromOutside(text).messages.size(), 1u);
}

// A read in place holds the window under the wait cursor; a reading that has ended has its picture ready,
// and puts no cursor up for it. Neither leaves a cursor under the message that follows.
TEST_F(OpenFromOutside, TheCursorIsBusyWhileAReadHoldsTheWindowAndNotUnderAMessage) {
    const struct {
        const char* name;
        Form1::Read how;
        std::optional<Qt::CursorShape> whileReading;
    } cases[] = {
        {"read in place", Form1::Read::InPlace, Qt::WaitCursor},
        {"reading already done", Form1::Read::AlreadyDone, std::nullopt},
    };
    for (const auto& c : cases) {
        startAfresh();
        std::optional<Qt::CursorShape> whileReading;
        bool busyUnderMessage = true;
        desktop.messages.whileShown = [&] {
            busyUnderMessage = QGuiApplication::overrideCursor() != nullptr;
        };
        form->openFromOutside(
            text,
            [&] {
                whileReading = QGuiApplication::overrideCursor()
                                   ? std::optional(QGuiApplication::overrideCursor()->shape())
                                   : std::nullopt;
                return loadPicture(text);
            },
            c.how);
        EXPECT_EQ(whileReading, c.whileReading) << c.name;
        ASSERT_EQ(desktop.messages.calls.size(), 1u) << c.name;
        EXPECT_FALSE(busyUnderMessage) << c.name;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
    }
}

// The command line's file is read on a thread of its own while the window comes up; what it gives, the
// picture or the refusal, is what a read in place gives, whichever step reads it: our own decoder from the
// start (the JPEG), the whole file's reading once taken (the PNG, the text), or none (a missing file).
TEST_F(OpenFromOutside, AReadingUnderWayGivesWhatAReadInPlaceGives) {
    for (const QString& path : {snapshot, photo, text, missing}) {
        const Outcome expected = fromOutside(path);
        startAfresh();
        PictureReading reading(std::make_unique<EarlyReading>(path, QSize(16, 16)));
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor)
            << "no busy arrow while reading";
        bool done = false;
        reading.whenDone([&] {
            form->openFromOutside(reading.path(), [&] { return reading.take(); });
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kPatienceMs));
        EXPECT_EQ(outcome(), expected) << path.toStdString();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// A reading that has ended by the time the window asks for it keeps nobody waiting: the busy cursor goes
// at once, before the window would take it on, and the picture is still there to take.
TEST_F(OpenFromOutside, AReadingEndedBeforeTheWindowAsksLeavesNoBusyCursor) {
    PictureReading reading(std::make_unique<EarlyReading>(photo, QSize(16, 16)));
    bool ended = false;
    reading.whenDone([&] { ended = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, kPatienceMs));
    bool ready = false;
    reading.whenDone([&] { ready = true; });
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor stayed over an ended reading";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready; }, kPatienceMs));
    const Picture picture = reading.take();
    EXPECT_EQ(QSize(picture.width(), picture.height()), QSize(40, 30));
}

// A photo's top left corner shows on the canvas before the whole photo is read, as the photo's own pixels
// where the photo will stand once it has opened, and gives way to the photo without a jump; the image
// never holds it.
TEST_F(OpenFromOutside, APhotosCornerShowsFirstWhereThePhotoLands) {
    QImage image(600, 500, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    const QString jpeg = folder.filePath(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(image.save(jpeg, "JPEG", 90));
    const Surface blank = form->Picture2->surface();
    QWidget& frame = *form->Picture1->clientArea();
    const QImage before = frame.grab().toImage();

    PictureReading reading(std::make_unique<EarlyReading>(jpeg, QSize(100, 80)));
    std::optional<QImage> corner;
    reading.whenFirstLook([&](const QImage& shown) {
        corner = shown;
        form->showFirstLook(shown);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return corner.has_value(); }, kPatienceMs));
    ASSERT_EQ(corner->size(), QSize(100, 80));
    const QImage early = frame.grab().toImage();
    EXPECT_TRUE(sameImage(form->Picture2->surface(), blank)) << "the first look entered the image";

    bool done = false;
    reading.whenDone([&] {
        form->openFromOutside(reading.path(), [&] { return reading.take(); });
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kPatienceMs));
    EXPECT_TRUE(form->Picture2->firstLook().isNull());
    EXPECT_TRUE(sameImage(form->Picture2->surface(), loadPicture(jpeg).pixels()));
    const QImage landed = frame.grab().toImage();
    // Every pixel of the frame that the first look changed shows the same once the photo is there.
    int shown = 0, moved = 0;
    for (int y = 0; y < early.height(); ++y)
        for (int x = 0; x < early.width(); ++x) {
            if (early.pixel(x, y) == before.pixel(x, y)) continue;
            ++shown;
            moved += early.pixel(x, y) != landed.pixel(x, y);
        }
    EXPECT_GT(shown, 80 * 70) << "the first look hardly showed";
    EXPECT_EQ(moved, 0) << "pixels of the first look that the photo does not show in the same place";
}

// Drops reach the window whatever control is under them (Qt hands them to the first ancestor that takes
// drops); the desktop's own protocol is the e2e ring's.
class Drops : public OpenFromOutside {
protected:
    bool dragAndDrop(QMimeData& data) {
        const QPointF at = form->Picture2->mapTo(form.get(), onCanvas(10, 10));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drop);
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }
};

TEST_F(Drops, AFileDroppedOpensAsAbrirOpensIt) {
    for (const QString& path : {photo, text}) {
        const Outcome expected = throughAbrir(path);
        startAfresh();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        EXPECT_TRUE(dragAndDrop(data));
        EXPECT_EQ(outcome(), expected) << path.toStdString();
    }
}

// A file manager escapes the bytes of a name in the URL it offers; those that are not UTF-8 are the name's
// as much as the others, and the caption shows them as Qt can.
TEST_F(Drops, AFileWhoseNameIsNotUtf8OpensByItsBytes) {
    const Outcome expected = throughAbrir(photo);
    const PrivateFolder names;
    ASSERT_TRUE(names.isValid());
    ASSERT_TRUE(writeBytes(names.path() + "/foto \xE9.png", bytesOfFile(QFile::encodeName(photo))));
    startAfresh();
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), "file://" + names.path() + "/foto%20%E9.png\r\n");
    EXPECT_TRUE(dragAndDrop(data));
    const Outcome dropped = outcome();
    EXPECT_EQ(dropped.caption, QStringLiteral("Lumbra - foto \uFFFD.png"));
    EXPECT_EQ(dropped.messages, std::vector<QString>{});
    EXPECT_EQ(dropped.image, expected.image);
}

TEST_F(Drops, WhatIsNoLocalFileIsRefusedAndChangesNothing) {
    const Outcome before = outcome();
    QMimeData words;
    words.setText(QStringLiteral("hola"));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/foto.jpg"))});
    for (QMimeData* data : {&words, &remote}) EXPECT_FALSE(dragAndDrop(*data));
    EXPECT_EQ(outcome(), before);
}

}  // namespace
}  // namespace lumbra
