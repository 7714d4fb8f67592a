// Loads one picture file as the program's commands do, in a process whose address space is limited:
//
//   load_under_limit BYTES FILE
//
// prints "loaded WIDTH x HEIGHT" or "error NUMBER" (out of memory included, as the handlers see it) and
// exits with 0. Anything else, a crash above all, is what the tests that run it look for.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <string>

#include "pictures/PictureLoader.h"
#include "runtime/ErrorModes.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: load_under_limit BYTES FILE\n");
        return 2;
    }
    const rlim_t bytes = std::stoull(argv[1]);
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::perror("setrlimit");
        return 2;
    }
    // Qt's image plugins are found through the application object.
    QCoreApplication application(argc, argv);
    lumbra::Picture picture;
    lumbra::RuntimeError failure{0};
    if (lumbra::runCatching([&] { picture = lumbra::loadPicture(QString::fromLocal8Bit(argv[2])); }, failure))
        std::printf("loaded %d x %d\n", picture.width(), picture.height());
    else
        std::printf("error %d\n", failure.number);
    return 0;
}
