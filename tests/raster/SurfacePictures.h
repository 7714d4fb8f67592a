#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include "raster/Surface.h"

namespace lumbra {

// Colours the pictures below tell apart.
inline constexpr std::uint32_t kInk = 0xFFFFFFu;
inline constexpr std::uint32_t kFillColour = 0x3366CCu;

inline std::uint32_t colourBits(std::uint32_t pixel) { return pixel & 0xFFFFFFu; }

// A region of a surface as rows of characters: '.' colour 0, 'o' kFillColour, '#' any other colour.
inline std::string picture(const Surface& surface, int left, int top, int width, int height) {
    std::string rows;
    for (int y = top; y < top + height; ++y) {
        if (y > top) rows += '\n';
        for (int x = left; x < left + width; ++x) {
            const std::uint32_t colour = colourBits(surface.pixel(x, y));
            rows += colour == 0 ? '.' : colour == kFillColour ? 'o' : '#';
        }
    }
    return rows;
}

inline std::string picture(const Surface& surface) {
    return picture(surface, 0, 0, surface.width(), surface.height());
}

// Rows written one string a line in a table, joined as picture() gives them.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string joined;
    for (const char* line : lines) {
        if (!joined.empty()) joined += '\n';
        joined += line;
    }
    return joined;
}

using PixelSet = std::set<std::pair<int, int>>;

// The pixels whose colour bits are not 0.
inline PixelSet inked(const Surface& surface) {
    PixelSet pixels;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (colourBits(surface.pixel(x, y)) != 0) pixels.insert({x, y});
    return pixels;
}

inline PixelRect boundingRect(const PixelSet& pixels) {
    if (pixels.empty()) return {};
    int left = pixels.begin()->first, right = left, top = pixels.begin()->second, bottom = top;
    for (const auto& [x, y] : pixels) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

// A primitive's result: the surface shows the expected picture, and the rectangle the primitive reported
// touching is exactly the one around what it drew.
inline void expectDrawing(const Surface& surface, const PixelRect& touched, const std::string& expected) {
    EXPECT_EQ(picture(surface), expected);
    EXPECT_EQ(touched, boundingRect(inked(surface))) << "the touched rectangle";
}

}  // namespace lumbra
