// How the cost of the drawing primitives depends on the surface: each primitive on a small and a huge
// surface, touching the same pixels on both, and the inversion of a large box against a memory copy of
// the same bytes. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "canvas/Surface.h"

namespace lumbra {
namespace {

constexpr int kInvertWidth = 5415;
constexpr int kInvertHeight = 5535;

struct Primitive {
    std::string name;
    std::function<PixelRect(Surface&)> draw;
};

// The 1000 x 1000 box straddles the top left corner, so that it covers the same 500 x 500 pixels of
// either surface: the ratio shows what the size of the surface costs, not what more pixels cost.
const std::vector<Primitive> kPrimitives = {
    {"line w1",
     [](Surface& s) {
         return s.line(100, 100, 180, 160, Pen{0xFFFFFF, 1, 13});
     }},
    {"line w10",
     [](Surface& s) {
         return s.line(100, 100, 180, 160, Pen{0xFFFFFF, 10, 13});
     }},
    {"filled circle r200",
     [](Surface& s) {
         return s.circle(250, 250, 200, Pen{0xFFFFFF, 1, 13}, 0x3366CC);
     }},
    {"filled box 1000x1000",
     [](Surface& s) {
         return s.filledBox(-500, -500, 499, 499, Pen{0xFFFFFF, 1, 13});
     }},
    {"invert box 5415x5535",
     [](Surface& s) {
         return s.filledBox(0, 0, kInvertWidth - 1, kInvertHeight - 1, Pen{0, 1, 6});
     }},
};

// Each case runs this often, for this long, its repetitions interleaved at random with those of the
// others; the ratios use the median real time. A slow spell of a busy machine then spreads over all cases
// instead of falling on one of a pair.
constexpr int kRepetitions = 9;
constexpr double kSecondsPerRepetition = 0.1;

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    using namespace lumbra;
    Surface small(500, 500, 0xFF000000u);
    Surface huge(10000, 10000, 0xFF000000u);
    const std::size_t invertBytes = std::size_t(kInvertWidth) * kInvertHeight * sizeof(std::uint32_t);
    std::vector<char> source(invertBytes, 1), target(invertBytes, 2);

    for (const Primitive& primitive : kPrimitives) {
        for (const auto& [size, surface] : {std::pair{"small", &small}, std::pair{"huge", &huge}}) {
            benchmark::RegisterBenchmark((primitive.name + "/" + size).c_str(),
                                         [&primitive, surface = surface](benchmark::State& state) {
                                             for (auto _ : state)
                                                 benchmark::DoNotOptimize(primitive.draw(*surface));
                                         })
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(kSecondsPerRepetition)
                ->Repetitions(kRepetitions)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::RegisterBenchmark(
        "memcpy of the inverted box's bytes",
        [&](benchmark::State& state) {
            for (auto _ : state) {
                std::memcpy(target.data(), source.data(), invertBytes);
                benchmark::DoNotOptimize(target.data());
                benchmark::ClobberMemory();
            }
            state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(invertBytes));
        })
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(kSecondsPerRepetition)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);

    // Interleaving is on unless the command line says otherwise.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Primitive& primitive : kPrimitives)
        if (primitive.name.rfind("invert", 0) != 0)
            reporter.printRatio("huge/small " + primitive.name, primitive.name + "/huge",
                                primitive.name + "/small");
    reporter.printRatio("invert/memcpy", "invert box 5415x5535/huge", "memcpy of the inverted box's bytes");
    benchmark::Shutdown();
    return 0;
}
