/*
 * Walks the chunks of a PNG held in memory by their length fields, without inflating data or
 * verifying check sums. Both walks start at byte 8 and stop at IEND; neither compares the
 * signature, which only the header lookup does, through startsAsPng.
 */
#include "formats/PngChunks.h"

#include <algorithm>
#include <array>

namespace lumbra {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A chunk's length and type before its data, its check sum after.
constexpr std::size_t kChunkHead = 8;
constexpr std::size_t kChunkTail = 4;

// Checks no bounds: the caller makes sure that four bytes lie at `at`.
std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
}

}  // namespace

bool startsAsPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

std::optional<PngSize> pngHeaderSize(std::span<const std::uint8_t> png) {
    constexpr std::size_t kHeader = 8;  // the header chunk's length and type, right after the signature
    // 24 bytes are enough; the rest of the header chunk may be missing.
    if (!startsAsPng(png) || png.size() < kSignature.size() + kHeader + 8) return std::nullopt;
    const auto type = png.begin() + std::ptrdiff_t(kSignature.size() + 4);
    if (!std::equal(type, type + 4, "IHDR")) return std::nullopt;
    return PngSize{bigEndian32(png, kSignature.size() + kHeader),
                   bigEndian32(png, kSignature.size() + kHeader + 4)};
}

bool pngChunksFit(std::span<const std::uint8_t> png) {
    if (png.size() < kSignature.size()) return true;
    std::size_t at = kSignature.size();
    while (png.size() - at >= kChunkHead) {
        // 64 bits wide, so that 0xFFFFFFFF plus 12 cannot wrap and pass the test below.
        const std::uint64_t length = bigEndian32(png, at);
        const auto type = png.begin() + std::ptrdiff_t(at + 4);
        if (std::equal(type, type + 4, "IEND")) return true;
        // Image data cut short are streamed until they run out, which libpng finds out by itself.
        if (length + kChunkHead + kChunkTail > png.size() - at) return std::equal(type, type + 4, "IDAT");
        // Never passes the end, so the loop's subtraction cannot wrap. A 13-byte chunk at 8 leads
        // to 33.
        at += std::size_t(length) + kChunkHead + kChunkTail;
    }
    return true;
}

std::uint64_t pngImageDataBytes(std::span<const std::uint8_t> png) {
    std::uint64_t total = 0;
    std::size_t at = kSignature.size();
    // `at` can be up to 4 past the end when a chunk's data fit but its check sum is cut off; the
    // first test keeps the subtraction from wrapping.
    while (png.size() > at && png.size() - at >= kChunkHead) {
        const std::uint64_t length = bigEndian32(png, at);
        const auto type = png.begin() + std::ptrdiff_t(at + 4);
        // A length of 100 with 30 bytes left counts 30, and the walk ends.
        const std::uint64_t held = std::min<std::uint64_t>(length, png.size() - at - kChunkHead);
        if (std::equal(type, type + 4, "IDAT")) total += held;
        if (held < length || std::equal(type, type + 4, "IEND")) break;
        at += std::size_t(length) + kChunkHead + kChunkTail;
    }
    return total;
}

}  // namespace lumbra
