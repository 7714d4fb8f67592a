// The decode thread reads a picture while the window comes up, and a metafile that names no size is
// played there to measure it; the GUI thread may play another at the same time. Plays of text on several
// threads at once must draw what one play alone draws.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <thread>
#include <vector>

#include "HandWorkedPicture.h"
#include "formats/metafile/MetafileRecords.h"
#include "pictures/PictureLoader.h"
#include "support/MetafileWriter.h"

namespace lumbra {
namespace {

using namespace metafile;

constexpr std::uint32_t kBackground = 0xFFFFFF;

// Lines of text in a font of its own, over an opaque background, on code page `charset`.
QByteArray textPicture(const std::string& face, int height, int charset) {
    MetafileWriter writer = MetafileWriter::placeable(160, 60);
    writer.recordWithBytes(kCreateFontIndirect, {height, 0, 0, 0, 700, charset << 8, 0, 0, 0}, face + '\0')
        .record(kSelectObject, {0})
        .record(kSetBkColor, colorRef(0x00FFFF));
    for (int line = 0; line < 3; ++line)
        writer.recordWithBytes(kTextOut, {12}, "Lumbra \xE1\xE9\xED\xF3\xFA!", {4 + 18 * line, 4});
    return writer.bytes();
}

Surface composed(const Picture& picture) {
    Surface surface(picture.width(), picture.height());
    composeOnBackground(picture, kBackground, surface);
    return surface;
}

TEST(MetafileThreads, TextPlayedOnSeveralThreadsAtOnceDrawsWhatOnePlayDraws) {
    const std::vector<QByteArray> files = {textPicture("Arial", -16, 0), textPicture("Courier New", 20, 204),
                                           textPicture("Times New Roman", -24, 161)};
    std::vector<Surface> alone;
    for (const QByteArray& file : files) {
        alone.push_back(composedPicture(file, kBackground));
        ASSERT_FALSE(samePixels(alone.back(), Surface(160, 60, kBackground))) << "no text drawn";
    }

    // Each thread plays each picture a few times: the same pictures, shared, and pictures of its own.
    std::vector<Picture> shared;
    for (const QByteArray& file : files) shared.push_back(readPicture(file));
    constexpr int kThreads = 3, kPlays = 4;
    std::vector<std::vector<Surface>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int play = 0; play < kPlays; ++play)
                for (std::size_t i = 0; i < files.size(); ++i) {
                    drawn[std::size_t(t)].push_back(composed(shared[i]));
                    drawn[std::size_t(t)].push_back(composed(readPicture(files[i])));
                }
        });
    for (std::thread& thread : threads) thread.join();

    for (int t = 0; t < kThreads; ++t)
        for (std::size_t at = 0; at < drawn[std::size_t(t)].size(); ++at) {
            SCOPED_TRACE(testing::Message() << "thread " << t << ", play " << at);
            EXPECT_TRUE(samePixels(drawn[std::size_t(t)][at], alone[at / 2 % files.size()]));
        }
}

}  // namespace
}  // namespace lumbra
