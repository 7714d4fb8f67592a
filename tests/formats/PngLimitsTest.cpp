#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>

#include "formats/PngReader.h"
#include "pictures/CodecErrors.h"
#include "runtime/RuntimeError.h"
#include "support/CodecRefusal.h"
#include "support/ErrorNumberOf.h"
#include "support/PeakMemory.h"
#include "support/PngBytes.h"

namespace lumbra {
namespace {

// The zlib stream of `count` zero bytes, of deflate's densest: one deflated segment repeated, each ending
// in a full flush so that it refers to nothing before it, then an empty last block and the check sum.
// The Adler-32 sum of n zeros is 1 in its low half and n mod 65521 in its high half.
PngByteVector zlibZeros(std::uint64_t count) {
    constexpr std::size_t kSegment = std::size_t{1} << 22;
    const auto deflatedZeros = [](std::size_t length) {
        z_stream stream{};
        deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        PngByteVector zeros(length, 0), packed(deflateBound(&stream, uLong(length)) + 16);
        stream.next_in = zeros.data();
        stream.avail_in = uInt(length);
        stream.next_out = packed.data();
        stream.avail_out = uInt(packed.size());
        deflate(&stream, Z_FULL_FLUSH);
        packed.resize(packed.size() - stream.avail_out);
        deflateEnd(&stream);
        return packed;
    };
    PngByteVector stream = {0x78, 0xDA};
    const PngByteVector segment = deflatedZeros(kSegment);
    for (std::uint64_t i = 0; i < count / kSegment; ++i)
        stream.insert(stream.end(), segment.begin(), segment.end());
    const PngByteVector rest = deflatedZeros(std::size_t(count % kSegment));
    stream.insert(stream.end(), rest.begin(), rest.end());
    stream.insert(stream.end(), {0x03, 0x00});  // an empty fixed block, the last
    appendBigEndian32(stream, std::uint32_t(count % 65521) << 16 | 1);
    return stream;
}

// An RGBA picture of side x side pixels, all transparent black: each row a filter byte and 4 bytes a pixel.
PngByteVector zerosPng(std::uint32_t side) {
    const PngPicture picture{.width = side, .height = side, .depth = 8, .type = kPngRgba};
    return pngFile(picture, zlibZeros(std::uint64_t(side) * (1 + 4 * std::uint64_t(side))));
}

struct Timed {
    PeakOutcome outcome;
    double seconds;
};

Timed decodeTimed(const PngByteVector& file) {
    const auto start = std::chrono::steady_clock::now();
    const PeakOutcome outcome =
        peakOf([&] { return errorNumberOf([&] { withPictureErrors([&] { decodePng(file); }); }); });
    return {outcome, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

// Bounds loose enough for a loaded two-core machine under the sanitizers; the file of zeros took 3.7 to
// 6.5 s to inflate when it was let through.
constexpr double kLooseSeconds = 15;
constexpr std::int64_t kSmallBuffers = std::int64_t{16} << 20;

// 1 MB whose image data would inflate to 1 GB (1029:1) costs no more than its header: it is refused before
// a pixel is allocated.
TEST(PngLimitsTest, AMegabyteOfZerosClaimingAGigabyteOfPixelsIsRefusedAtOnce) {
    const PngByteVector file = zerosPng(16000);
    ASSERT_LT(file.size(), std::size_t{1} << 20);
    const Timed decode = decodeTimed(file);
    EXPECT_EQ(decode.outcome.errorNumber, kInvalidPicture);
    EXPECT_EQ(refusalOf([&] { decodePng(file); }),
              "datos de imagen PNG que crecerían más de 500 veces al inflarse");
    EXPECT_LT(decode.seconds, kLooseSeconds);
    EXPECT_GE(decode.outcome.riseBytes, 0);
    EXPECT_LT(decode.outcome.riseBytes, kSmallBuffers);
}

// Up to 256 MiB of image data decode whatever their ratio, into one copy of the pixels and small buffers.
TEST(PngLimitsTest, ZerosWithinTheBudgetDecodeIntoOneCopyOfThePixels) {
    constexpr std::uint32_t kSide = 8000;  // 256,008,000 bytes of image data
    const PngByteVector file = zerosPng(kSide);
    const Timed decode = decodeTimed(file);
    EXPECT_EQ(decode.outcome.errorNumber, 0);
    EXPECT_LT(decode.seconds, kLooseSeconds);
    const std::int64_t pixelBytes = std::int64_t{4} * kSide * kSide;
    EXPECT_LT(decode.outcome.riseBytes, pixelBytes + kSmallBuffers + sanitizerSlack(pixelBytes))
        << "peak above the process before: " << double(decode.outcome.riseBytes) / double(pixelBytes)
        << " x the pixels";
}

}  // namespace
}  // namespace lumbra
