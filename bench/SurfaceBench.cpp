// How the cost of the drawing primitives depends on the surface: each primitive on a small and a huge
// surface, touching the same pixels on both; and the inversion of whole surfaces of three sizes and of a
// large box, each against a memory copy of the same bytes and against a plain loop that inverts the same
// pixels in place: the copy reads one buffer and writes another, twice the memory traffic of an invert,
// so the in-place loop is the baseline that does the same work. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "raster/Surface.h"

namespace lumbra {
namespace {

constexpr int kInvertWidth = 5415;
constexpr int kInvertHeight = 5535;
constexpr int kSides[] = {500, 4000, 10000};

struct Primitive {
    std::string name;
    std::function<PixelRect(Surface&)> draw;
};

// The 1000 x 1000 box straddles the top left corner, so that it covers the same 500 x 500 pixels of
// either surface: the ratio shows what the size of the surface costs, not what more pixels cost.
const std::vector<Primitive> kPrimitives = {
    {"line w1", [](Surface& s) { return s.line(100, 100, 180, 160, ShapeStyle::solidPen(0xFFFFFF, 1, 13)); }},
    {"line w10",
     [](Surface& s) { return s.line(100, 100, 180, 160, ShapeStyle::solidPen(0xFFFFFF, 10, 13)); }},
    {"filled circle r200",
     [](Surface& s) {
         return s.circle(250, 250, 200, ShapeStyle::solidPen(0xFFFFFF, 1, 13).withFill(0x3366CC));
     }},
    {"filled box 1000x1000",
     [](Surface& s) {
         return s.box(-500, -500, 499, 499, ShapeStyle::solidPen(0xFFFFFF, 1, 13).filledWithPen());
     }},
};

// Two buffers of this many bytes, and a copy from one to the other.
struct CopyPair {
    explicit CopyPair(std::size_t size) : bytes(size), source(size, 1), target(size, 2) {}
    void copy() {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    std::size_t bytes;
    std::vector<char> source, target;
};

// The plainest in-place invert: each pixel read, xored and written back, in vector registers as the
// compiler makes them.
#if defined(__clang__)
#define LUMBRA_VECTORISED
#else
#define LUMBRA_VECTORISED __attribute__((optimize("tree-vectorize")))
#endif
struct InPlaceInvert {
    // Rows of `width` pixels of a surface `stride` pixels wide, as a box's rows lie in a wider surface: in
    // a surface's own memory, as the invert's are.
    InPlaceInvert(int width, int height, int stride)
        : width(std::size_t(width)), height(std::size_t(height)), pixels(stride, height, 0xFF000000u) {}
    LUMBRA_VECTORISED void invert() {
        const std::size_t stride = std::size_t(pixels.width());
        for (std::size_t y = 0; y < height; ++y) {
            std::uint32_t* row = pixels.bits() + y * stride;
            for (std::size_t x = 0; x < width; ++x) row[x] ^= 0xFFFFFFu;
        }
        benchmark::DoNotOptimize(pixels.bits());
        benchmark::ClobberMemory();
    }
    std::size_t width, height;
    Surface pixels;
};

std::string sideName(int side) { return std::to_string(side) + "x" + std::to_string(side); }

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    using namespace lumbra;
    std::vector<std::unique_ptr<Surface>> surfaces;
    std::vector<std::unique_ptr<CopyPair>> copies;
    std::vector<std::unique_ptr<InPlaceInvert>> loops;
    for (const int side : kSides) {
        Surface& surface = *surfaces.emplace_back(std::make_unique<Surface>(side, side, 0xFF000000u));
        CopyPair& copy = *copies.emplace_back(std::make_unique<CopyPair>(std::size_t(side) * side * 4));
        registerRepeated("invert whole/" + sideName(side), [&surface, side] {
            benchmark::DoNotOptimize(surface.box(0, 0, float(side - 1), float(side - 1),
                                                 ShapeStyle::solidPen(0, 1, 6).filledWithPen()));
        });
        InPlaceInvert& loop = *loops.emplace_back(std::make_unique<InPlaceInvert>(side, side, side));
        registerRepeated("memcpy/" + sideName(side), [&copy] { copy.copy(); });
        registerRepeated("xor loop/" + sideName(side), [&loop] { loop.invert(); });
    }
    Surface& huge = *surfaces.back();
    Surface& small = *surfaces.front();
    for (const Primitive& primitive : kPrimitives)
        for (const auto& [size, surface] : {std::pair{"small", &small}, std::pair{"huge", &huge}})
            registerRepeated(primitive.name + "/" + size, [&primitive, surface = surface] {
                benchmark::DoNotOptimize(primitive.draw(*surface));
            });
    registerRepeated("invert box 5415x5535", [&huge] {
        benchmark::DoNotOptimize(huge.box(0, 0, kInvertWidth - 1, kInvertHeight - 1,
                                          ShapeStyle::solidPen(0, 1, 6).filledWithPen()));
    });
    CopyPair boxCopy(std::size_t(kInvertWidth) * kInvertHeight * 4);
    registerRepeated("memcpy of the box's bytes", [&boxCopy] { boxCopy.copy(); });
    InPlaceInvert boxLoop(kInvertWidth, kInvertHeight, huge.width());
    registerRepeated("xor loop over the box's rows", [&boxLoop] { boxLoop.invert(); });

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    for (const Primitive& primitive : kPrimitives)
        reporter.printRatio("huge/small " + primitive.name, primitive.name + "/huge",
                            primitive.name + "/small");
    for (const int side : kSides) {
        reporter.printRatio("invert whole/memcpy " + sideName(side), "invert whole/" + sideName(side),
                            "memcpy/" + sideName(side));
        reporter.printRatio("invert whole/xor loop " + sideName(side), "invert whole/" + sideName(side),
                            "xor loop/" + sideName(side));
    }
    reporter.printRatio("invert box/memcpy", "invert box 5415x5535", "memcpy of the box's bytes");
    reporter.printRatio("invert box/xor loop", "invert box 5415x5535", "xor loop over the box's rows");
    benchmark::Shutdown();
    return 0;
}
