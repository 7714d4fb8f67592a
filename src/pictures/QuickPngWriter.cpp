#include "pictures/QuickPngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

namespace lumbra {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The zlib stream's header: deflate with a 32 KB window, the fastest level, its check bits.
constexpr std::uint8_t kZlibHeader[] = {0x78, 0x01};
// A chunk holds less than 2 GiB: no stripe's raw rows are allowed more than this, and deflate at level 1
// never grows data by more than a few bytes in a thousand.
constexpr std::size_t kMostRawBytesInStripe = std::size_t(256) << 20;
// Rows are filtered and handed to deflate this many at a time, and the cancel flag read between.
constexpr int kRowsAtATime = 16;
constexpr std::uint8_t kSubFilter = 1;

void store32(std::uint8_t* at, std::uint32_t value) {
    at[0] = std::uint8_t(value >> 24);
    at[1] = std::uint8_t(value >> 16);
    at[2] = std::uint8_t(value >> 8);
    at[3] = std::uint8_t(value);
}

// The filter byte, then each colour byte less the same colour's byte one pixel to the left: a photo's
// neighbours differ little, so the bytes that deflate sees are mostly small.
void filterRow(const std::uint32_t* pixels, int width, std::uint8_t* out) {
    *out++ = kSubFilter;
    std::uint32_t left = 0;
    for (int x = 0; x < width; ++x, out += 3) {
        const std::uint32_t pixel = pixels[x];
        out[0] = std::uint8_t((pixel >> 16) - (left >> 16));
        out[1] = std::uint8_t((pixel >> 8) - (left >> 8));
        out[2] = std::uint8_t(pixel - left);
        left = pixel;
    }
}

struct Stripe {
    int firstRow = 0;
    int rowCount = 0;
    bool last = false;
    std::vector<std::uint8_t> deflated;
    std::size_t deflatedBytes = 0;
    uLong adler = 0;  // of the filtered rows
    uLong crc = 0;    // of the deflated bytes
    bool done = false;
};

// Runs deflate over the input it has until it has taken it all and, for a flush, until the flush is out;
// the output grows as it needs.
bool runDeflate(z_stream& stream, Stripe& stripe, int flush) {
    for (;;) {
        if (stripe.deflated.size() - stripe.deflatedBytes < 64)
            stripe.deflated.resize(stripe.deflated.size() * 2 + 64);
        const std::size_t room =
            std::min<std::size_t>(stripe.deflated.size() - stripe.deflatedBytes, UINT_MAX);
        stream.next_out = stripe.deflated.data() + stripe.deflatedBytes;
        stream.avail_out = uInt(room);
        const int result = deflate(&stream, flush);
        stripe.deflatedBytes += room - stream.avail_out;
        if (result == Z_STREAM_ERROR) return false;
        if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out != 0)
            return true;
    }
}

void deflateStripe(const PixelRows& rows, Stripe& stripe, const std::atomic<bool>& cancelled) {
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    const std::size_t rowBytes = 1 + 3 * std::size_t(rows.width);
    stripe.deflated.resize(deflateBound(&stream, uLong(rowBytes * std::size_t(stripe.rowCount))) + 64);
    std::vector<std::uint8_t> filtered(rowBytes * kRowsAtATime);
    stripe.adler = adler32(0, nullptr, 0);
    bool fine = true;
    for (int row = 0; fine && row < stripe.rowCount; row += kRowsAtATime) {
        if (cancelled.load(std::memory_order_relaxed)) {
            fine = false;
            break;
        }
        const int count = std::min(kRowsAtATime, stripe.rowCount - row);
        for (int i = 0; i < count; ++i)
            filterRow(rows.first + std::size_t(stripe.firstRow + row + i) * rows.stride, rows.width,
                      filtered.data() + std::size_t(i) * rowBytes);
        const std::size_t bytes = std::size_t(count) * rowBytes;
        stripe.adler = adler32_z(stripe.adler, filtered.data(), bytes);
        stream.next_in = filtered.data();
        stream.avail_in = uInt(bytes);
        const bool end = row + count == stripe.rowCount;
        fine = runDeflate(stream, stripe, !end ? Z_NO_FLUSH : stripe.last ? Z_FINISH : Z_SYNC_FLUSH);
    }
    deflateEnd(&stream);
    if (!fine) return;
    stripe.crc = crc32_z(0, stripe.deflated.data(), stripe.deflatedBytes);
    stripe.done = true;
}

// Lays a chunk out at `at`: length, type, data in pieces, CRC; returns the end.
struct Piece {
    const std::uint8_t* bytes;
    std::size_t size;
    uLong crc;  // of these bytes alone
};
std::uint8_t* putChunk(std::uint8_t* at, const char* type, std::initializer_list<Piece> pieces) {
    std::size_t size = 0;
    for (const Piece& piece : pieces) size += piece.size;
    store32(at, std::uint32_t(size));
    std::memcpy(at + 4, type, 4);
    uLong crc = crc32_z(0, at + 4, 4);
    at += 8;
    for (const Piece& piece : pieces) {
        if (piece.size != 0) std::memcpy(at, piece.bytes, piece.size);
        at += piece.size;
        crc = crc32_combine(crc, piece.crc, z_off_t(piece.size));
    }
    store32(at, std::uint32_t(crc));
    return at + 4;
}

Piece pieceOf(const std::uint8_t* bytes, std::size_t size) { return {bytes, size, crc32_z(0, bytes, size)}; }

}  // namespace

QByteArray encodePngQuickly(const PixelRows& rows, int threads, const std::atomic<bool>& cancelled) {
    if (rows.width <= 0 || rows.height <= 0) return {};
    const std::size_t rowBytes = 1 + 3 * std::size_t(rows.width);
    const std::size_t rawBytes = rowBytes * std::size_t(rows.height);
    const int count = std::min<std::size_t>(
        std::size_t(rows.height),
        std::max<std::size_t>(std::size_t(std::max(threads, 1)), rawBytes / kMostRawBytesInStripe + 1));
    std::vector<Stripe> stripes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Stripe& stripe = stripes[std::size_t(i)];
        stripe.firstRow = int(std::int64_t(rows.height) * i / count);
        stripe.rowCount = int(std::int64_t(rows.height) * (i + 1) / count) - stripe.firstRow;
        stripe.last = i == count - 1;
    }
    {
        std::vector<std::jthread> helpers;
        for (std::size_t i = 1; i < stripes.size(); ++i)
            helpers.emplace_back([&, i] { deflateStripe(rows, stripes[i], cancelled); });
        deflateStripe(rows, stripes.front(), cancelled);
    }
    if (cancelled.load() ||
        !std::all_of(stripes.begin(), stripes.end(), [](const Stripe& stripe) { return stripe.done; }))
        return {};

    uLong adler = stripes.front().adler;
    std::size_t deflated = 0;
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        if (i > 0)
            adler = adler32_combine(adler, stripes[i].adler,
                                    z_off_t(std::size_t(stripes[i].rowCount) * rowBytes));
        deflated += stripes[i].deflatedBytes;
    }
    std::uint8_t header[13], trailer[4];
    store32(header, std::uint32_t(rows.width));
    store32(header + 4, std::uint32_t(rows.height));
    header[8] = 8;   // bits per sample
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filters
    header[12] = 0;  // not interlaced
    store32(trailer, std::uint32_t(adler));
    const std::size_t fileBytes = sizeof kSignature + (12 + sizeof header) + 12 * stripes.size() +
                                  sizeof kZlibHeader + deflated + sizeof trailer + 12;
    QByteArray file(qsizetype(fileBytes), Qt::Uninitialized);
    auto* at = reinterpret_cast<std::uint8_t*>(file.data());
    at = std::copy(std::begin(kSignature), std::end(kSignature), at);
    at = putChunk(at, "IHDR", {pieceOf(header, sizeof header)});
    // The zlib header goes with the first stripe, the checksum with the last.
    const Piece none{nullptr, 0, 0};
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        const Stripe& stripe = stripes[i];
        at = putChunk(at, "IDAT",
                      {i == 0 ? pieceOf(kZlibHeader, sizeof kZlibHeader) : none,
                       Piece{stripe.deflated.data(), stripe.deflatedBytes, stripe.crc},
                       stripe.last ? pieceOf(trailer, sizeof trailer) : none});
    }
    putChunk(at, "IEND", {});
    return file;
}

}  // namespace lumbra
