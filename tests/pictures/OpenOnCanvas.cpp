// Opens one picture file on a canvas as the window does, in a process of its own, so that a test can
// read what the opening cost:
//
//   open_on_canvas FILE
//
// prints "opened WIDTH x HEIGHT corner RRGGBB peak KILOBYTES" (the top left pixel of the image, and the
// process's peak memory) or "error NUMBER", and exits with 0.

#include <QApplication>
#include <QString>
#include <cstdio>
#include <fstream>
#include <string>

#include "canvas/PictureBox.h"
#include "pictures/PictureLoader.h"
#include "runtime/ErrorModes.h"

namespace {

long peakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: open_on_canvas FILE\n");
        return 2;
    }
    QApplication application(argc, argv);
    lumbra::PictureBox canvas;
    lumbra::RuntimeError failure{0};
    if (!lumbra::runCatching([&] { canvas.setPicture(lumbra::loadPicture(QString::fromLocal8Bit(argv[1]))); },
                             failure)) {
        std::printf("error %d\n", failure.number);
        return 0;
    }
    const lumbra::Surface& image = canvas.surface();
    std::printf("opened %d x %d corner %06X peak %ld\n", image.width(), image.height(),
                image.isEmpty() ? 0u : image.pixel(0, 0) & 0xFFFFFFu, peakKilobytes());
    return 0;
}
