#include "formats/IconReader.h"

#include <algorithm>
#include <compare>
#include <exception>
#include <vector>

#include "formats/FormatError.h"
#include "formats/IconBitmap.h"
#include "formats/IconDirectory.h"
#include "formats/PngChunks.h"
#include "formats/SizeGuard.h"

namespace lumbra {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Real icons fail on a broken image or two; more failures are a file made to keep the reader busy.
constexpr std::size_t kMostFailures = 3;

// How much of a picture an icon image holds.
struct IconRank {
    std::int64_t pixels = 0;
    int bits = 0;
    bool alpha = false;
    friend auto operator<=>(const IconRank&, const IconRank&) = default;
};

// The depth an image's own header gives: a DIB's bits a pixel, a PNG's bit depth times its channels.
IconRank depthOf(Bytes image) {
    if (startsAsPng(image)) {
        if (image.size() < 26) return {};
        constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
        const std::uint8_t type = image[25];
        return {.bits = type < std::size(kChannels) ? image[24] * kChannels[type] : 0,
                .alpha = type == 4 || type == 6};
    }
    if (image.size() < 16) return {};
    const int bits = image[14] | image[15] << 8;
    return {.bits = bits, .alpha = bits == 32};
}

// An icon's directory names each image's depth, and its choice is the one Windows goes by; a cursor keeps
// its hot spot there, and a directory may leave it 0: then the image says.
IconRank rankOf(const IconEntry& entry, IconKind kind, Bytes image) {
    IconRank rank = depthOf(image);
    rank.pixels = std::int64_t(entry.width) * entry.height;
    if (kind == IconKind::Icon && entry.bitsOrHotSpotY != 0) rank.bits = entry.bitsOrHotSpotY;
    return rank;
}

struct Candidate {
    Bytes data;
    IconRank rank;
};

bool sameData(Bytes a, Bytes b) { return a.data() == b.data() && a.size() == b.size(); }

}  // namespace

Picture readIcon(std::span<const std::uint8_t> file, const IconPngDecoder& decodePng) {
    const IconDirectory directory = readIconDirectory(file);
    std::vector<Candidate> candidates;
    for (const IconEntry& entry : directory.entries) {
        const Bytes data = file.subspan(entry.offset, entry.size);
        candidates.push_back({data, rankOf(entry, directory.kind, data)});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.rank > b.rank; });
    std::vector<Bytes> failed;
    // A refused image lets the next one be tried; anything else (a real lack of memory) goes on up.
    std::exception_ptr firstFailure;
    const auto remember = [&](Bytes data) {
        if (!firstFailure) firstFailure = std::current_exception();
        failed.push_back(data);
    };
    for (const Candidate& candidate : candidates) {
        if (failed.size() == kMostFailures) break;
        if (std::any_of(failed.begin(), failed.end(), [&](Bytes f) { return sameData(f, candidate.data); }))
            continue;
        try {
            return startsAsPng(candidate.data) ? decodePng(candidate.data) : readIconBitmap(candidate.data);
        } catch (const FormatError&) {
            remember(candidate.data);
        } catch (const PictureTooLarge&) {
            remember(candidate.data);
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
    refusePicture("ninguna imagen del icono está dentro del archivo");
}

}  // namespace lumbra
