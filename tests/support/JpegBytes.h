#pragma once

// A small JPEG writer for tests, on libjpeg itself: grey, YCbCr with any luma sampling, CMYK, restart
// markers, progressive scans, and an APP1 segment of the test's own, over a busy pattern whose every row
// differs, so that a row decoded from the wrong place shows.

#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace lumbra {

struct JpegRecipe {
    int width = 64;
    int height = 64;
    J_COLOR_SPACE colours = JCS_RGB;  // JCS_GRAYSCALE, JCS_RGB (stored as YCbCr) or JCS_CMYK
    int lumaAcross = 2;               // the luma's sampling factors against the chroma's 1 x 1
    int lumaDown = 2;
    int restartRows = 0;  // a restart marker every that many rows of blocks, or none
    bool progressive = false;
    QByteArray app1{};  // the content of an APP1 segment written after the start of image, or none
};

inline int channelsOf(J_COLOR_SPACE colours) {
    return colours == JCS_GRAYSCALE ? 1 : colours == JCS_CMYK ? 4 : 3;
}

inline std::uint8_t patternAt(int x, int y, int channel) {
    return std::uint8_t((x * (3 + channel) + y * (5 + 2 * channel)) ^ (x * y >> (channel + 2)));
}

inline QByteArray jpegOf(const JpegRecipe& recipe) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    const int channels = channelsOf(recipe.colours);
    info.image_width = JDIMENSION(recipe.width);
    info.image_height = JDIMENSION(recipe.height);
    info.input_components = channels;
    info.in_color_space = recipe.colours;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (recipe.colours == JCS_RGB) {
        info.comp_info[0].h_samp_factor = recipe.lumaAcross;
        info.comp_info[0].v_samp_factor = recipe.lumaDown;
    }
    info.restart_in_rows = recipe.restartRows;
    if (recipe.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (!recipe.app1.isEmpty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(recipe.app1.constData()),
                          unsigned(recipe.app1.size()));
    std::vector<JSAMPLE> row(std::size_t(recipe.width * channels));
    for (int y = 0; y < recipe.height; ++y) {
        for (int x = 0; x < recipe.width; ++x)
            for (int c = 0; c < channels; ++c) row[std::size_t(x * channels + c)] = patternAt(x, y, c);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray file(reinterpret_cast<const char*>(bytes), qsizetype(size));
    std::free(bytes);
    return file;
}

}  // namespace lumbra
