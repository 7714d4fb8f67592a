// Any bytes through our BMP reader: a refusal is a FormatError that says why, or the size guard's
// PictureTooLarge, never a crash, a hang or a picture the reader only half wrote. What it reads is saved and
// read back, which must give the same pixels.

#include <cstdint>
#include <span>

#include "FuzzChecks.h"
#include "formats/BmpReader.h"
#include "formats/BmpWriter.h"
#include "formats/FormatError.h"
#include "formats/SizeGuard.h"

namespace {

using lumbra::Surface;
using lumbra::fuzz::require;

// A few bytes of RLE may rightly claim a picture of a gigabyte, which takes longer to clear than the
// fuzzer gives one input: the headers of those are checked, their pixels decoded only up to a megapixel
// (a larger picture takes the same paths row for row, and clearing it would take most of the fuzzer's
// time; the tests of large pictures load the larger ones). Pictures up to the smaller size are decoded
// twice and saved once more.
constexpr std::int64_t kDecodedPixels = std::int64_t{1} << 20;
constexpr std::int64_t kCheckedPixels = std::int64_t{1} << 16;

bool samePixels(const Surface& a, const Surface& b, std::uint32_t mask) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    const std::size_t count = std::size_t(a.width()) * std::size_t(a.height());
    for (std::size_t i = 0; i < count; ++i)
        if ((a.bits()[i] & mask) != (b.bits()[i] & mask)) return false;
    return true;
}

// The reader promises to write every pixel of the target: two targets that start out different must
// end up the same.
void checkEveryPixelIsWritten(std::span<const std::uint8_t> file, const lumbra::BmpLayout& layout,
                              const Surface& decoded) {
    Surface other(layout.width, layout.height, 0x5A5A5A5Au);
    lumbra::decodeBmpPixels(file, layout, other);
    require(samePixels(decoded, other, 0xFFFFFFFFu));
}

// What we save of a picture we read is its colour; reading the saved file gives that colour again.
void checkSavedCopyReadsBack(const Surface& decoded) {
    const std::vector<std::uint8_t> saved = lumbra::encodeBmp(decoded);
    const Surface reread = lumbra::readBmp(saved);
    require(samePixels(decoded, reread, 0x00FFFFFFu));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    lumbra::BmpLayout layout;
    try {
        layout = lumbra::readBmpLayout(file);
    } catch (const lumbra::FormatError& refused) {
        require(!refused.reason().empty());
        return 0;
    } catch (const lumbra::PictureTooLarge&) {
        return 0;
    }
    require(layout.width > 0 && layout.height > 0);
    const std::int64_t pixels = std::int64_t(layout.width) * layout.height;
    if (pixels > kDecodedPixels) return 0;
    Surface decoded(layout.width, layout.height, 0xA5A5A5A5u);
    try {
        lumbra::decodeBmpPixels(file, layout, decoded);
    } catch (const lumbra::FormatError&) {
        // Only an embedded JPEG or PNG can fail this late: this reader has no decoder for them.
        require(layout.encoding == lumbra::BmpEncoding::Jpeg || layout.encoding == lumbra::BmpEncoding::Png);
        return 0;
    }
    if (pixels <= kCheckedPixels) {
        checkEveryPixelIsWritten(file, layout, decoded);
        checkSavedCopyReadsBack(decoded);
    }
    return 0;
}
