#include "pictures/JpegInStripes.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <span>
#include <thread>

#include "formats/ExifOrientation.h"
#include "formats/SizeGuard.h"
#include "formats/UprightTurn.h"
#include "pictures/JpegDecompressor.h"
#include "runtime/UsableCores.h"

namespace lumbra {
namespace {

// A stripe's thread skips the rows above it at a fraction of their cost; a stripe shorter than this would
// cost more to start than it saves.
constexpr int kFewestRowsInAStripe = 256;

// Skipping a row costs about three tenths of decoding it (measured on a 40-megapixel photo at quality 92):
// each stripe is 7/10 as long as the one above it, so that a stripe's skipping and its own rows take as
// long as the first stripe's rows, and the stripes end together instead of the last one alone.
constexpr double kEachStripeOfTheOneAbove = 0.7;

// Beyond six stripes little is gained: the threads then mostly wait for each other's first touches of the
// pixels' pages, which the system adds to the one memory file under its locks.
constexpr int kMostStripes = 6;

int stripesOnThisMachine() { return std::min(usableCores(), kMostStripes); }

bool startsAsJpeg(const PictureFile& file) {
    const QByteArray head = file.head(3);
    return head == QByteArray("\xFF\xD8\xFF", 3);
}

void decodeRows(JpegDecompressor& decoder, Surface& pixels, int first, int end) {
    const std::size_t stride = std::size_t(pixels.width());
    decoder.readRows(pixels.bits() + std::size_t(first) * stride, end - first, stride);
}

void decodeStripe(JpegDecompressor& decoder, Surface& pixels, int first, int end) {
    decoder.startAtRow(first);
    decodeRows(decoder, pixels, first, end);
}

// The first stripe, whose top rows are shown as soon as they are in.
void decodeFirstStripe(JpegDecompressor& decoder, Surface& pixels, int end, const TopRows& top) {
    decoder.startAtRow(0);
    const int shown = top.seen ? std::clamp(top.rows, 0, end) : 0;
    decodeRows(decoder, pixels, 0, shown);
    if (top.seen) top.seen(pixels, shown);
    decodeRows(decoder, pixels, shown, end);
}

// Decodes the stripes below the first on threads of their own, the first on this one with the decoder that
// read the header. The first failure from the top is the one raised.
void decodeInStripes(const PictureFile& file, JpegDecompressor& opened, Surface& pixels,
                     const std::vector<int>& starts, const TopRows& top) {
    const std::size_t count = starts.size();
    const auto endOf = [&](std::size_t stripe) {
        return stripe + 1 < count ? starts[stripe + 1] : pixels.height();
    };
    std::vector<std::exception_ptr> failures(count);
    std::vector<std::thread> threads;
    threads.reserve(count - 1);
    for (std::size_t stripe = 1; stripe < count; ++stripe)
        threads.emplace_back([&, stripe] {
            try {
                JpegDecompressor decoder(file);
                decoder.readHeader();
                decodeStripe(decoder, pixels, starts[stripe], endOf(stripe));
            } catch (...) {
                failures[stripe] = std::current_exception();
            }
        });
    try {
        decodeFirstStripe(opened, pixels, endOf(0), top);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

struct Decoded {
    Surface pixels;
    int orientation = 1;
};

std::optional<Decoded> decode(const PictureFile& file, int stripes, const TopRows& top) {
    if (!startsAsJpeg(file)) return std::nullopt;
    JpegDecompressor decoder(file);
    const JpegHeader header = decoder.readHeader();
    if (!header.decodesByRows) return std::nullopt;
    guardPictureSize(header.width, header.height);
    Decoded decoded{Surface::unfilled(header.width, header.height),  // every row is decoded into it
                    exifOrientation(header.app1Stream)};
    // A photo that its camera turned shows its stored top rows elsewhere.
    decodeInStripes(file, decoder, decoded.pixels,
                    stripeStarts(header.height, header.rowGroup, stripes, kFewestRowsInAStripe),
                    decoded.orientation == 1 ? top : TopRows{});
    return decoded;
}

}  // namespace

std::vector<int> stripeStarts(int height, int rowGroup, int stripes, int fewestRows) {
    const int groups = (height + rowGroup - 1) / rowGroup;
    const int fewestGroups = std::max(1, (fewestRows + rowGroup - 1) / rowGroup);
    for (int count = stripes; count > 1; --count) {
        // Stripe i of n starts where the i stripes above it, each 7/10 of the one before, have taken
        // their share: groups * (1 - 0.7^i) / (1 - 0.7^n) groups in. The last stripe is the shortest.
        const double whole = 1 - std::pow(kEachStripeOfTheOneAbove, count);
        const auto startOf = [&](int stripe) {
            return int(std::lround(groups * (1 - std::pow(kEachStripeOfTheOneAbove, stripe)) / whole));
        };
        if (groups - startOf(count - 1) < fewestGroups) continue;
        std::vector<int> starts;
        for (int stripe = 0; stripe < count; ++stripe) starts.push_back(startOf(stripe) * rowGroup);
        return starts;
    }
    return {0};
}

std::optional<Surface> decodeJpegInStripes(const PictureFile& file, int stripes) {
    std::optional<Decoded> decoded = decode(file, stripes, {});
    if (!decoded) return std::nullopt;
    return std::move(decoded->pixels);
}

std::optional<Picture> readJpegInStripes(const PictureFile& file, const TopRows& top) {
    std::optional<Decoded> decoded = decode(file, stripesOnThisMachine(), top);
    if (!decoded) return std::nullopt;
    // The decoder writes every pixel opaque: 0xFF above the colour.
    return uprightAsShot(Picture(std::move(decoded->pixels), Picture::Alpha::Opaque), decoded->orientation);
}

}  // namespace lumbra
