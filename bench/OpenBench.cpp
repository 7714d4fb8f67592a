// Opening and saving a 40-megapixel picture (8000 x 5000, made here): a JPEG into the canvas (decoded in
// stripes) against a plain decode by Qt's reader into an image allocated once and against our decoder in
// one stripe, the same JPEG turned a quarter by its EXIF orientation against Qt's own
// decode and turn, a 24-bit BMP into the canvas against reading its bytes, and saving the canvas as BMP
// against writing and syncing as many bytes; a 16-bit PNG of 6000 x 4000 against an 8-bit PNG of the same
// picture. Then the memory that opening the JPEG, the BMP and the 16-bit PNG holds at its peak, above what
// the process held before, against the picture's 32-bit pixels.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "Photo.h"
#include "ProcessMemory.h"
#include "RatioReporter.h"
#include "canvas/PictureBox.h"
#include "formats/BmpWriter.h"
#include "pictures/JpegInStripes.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureLoader.h"
#include "pictures/PictureSaver.h"

namespace lumbra {
namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 5000;

constexpr int kPngWidth = 6000;
constexpr int kPngHeight = 4000;

// The same smooth picture at 16 bits a channel and at 8: the 16-bit one carries the detail 8 bits lose.
QImage deepPhoto() {
    QImage image(kPngWidth, kPngHeight, QImage::Format_RGBX64);
    for (int y = 0; y < kPngHeight; ++y) {
        auto* row = reinterpret_cast<QRgba64*>(image.scanLine(y));
        for (int x = 0; x < kPngWidth; ++x)
            row[x] = qRgba64(quint16(x * 65535 / kPngWidth), quint16(y * 65535 / kPngHeight),
                             quint16((x ^ y) * 257), 65535);
    }
    return image;
}

// The peak memory of opening the file once, above what the process held before.
void printOpeningPeak(const char* name, const QString& path, int width, int height) {
    PictureBox canvas;
    const long before = statusKilobytes("VmRSS:");
    resetPeakMemory();
    canvas.setPicture(loadPicture(path));
    const long peak = statusKilobytes("VmHWM:");
    const double pixels = double(width) * height * 4 / 1024;
    std::printf("peak memory opening the %s, above the process before: %.0f MB, %.2f x its pixels\n", name,
                double(peak - before) / 1024, double(peak - before) / pixels);
}

void writeAndSync(const std::string& path, const std::vector<char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) break;
        done += std::size_t(wrote);
    }
    ::fsync(fd);
    ::close(fd);
}

// The JPEG with an EXIF block put after its start, whose orientation (a SHORT, which Qt reads too) is 6: a
// quarter turn clockwise.
QByteArray turnedAQuarter(QByteArray jpeg) {
    const QByteArray exif(
        "\xFF\xE1\x00\x22"
        "Exif\0\0II\x2A\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0",
        36);
    jpeg.insert(2, exif);
    return jpeg;
}

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Qt's reader, for the baselines, may hold pictures of every size that Lumbra opens.
    QImageReader::setAllocationLimit(0);
    using namespace lumbra;
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    const QString jpeg = folder.filePath("foto.jpg"), bmp = folder.filePath("foto.bmp");
    const QString saved = folder.filePath("guardado.bmp"), raw = folder.filePath("bytes.bin");
    const QString deepPng = folder.filePath("foto16.png"), png = folder.filePath("foto8.png");
    const QString turned = folder.filePath("girada.jpg");
    {
        const QImage picture = photo(kWidth, kHeight);
        if (!picture.save(jpeg, "JPEG", 90)) return 1;
        if (!picture.save(bmp, "BMP")) return 1;
        QFile plain(jpeg), quarter(turned);
        if (!plain.open(QIODevice::ReadOnly) || !quarter.open(QIODevice::WriteOnly)) return 1;
        quarter.write(turnedAQuarter(plain.readAll()));
    }
    {
        const QImage deep = deepPhoto();
        if (!deep.save(deepPng, "PNG")) return 1;
        if (!deep.convertToFormat(QImage::Format_RGB32).save(png, "PNG")) return 1;
    }

    // Opening each once, with the peak measured around it.
    printOpeningPeak("JPEG", jpeg, kWidth, kHeight);
    printOpeningPeak("BMP", bmp, kWidth, kHeight);
    printOpeningPeak("16-bit PNG", deepPng, kPngWidth, kPngHeight);

    PictureBox canvas;
    registerRepeated(
        "open jpeg into the canvas", [&] { canvas.setPicture(loadPicture(jpeg)); }, benchmark::kMillisecond);
    // The same work as opening, memory aside: the image is allocated once, and the reader decodes into it.
    QImage decoded(kWidth, kHeight, QImage::Format_RGB32);
    registerRepeated(
        "qt decode of the jpeg",
        [&] {
            QImageReader reader(jpeg);
            reader.read(&decoded);
            benchmark::DoNotOptimize(decoded.constBits());
        },
        benchmark::kMillisecond);
    registerRepeated(
        "our decode of the jpeg in one stripe",
        [&] { benchmark::DoNotOptimize(decodeJpegInStripes(PictureFile(jpeg), 1)); },
        benchmark::kMillisecond);
    registerRepeated(
        "open a turned jpeg into the canvas", [&] { canvas.setPicture(loadPicture(turned)); },
        benchmark::kMillisecond);
    registerRepeated(
        "qt decode and turn of the jpeg",
        [&] {
            QImageReader reader(turned);
            reader.setAutoTransform(true);
            benchmark::DoNotOptimize(reader.read().constBits());
        },
        benchmark::kMillisecond);
    registerRepeated(
        "open bmp into the canvas", [&] { canvas.setPicture(loadPicture(bmp)); }, benchmark::kMillisecond);
    registerRepeated(
        "read the bmp's bytes",
        [&] {
            QFile file(bmp);
            if (file.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(file.readAll().constData());
        },
        benchmark::kMillisecond);
    registerRepeated(
        "open 16-bit png into the canvas", [&] { canvas.setPicture(loadPicture(deepPng)); },
        benchmark::kMillisecond);
    registerRepeated(
        "open 8-bit png into the canvas", [&] { canvas.setPicture(loadPicture(png)); },
        benchmark::kMillisecond);
    PictureBox drawn;
    drawn.setPicture(loadPicture(jpeg));
    drawn.line(10, 10, 7000, 4000);
    registerRepeated(
        "save the canvas as bmp", [&] { saveSurface(saved, drawn.surface()); }, benchmark::kMillisecond);
    const std::vector<char> bytes(std::size_t(bmpFileSize(kWidth, kHeight)), 7);
    const std::string rawPath = raw.toStdString();
    registerRepeated(
        "write and sync as many bytes", [&] { writeAndSync(rawPath, bytes); }, benchmark::kMillisecond);

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    reporter.printRatio("open jpeg / qt decode", "open jpeg into the canvas", "qt decode of the jpeg");
    reporter.printRatio("open jpeg / one stripe", "open jpeg into the canvas",
                        "our decode of the jpeg in one stripe");
    reporter.printRatio("open turned jpeg / qt decode and turn", "open a turned jpeg into the canvas",
                        "qt decode and turn of the jpeg");
    reporter.printRatio("open bmp / read its bytes", "open bmp into the canvas", "read the bmp's bytes");
    reporter.printRatio("save / write and sync", "save the canvas as bmp", "write and sync as many bytes");
    reporter.printRatio("16-bit png / 8-bit png (goal <= 1.2)", "open 16-bit png into the canvas",
                        "open 8-bit png into the canvas");
    benchmark::Shutdown();
    return 0;
}
