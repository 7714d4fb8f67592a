#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pictures/PictureFile.h"

namespace lumbra {

// What a JPEG's header says, as far as the decoders need it.
struct JpegHeader {
    int width = 0;
    int height = 0;
    // Baseline or extended sequential, one grey or three YCbCr components: what libjpeg-turbo can start
    // decoding at any row and write in our pixels' layout. Progressive, CMYK and other files are not.
    bool decodesByRows = false;
    // The rows that the decoder produces together (an iMCU row): a stripe that starts on a multiple of it
    // decodes nothing twice.
    int rowGroup = 8;
    // The start of image and the file's APP1 segments (where EXIF lives), as a JPEG stream that
    // exifOrientation() reads.
    std::vector<std::uint8_t> app1Stream;
};

// One libjpeg-turbo decompressor that reads a picture file through a buffer of its own, so that several
// can read the same file at once on their own threads. A failure of libjpeg ends the call that met it: with
// the file's read error (a RuntimeError) when reading failed, otherwise with a FormatError in libjpeg's
// words. libjpeg's warnings (a file cut short, corrupt data) are not failures: the decode goes on as libjpeg
// decides.
class JpegDecompressor {
public:
    explicit JpegDecompressor(const PictureFile& file);
    ~JpegDecompressor();
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    JpegHeader readHeader();
    // Starts decoding into 32-bit pixels 0xFFRRGGBB (our layout), then skips the first `rows` rows.
    void startAtRow(int rows);
    // Decodes the next `count` rows into rows of `stride` pixels from `first` on.
    void readRows(std::uint32_t* first, int count, std::size_t stride);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace lumbra
