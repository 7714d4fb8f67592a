#include "formats/PngImageData.h"

#include <algorithm>
#include <array>
#include <new>

#include "formats/Adler32.h"
#include "formats/FormatError.h"

namespace lumbra {
namespace {

constexpr std::size_t kChunkHead = 8;  // length and type
constexpr std::size_t kChunkTail = 4;  // check sum
// Chunk lengths have 31 bits; libpng takes image data chunks of any such length.
constexpr std::uint32_t kLongestChunk = 0x7FFF'FFFF;

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           std::uint32_t(bytes[3]);
}

}  // namespace

PngImageData::PngImageData(std::span<const std::uint8_t> stream, std::size_t first)
    : stream_(stream), next_(first) {
    // Raw deflate data, in the largest window whatever the stream claims, as libpng is told to inflate
    // with (some encoders claim a smaller window than they use).
    if (inflateInit2(&zlib_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
}

PngImageData::~PngImageData() { inflateEnd(&zlib_); }

bool PngImageData::nextChunk() {
    if (stream_.size() - next_ < kChunkHead) return false;
    const std::uint8_t* head = stream_.data() + next_;
    if (!std::equal(head + 4, head + kChunkHead, "IDAT")) return false;
    const std::uint32_t length = bigEndian32(head);
    if (length > kLongestChunk || stream_.size() - next_ - kChunkHead - kChunkTail < length)
        refusePicture("fragmento IDAT de PNG cortado");
    const std::uint8_t* data = head + kChunkHead;
    const uLong sum = crc32(crc32(0, head + 4, 4), data, length);
    if (sum != bigEndian32(data + length)) refusePicture("suma CRC errónea en un fragmento IDAT de PNG");
    chunk_ = data;
    chunkLeft_ = length;
    next_ += kChunkHead + length + kChunkTail;
    return true;
}

// libpng hands zlib a chunk 8 KiB at a time, and what zlib finds past the picture's last row (a wrong
// check sum, damage) refuses the picture only when it lies in the piece zlib has: the same pieces here.
void PngImageData::feed() {
    constexpr std::size_t kPiece = 8192;
    while (zlib_.avail_in == 0) {
        if (chunkLeft_ == 0 && !nextChunk()) refusePicture("datos de imagen PNG cortados");
        const std::size_t piece = std::min(chunkLeft_, kPiece);
        zlib_.next_in = const_cast<std::uint8_t*>(chunk_);  // zlib only reads its input
        zlib_.avail_in = uInt(piece);
        chunk_ += piece;
        chunkLeft_ -= piece;
    }
}

bool PngImageData::take(std::uint8_t& byte) {
    if (zlib_.avail_in == 0) return false;
    byte = *zlib_.next_in++;
    --zlib_.avail_in;
    return true;
}

int PngImageData::inflateStep() {
    while (headerBytes_ < 2 && take(header_[headerBytes_])) ++headerBytes_;
    if (headerBytes_ < 2) return Z_OK;
    // zlib's checks of the header: its check bits, deflate, a window of at most 32 KiB, no dictionary.
    const int cmf = header_[0], flags = header_[1];
    if ((cmf * 256 + flags) % 31 != 0 || (cmf & 0x0F) != Z_DEFLATED || cmf >> 4 > 7) return Z_DATA_ERROR;
    if ((flags & 0x20) != 0) return Z_NEED_DICT;
    if (!deflated_) {
        if (zlib_.avail_in == 0) return Z_OK;  // the header took the last bytes fed
        std::uint8_t* const start = zlib_.next_out;
        const int result = inflate(&zlib_, Z_NO_FLUSH);
        sum_ = adler32Of(sum_, start, std::size_t(zlib_.next_out - start));
        if (result != Z_STREAM_END) return result;
        deflated_ = true;
    }
    for (std::uint8_t byte = 0; checkBytes_ < 4 && take(byte); ++checkBytes_) check_ = check_ << 8 | byte;
    if (checkBytes_ < 4) return Z_OK;
    return check_ == sum_ ? Z_STREAM_END : Z_DATA_ERROR;
}

void PngImageData::read(std::span<std::uint8_t> out) {
    zlib_.next_out = out.data();
    zlib_.avail_out = uInt(out.size());
    while (zlib_.avail_out > 0) {
        feed();
        const int result = inflateStep();
        if (result == Z_STREAM_END) {
            ended_ = true;
            if (zlib_.avail_out > 0) refusePicture("datos de imagen PNG que acaban antes de la última fila");
        } else if (result != Z_OK) {
            refusePicture("datos de imagen PNG dañados (zlib: " + std::string(zError(result)) + ")");
        }
    }
}

std::size_t PngImageData::finish() {
    // libpng inflates on into a small buffer for as long as it finds more data, and stops at the first
    // call that gives none, at the stream's end or at damage; only running out of chunks meanwhile is
    // refused.
    std::array<std::uint8_t, 1024> scratch;
    std::size_t extra = 0;
    while (!ended_) {
        feed();
        zlib_.next_out = scratch.data();
        zlib_.avail_out = uInt(scratch.size());
        const int result = inflateStep();
        extra += scratch.size() - zlib_.avail_out;
        if (result != Z_OK || extra == 0) break;
    }
    ended_ = true;
    // The run's other chunks are checked whole, as libpng checks each chunk it passes over.
    while (nextChunk()) {
    }
    return next_;
}

}  // namespace lumbra
