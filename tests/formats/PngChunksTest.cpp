/*
 * Builds small PNG files in memory and checks whether pngChunksFit accepts them. Each file is a
 * signature followed by chunks whose claimed length can exceed the bytes they hold. A text chunk
 * that overruns the file must be refused, while cut pixel data or a cut chunk length still passes.
 */
#include "formats/PngChunks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumbra {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes signature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

// A chunk that claims `length` bytes of data and holds `held` of them (and its check sum when whole).
Bytes chunk(std::string_view type, std::uint32_t length, std::uint32_t held) {
    // Big-endian, as PNG stores lengths: 1u << 30 becomes 40 00 00 00.
    Bytes bytes = {std::uint8_t(length >> 24), std::uint8_t(length >> 16), std::uint8_t(length >> 8),
                   std::uint8_t(length)};
    for (const char c : type) bytes.push_back(std::uint8_t(c));
    // The check sum is four zero bytes, not a computed CRC, so the cases expected to fit rely on
    // its presence, not its value. An empty chunk (0, 0) gets one too.
    bytes.insert(bytes.end(), held + (held == length ? 4 : 0), 0);
    return bytes;
}

Bytes png(std::initializer_list<Bytes> chunks) {
    Bytes file = signature();
    for (const Bytes& part : chunks) file.insert(file.end(), part.begin(), part.end());
    return file;
}

struct ChunkCase {
    const char* name;
    Bytes file;
    // The expected answer; true does not mean the file is complete.
    bool fits;
};

TEST(PngChunksTest, AChunkThatLibpngReadsWholeAndThatRunsPastTheEndOfTheFileIsTold) {
    const ChunkCase cases[] = {
        {"header, data and end, whole",
         png({chunk("IHDR", 13, 13), chunk("IDAT", 40, 40), chunk("IEND", 0, 0)}), true},
        {"cut between chunks", png({chunk("IHDR", 13, 13), chunk("IDAT", 40, 40)}), true},
        {"cut inside a chunk's length",
         [] {
             Bytes file = png({chunk("IHDR", 13, 13)});
             // Two of the four length bytes, so there is no length or type to judge.
             file.insert(file.end(), {0, 0});
             return file;
         }(),
         true},
        {"a text chunk of 1 GiB in a few bytes", png({chunk("IHDR", 13, 13), chunk("tEXt", 1u << 30, 37)}),
         false},
        {"the largest length a chunk can name", png({chunk("tEXt", 0xFFFFFFFFu, 0)}), false},
        {"pixel data cut short, as in a file half downloaded",
         png({chunk("IHDR", 13, 13), chunk("IDAT", 4000, 100)}), true},
        {"a text chunk after the pixel data that claims a gigabyte",
         png({chunk("IHDR", 13, 13), chunk("IDAT", 40, 40), chunk("zTXt", 1u << 30, 20)}), false},
        {"a text chunk's check sum missing",
         [] {
             Bytes file = png({chunk("IHDR", 13, 13), chunk("tEXt", 10, 10)});
             // All ten data bytes remain; only the last of the four check sum bytes goes.
             file.pop_back();
             return file;
         }(),
         false},
        {"bytes past the end chunk",
         [] {
             Bytes file = png({chunk("IEND", 0, 0)});
             // Read as a chunk, this would be an overlong tEXt, so the case passes only if the
             // walk stops at IEND.
             file.insert(file.end(), {0xFF, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't'});
             return file;
         }(),
         true},
        {"shorter than a signature", {0x89, 'P', 'N'}, true},
    };
    for (const ChunkCase& c : cases) EXPECT_EQ(pngChunksFit(c.file), c.fits) << c.name;
}

}  // namespace
}  // namespace lumbra
