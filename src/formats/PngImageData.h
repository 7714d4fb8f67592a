#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumbra {

// The image data of a PNG stream held in memory, the run of IDAT chunks from `first` (where the first one
// starts, its length field) read as one zlib stream, by the rules libpng reads them by: a chunk cut short,
// with a wrong check sum or a length past 31 bits, a damaged stream and data that end before the picture
// are refused (481); data left once the picture is whole are read to the stream's end, whose damage no
// longer matters. zlib inflates the deflate data only; the header and the check sum are read here, as
// zlib reads them, and the sum is taken by adler32Of, four times faster than zlib 1.2's.
class PngImageData {
public:
    PngImageData(std::span<const std::uint8_t> stream, std::size_t first);
    ~PngImageData();
    PngImageData(const PngImageData&) = delete;
    PngImageData& operator=(const PngImageData&) = delete;

    // Inflates the next out.size() bytes into `out`.
    void read(std::span<std::uint8_t> out);
    // Past the picture's last row: reads on as libpng does, checks the rest of the run, and answers where
    // the chunks after the image data start.
    std::size_t finish();

private:
    // Takes the next chunk of the run; false when the next chunk is not image data.
    bool nextChunk();
    // Feeds zlib the next piece of the chunks, as libpng does (see feed), taking chunks until there is
    // one; refuses when the image data end first.
    void feed();
    // What zlib's inflate of the whole zlib stream would answer to one call over the bytes it has: the
    // header's two bytes, the deflate data, then the check sum's four (big-endian).
    int inflateStep();
    // The next of the bytes fed, if there is one.
    bool take(std::uint8_t& byte);

    std::span<const std::uint8_t> stream_;
    std::size_t next_;                     // where the chunk after the one being inflated starts
    const std::uint8_t* chunk_ = nullptr;  // the chunk's data not yet fed
    std::size_t chunkLeft_ = 0;
    z_stream zlib_{};
    bool ended_ = false;
    int headerBytes_ = 0;
    std::uint8_t header_[2] = {};
    bool deflated_ = false;  // the deflate data have ended
    int checkBytes_ = 0;
    std::uint32_t check_ = 0;  // the check sum's bytes so far
    std::uint32_t sum_ = 1;    // the check sum of the bytes inflated
};

}  // namespace lumbra
