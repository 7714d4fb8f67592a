/*
 * Puts offers on Qt's process-wide clipboard, either as raw bytes per format or as an image
 * through QtClipboard, and checks what pictureOnClipboard() makes of them. An offer ends in a
 * picture equal to the expected image, in an empty picture when it holds only text or nothing, or
 * in a RuntimeError when a listed picture cannot be taken. The clipboard is shared by these tests,
 * so a case must set its own content before it reads.
 */
#include "pictures/ClipboardPicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "formats/ImageBridge.h"
#include "runtime/QtPorts.h"
#include "support/CanvasExpectations.h"
#include "support/ErrorNumberOf.h"
#include "support/TestPictures.h"

namespace lumbra {
namespace {

// What another program puts on the clipboard: each format with its bytes. Qt's offscreen clipboard
// lives in this process, and the adapter reads it as it reads another program's offer on X11.
void offer(const std::vector<std::pair<QString, QByteArray>>& formats) {
    // The clipboard takes ownership of the data in setMimeData() and frees it when other content
    // replaces it, so nothing is deleted here.
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : formats) data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

// The expected image goes through pictureFromImage() first, so both sides are compared as
// pictures. An empty picture is reported in words before its pixels are looked at.
std::string firstDifferenceFrom(const Picture& picture, const QImage& expected) {
    if (picture.isEmpty()) return "no picture";
    return firstDifference(picture.pixels(), pictureFromImage(expected).pixels());
}

TEST(ClipboardPicture, TakesTheRichestFormatOnOfferAtFullSize) {
    // The three images differ in size, so a picture taken from the wrong format cannot pass for
    // the right one.
    const QImage png = patterned(300, 200, 0);
    const QImage bmp = patterned(120, 90, 50);
    const QImage jpeg = patterned(60, 40, 100);
    // The first case lists its formats from JPEG to PNG, so a reader that simply took the first
    // one listed would fail.
    const struct {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> formats;
        QImage expected;
    } cases[] = {
        {"PNG over BMP and JPEG",
         {{"image/jpeg", fileOf(jpeg, "JPEG")},
          {"image/bmp", fileOf(bmp, "BMP")},
          {"image/png", fileOf(png, "PNG")}},
         png},
        {"BMP over JPEG", {{"image/jpeg", fileOf(jpeg, "JPEG")}, {"image/bmp", fileOf(bmp, "BMP")}}, bmp},
        {"a BMP under another name", {{"image/x-MS-bmp", fileOf(bmp, "BMP")}}, bmp},
        {"a picture beside text", {{"text/plain", "hola"}, {"image/png", fileOf(png, "PNG")}}, png},
    };
    QtClipboard clipboard;
    for (const auto& c : cases) {
        offer(c.formats);
        EXPECT_EQ(firstDifferenceFrom(pictureOnClipboard(clipboard), c.expected), "") << c.what;
    }
    // JPEG loses detail, so only the size is compared, not the pixels.
    offer({{"image/jpeg", fileOf(jpeg, "JPEG")}});
    const Picture photo = pictureOnClipboard(clipboard);
    EXPECT_EQ(QSize(photo.width(), photo.height()), jpeg.size());
}

TEST(ClipboardPicture, TextOrNothingIsNoPicture) {
    QtClipboard clipboard;
    for (const auto& formats : std::vector<std::vector<std::pair<QString, QByteArray>>>{
             {}, {{"text/plain", "solo texto"}}, {{"text/html", "<img src=x.png>"}}}) {
        offer(formats);
        EXPECT_TRUE(pictureOnClipboard(clipboard).isEmpty());
    }
}

TEST(ClipboardPicture, WhatThisProgramCopiedComesBackAsItWas) {
    QtClipboard clipboard;
    const QImage canvas = patterned(500, 400, 7);
    clipboard.setImage(canvas);
    EXPECT_EQ(firstDifferenceFrom(pictureOnClipboard(clipboard), canvas), "");
}

TEST(ClipboardPicture, AnOfferThatCannotBeTakenIsAnError) {
    // One row of 70000 pixels takes just 280,000 bytes, so it is the width that is refused, not
    // the amount of memory.
    QImage tooWide(70000, 1, QImage::Format_RGB32);
    tooWide.fill(Qt::black);
    const struct {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> formats;
        int number;
        const char* reason;  // nullptr: not looked at
    } cases[] = {
        {"a picture listed and not handed over", {{"image/png", {}}}, kCannotOpenClipboard, nullptr},
        // The BMP reader takes "mage", bytes 14 to 17, for the size of the header that follows.
        {"bytes that are no picture",
         {{"image/bmp", "BM no es una imagen"}},
         kInvalidPicture,
         "cabecera BMP de 1701273965 bytes desconocida"},
        {"a picture wider than the guard lets in", {{"image/png", fileOf(tooWide, "PNG")}}, kOutOfMemory, ""},
    };
    QtClipboard clipboard;
    for (const auto& c : cases) {
        offer(c.formats);
        const RuntimeError failure = failureOf([&] { pictureOnClipboard(clipboard); });
        EXPECT_EQ(failure.number, c.number) << c.what;
        if (c.reason != nullptr) {
            // "mage" is the bytes 6D 61 67 65, read low byte first as 0x6567616D, which is
            // 1701273965.
            EXPECT_EQ(failure.reason, c.reason) << c.what;
        }
    }
    clipboard.setImage(tooWide);
    EXPECT_EQ(errorNumberOf([&] { pictureOnClipboard(clipboard); }), kOutOfMemory)
        << "our own image answers to the guard too";
}

}  // namespace
}  // namespace lumbra
