#include "runtime/ImageFileOffer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <future>
#include <memory>

namespace lumbra {
namespace {

// A writer that writes the image's width once the test lets it, and tells whether it was told to give up.
struct HeldWriter {
    std::promise<void> go;
    std::shared_future<void> letGo = go.get_future().share();
    std::atomic<bool> sawCancel{false};
    std::atomic<int> runs{0};

    ImageFileType type(const char* mimeType, bool atOnce) {
        return {QString::fromLatin1(mimeType),
                [this](const QImage& image, const std::atomic<bool>& cancelled) {
                    ++runs;
                    letGo.wait();
                    sawCancel = cancelled.load();
                    return QByteArray::number(image.width());
                },
                atOnce};
    }
};

QImage imageOfWidth(int width) {
    QImage image(width, 3, QImage::Format_RGB32);
    image.fill(0xFF102030u);
    return image;
}

// Runs the event loop until the condition holds: the offer's news comes through queued calls.
template <typename Condition>
bool processEventsUntil(Condition condition) {
    for (int round = 0; round < 10000 && !condition(); ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::yieldCurrentThread();
    }
    return condition();
}

TEST(ImageFileOffer, WritesOffTheGuiThreadAndSaysSoOnItOnceWritten) {
    HeldWriter png, bmp;
    int written = 0;
    ImageFileOffer offer(imageOfWidth(17), {png.type("image/png", true), bmp.type("image/bmp", false)},
                         [&written] {
                             EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                             ++written;
                         });
    // To this process, the offer is the decoded image, as before.
    EXPECT_EQ(offer.formats(), QStringList{QStringLiteral("application/x-qt-image")});
    EXPECT_FALSE(offer.ready(QStringLiteral("image/png"))) << "written at once, but held";
    EXPECT_TRUE(offer.ready(QStringLiteral("image/jpeg"))) << "a type that Qt writes itself";
    EXPECT_EQ(bmp.runs, 0) << "BMP waits to be asked for";
    EXPECT_FALSE(offer.ready(QStringLiteral("IMAGE/BMP"))) << "asked for now";
    png.go.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return written == 1; }));
    EXPECT_TRUE(offer.ready(QStringLiteral("image/png")));
    EXPECT_EQ(offer.data(QStringLiteral("image/png")), "17");
    bmp.go.set_value();
    // Asked for before it is written, the file is waited for.
    EXPECT_EQ(offer.data(QStringLiteral("image/bmp")), "17");
    EXPECT_TRUE(processEventsUntil([&] { return written == 2; }));
    EXPECT_EQ(png.runs + bmp.runs, 2) << "each file written once";
    EXPECT_FALSE(png.sawCancel || bmp.sawCancel);
}

TEST(ImageFileOffer, AWriterStillRunningWhenTheOfferGoesIsToldToGiveUp) {
    HeldWriter png;
    auto offer =
        std::make_unique<ImageFileOffer>(imageOfWidth(5), std::vector{png.type("image/png", true)}, [] {});
    ASSERT_TRUE(processEventsUntil([&] { return png.runs == 1; }));
    offer.reset();
    png.go.set_value();
    EXPECT_TRUE(processEventsUntil([&] { return png.sawCancel.load(); }));
}

}  // namespace
}  // namespace lumbra
