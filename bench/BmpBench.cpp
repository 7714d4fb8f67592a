// What saving a large canvas costs: encoding it as a BMP file, into new memory and into a buffer that is
// already there, and saving it through the real file system, each against a memory copy of the same
// number of bytes. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "formats/BmpWriter.h"
#include "pictures/PictureSaver.h"
#include "raster/Surface.h"

namespace lumbra {
namespace {

constexpr int kSide = 5000;

// A canvas with something on it, so that no pixel is like its neighbour's row.
Surface drawnCanvas() {
    Surface canvas(kSide, kSide, 0xFF336699u);
    for (int i = 0; i < 50; ++i)
        canvas.line(float(i * 97 % kSide), 0, float(kSide - 1 - i * 53 % kSide), float(kSide - 1),
                    ShapeStyle::solidPen(std::uint32_t(i) * 0x050A0F, 7, 13));
    return canvas;
}

void registerCase(const char* name, std::int64_t bytes, std::function<void()> work) {
    benchmark::RegisterBenchmark(name,
                                 [bytes, work](benchmark::State& state) {
                                     for (auto _ : state) work();
                                     state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(kSecondsPerRepetition)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    using namespace lumbra;
    const Surface canvas = drawnCanvas();
    const std::size_t fileBytes = std::size_t(bmpFileSize(kSide, kSide));
    std::vector<std::uint8_t> buffer(fileBytes, 1), source(fileBytes, 2);
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    const QString path = folder.filePath("lienzo.bmp");

    registerCase("encode into new memory", std::int64_t(fileBytes),
                 [&] { benchmark::DoNotOptimize(encodeBmp(canvas).data()); });
    registerCase("encode into a buffer", std::int64_t(fileBytes), [&] {
        encodeBmpInto(canvas, buffer);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    });
    registerCase("save to a file", std::int64_t(fileBytes), [&] { saveSurface(path, canvas); });
    registerCase("memcpy of the file's bytes", std::int64_t(fileBytes), [&] {
        std::memcpy(buffer.data(), source.data(), fileBytes);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    });

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    for (const char* name : {"encode into new memory", "encode into a buffer", "save to a file"})
        reporter.printRatio(std::string(name) + "/memcpy", name, "memcpy of the file's bytes");
    benchmark::Shutdown();
    return 0;
}
