// Saves a patterned canvas as the program's Save as does:
//
//   save_canvas FILE WIDTH HEIGHT
//
// says "saving" on standard output just before the save starts and "saved" once it has ended, so that a
// test can kill it at a moment of its choosing while it saves.

#include <cstdio>
#include <string>

#include "SavePattern.h"
#include "pictures/PictureSaver.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: save_canvas FILE WIDTH HEIGHT\n");
        return 2;
    }
    const lumbra::Surface canvas = lumbra::savePattern(std::stoi(argv[2]), std::stoi(argv[3]));
    std::printf("saving\n");
    std::fflush(stdout);
    lumbra::saveSurface(QString::fromLocal8Bit(argv[1]), canvas);
    std::printf("saved\n");
    return 0;
}
