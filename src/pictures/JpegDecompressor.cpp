#include "pictures/JpegDecompressor.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <array>
#include <csetjmp>
#include <optional>
#include <string>

#include "formats/FormatError.h"
#include "runtime/RuntimeError.h"

namespace lumbra {
namespace {

// A read of 64 KiB takes one system call for many rows, and keeps each decompressor's memory small.
constexpr std::size_t kReadBytes = std::size_t{1} << 16;

// libjpeg's source: the file from an offset on, read through the buffer. At the file's end it gives libjpeg
// an end-of-image marker, as libjpeg's own sources do, so a file cut short decodes as far as it goes.
struct FileSource {
    jpeg_source_mgr manager{};  // first, so that libjpeg's pointer to it is a pointer to the whole
    const PictureFile* file = nullptr;
    std::uint64_t offset = 0;
    std::optional<RuntimeError> readFailure;
    std::array<JOCTET, kReadBytes> buffer{};
};

// libjpeg's errors end in a jump back to the call that met them; its warnings are heard and let go.
struct ErrorJump {
    jpeg_error_mgr manager{};  // first, as above
    std::jmp_buf jump{};
};

FileSource& sourceOf(j_decompress_ptr info) { return *reinterpret_cast<FileSource*>(info->src); }

void noStart(j_decompress_ptr) {}
void noEnd(j_decompress_ptr) {}

boolean fillBuffer(j_decompress_ptr info) {
    FileSource& source = sourceOf(info);
    std::size_t got = 0;
    try {
        got = source.file->readUpTo(source.offset, source.buffer);
    } catch (const RuntimeError& failure) {
        source.readFailure = failure;
    }
    // Out of the handler before the jump: an exception never crosses libjpeg's frames.
    if (source.readFailure) ERREXIT(info, JERR_FILE_READ);
    if (got == 0) {
        WARNMS(info, JWRN_JPEG_EOF);
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        got = 2;
    }
    source.offset += got;
    source.manager.next_input_byte = source.buffer.data();
    source.manager.bytes_in_buffer = got;
    return TRUE;
}

void skipBytes(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr& manager = sourceOf(info).manager;
    const std::size_t skipped = std::size_t(count);
    if (skipped <= manager.bytes_in_buffer) {
        manager.next_input_byte += skipped;
        manager.bytes_in_buffer -= skipped;
        return;
    }
    sourceOf(info).offset += skipped - manager.bytes_in_buffer;
    manager.bytes_in_buffer = 0;
}

[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}
void letWarningsGo(j_common_ptr, int) {}
void sayNothing(j_common_ptr) {}

constexpr int kApp1 = JPEG_APP0 + 1;

}  // namespace

struct JpegDecompressor::State {
    jpeg_decompress_struct info{};
    ErrorJump errors;
    FileSource source;
};

namespace {

// Each call into libjpeg comes back here when libjpeg fails. Between this frame and libjpeg's there is only
// the call's own lambda, which holds nothing that the jump could leave undestroyed.
template <class Call>
void callLibjpeg(j_decompress_ptr info, ErrorJump& errors, const FileSource& source, Call call) {
    if (setjmp(errors.jump) != 0) {
        if (source.readFailure) throw *source.readFailure;
        std::array<char, JMSG_LENGTH_MAX> says{};
        errors.manager.format_message(reinterpret_cast<j_common_ptr>(info), says.data());
        refusePicture("JPEG ilegible (libjpeg: " + std::string(says.data()) + ")");
    }
    call();
}

}  // namespace

JpegDecompressor::JpegDecompressor(const PictureFile& file) : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.info.err = jpeg_std_error(&state.errors.manager);
    state.errors.manager.error_exit = jumpBack;
    state.errors.manager.emit_message = letWarningsGo;
    state.errors.manager.output_message = sayNothing;
    // Creating only sets memory aside; without memory it ends in the jump as well.
    if (setjmp(state.errors.jump) != 0) throw std::bad_alloc();
    jpeg_create_decompress(&state.info);
    state.source.file = &file;
    state.source.manager.init_source = noStart;
    state.source.manager.fill_input_buffer = fillBuffer;
    state.source.manager.skip_input_data = skipBytes;
    state.source.manager.resync_to_restart = jpeg_resync_to_restart;
    state.source.manager.term_source = noEnd;
    state.info.src = &state.source.manager;
}

JpegDecompressor::~JpegDecompressor() { jpeg_destroy_decompress(&state_->info); }

JpegHeader JpegDecompressor::readHeader() {
    State& state = *state_;
    jpeg_decompress_struct& info = state.info;
    callLibjpeg(&state.info, state.errors, state.source, [&] {
        jpeg_save_markers(&info, kApp1, 0xFFFF);
        jpeg_read_header(&info, TRUE);
    });
    JpegHeader header;
    header.width = int(info.image_width);
    header.height = int(info.image_height);
    const bool sequential = !info.progressive_mode;
    const bool grey = info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE;
    const bool colour = info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr;
    header.decodesByRows = sequential && (grey || colour) && info.data_precision == 8;
    header.rowGroup = info.max_v_samp_factor * DCTSIZE;
    header.app1Stream = {0xFF, 0xD8};
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker != kApp1) continue;
        const unsigned length = marker->data_length + 2;
        header.app1Stream.insert(header.app1Stream.end(), {0xFF, std::uint8_t(kApp1),
                                                           std::uint8_t(length >> 8), std::uint8_t(length)});
        header.app1Stream.insert(header.app1Stream.end(), marker->data, marker->data + marker->data_length);
    }
    return header;
}

void JpegDecompressor::startAtRow(int rows) {
    State& state = *state_;
    jpeg_decompress_struct& info = state.info;
    info.out_color_space = JCS_EXT_BGRX;
    callLibjpeg(&state.info, state.errors, state.source, [&] {
        jpeg_start_decompress(&info);
        if (rows > 0) jpeg_skip_scanlines(&info, JDIMENSION(rows));
    });
}

void JpegDecompressor::readRows(std::uint32_t* first, int count, std::size_t stride) {
    State& state = *state_;
    jpeg_decompress_struct& info = state.info;
    // libjpeg writes up to a row group in one go; it is handed the addresses of that many rows at a time.
    std::array<JSAMPROW, 4 * DCTSIZE> rows{};
    int done = 0;
    while (done < count) {
        const int asked = std::min<int>(count - done, int(rows.size()));
        for (int i = 0; i < asked; ++i)
            rows[std::size_t(i)] = reinterpret_cast<JSAMPROW>(first + std::size_t(done + i) * stride);
        JDIMENSION got = 0;
        callLibjpeg(&state.info, state.errors, state.source,
                    [&] { got = jpeg_read_scanlines(&info, rows.data(), JDIMENSION(asked)); });
        // A decoder suspended for want of data would give nothing: ours never is, the file's end is a marker.
        if (got == 0) raiseError(kInvalidPicture);
        done += int(got);
    }
}

}  // namespace lumbra
