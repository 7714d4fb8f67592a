#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <cstring>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Set here rather than as ctest's environment, which gtest_discover_tests cuts to one variable: the
    // locale the tools are read in, and --scale=N for a desktop scaled by N (X11Session reads it).
    qputenv("LC_ALL", "C.UTF-8");
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--scale=", 8) == 0) qputenv("LUMBRA_E2E_SCALE", QByteArray(argv[i] + 8));
    // QProcess wants an application object; the tests themselves open no window of their own.
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
