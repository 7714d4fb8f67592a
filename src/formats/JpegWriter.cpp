#include "formats/JpegWriter.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <exception>
#include <new>
#include <stdexcept>
#include <vector>

namespace lumbra {
namespace {

// A pixel 0x..RRGGBB lies in memory as B, G, R, X on a little-endian machine.
constexpr J_COLOR_SPACE kSurfaceLayout =
    std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
constexpr std::size_t kPieceBytes = std::size_t(256) << 10;
constexpr int kRowsAtATime = 16;

// libjpeg reports its errors by calling error_exit, which must not return: it jumps back to compress().
struct Failure {
    jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it is a pointer to this
    std::jmp_buf jump;
};

// Hands libjpeg's output to the sink a piece at a time. What the sink throws is kept and libjpeg stopped
// through its error exit, since an exception must not cross libjpeg's C frames.
struct Destination {
    jpeg_destination_mgr manager;  // first, as above
    const ByteSink* out;
    std::vector<JOCTET> piece;
    std::exception_ptr failure;
};

Destination& destinationOf(j_compress_ptr info) { return *reinterpret_cast<Destination*>(info->dest); }

void startPieces(j_compress_ptr info) {
    Destination& destination = destinationOf(info);
    info->dest->next_output_byte = destination.piece.data();
    info->dest->free_in_buffer = destination.piece.size();
}

// Gives the sink the piece's first `bytes` and starts the piece again.
void hand(j_compress_ptr info, std::size_t bytes) {
    Destination& destination = destinationOf(info);
    try {
        (*destination.out)({destination.piece.data(), bytes});
    } catch (...) {
        destination.failure = std::current_exception();
    }
    // Outside the handler: the jump leaves nothing of it behind.
    if (destination.failure) info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    startPieces(info);
}

// libjpeg calls it with the piece full, whatever free_in_buffer says.
boolean handFullPiece(j_compress_ptr info) {
    hand(info, destinationOf(info).piece.size());
    return TRUE;
}
void handLastPiece(j_compress_ptr info) {
    hand(info, destinationOf(info).piece.size() - info->dest->free_in_buffer);
}

[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1);
}
// Warnings (none arise when compressing) are not printed.
void stayQuiet(j_common_ptr) {}

// Runs the compression; false when libjpeg gave up. Holds nothing that the jump would leave undestroyed.
bool compress(jpeg_compress_struct& info, Failure& failure, Destination& destination, const Surface& image,
              int quality) {
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jumpBack;
    failure.manager.output_message = stayQuiet;
    if (setjmp(failure.jump) != 0) return false;
    jpeg_create_compress(&info);
    destination.manager.init_destination = startPieces;
    destination.manager.empty_output_buffer = handFullPiece;
    destination.manager.term_destination = handLastPiece;
    info.dest = &destination.manager;
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 4;
    info.in_color_space = kSurfaceLayout;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[kRowsAtATime];
    while (info.next_scanline < info.image_height) {
        const JDIMENSION first = info.next_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(kRowsAtATime, info.image_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            // libjpeg only reads the rows it is given.
            rows[i] = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(
                image.bits() + std::size_t(first + i) * std::size_t(image.width())));
        jpeg_write_scanlines(&info, rows, count);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

void encodeJpeg(const Surface& image, int quality, const ByteSink& out) {
    if (image.isEmpty() || image.width() > kLongestJpegSide || image.height() > kLongestJpegSide)
        throw std::length_error("no JPEG holds a picture of that size");
    jpeg_compress_struct info{};
    Failure failure{};
    Destination destination{{}, &out, std::vector<JOCTET>(kPieceBytes), nullptr};
    const bool done = compress(info, failure, destination, image, quality);
    const int code = failure.manager.msg_code;
    jpeg_destroy_compress(&info);
    if (done) return;
    if (destination.failure) std::rethrow_exception(destination.failure);
    if (code == JERR_OUT_OF_MEMORY) throw std::bad_alloc();
    throw std::runtime_error("libjpeg refused the picture");
}

}  // namespace lumbra
