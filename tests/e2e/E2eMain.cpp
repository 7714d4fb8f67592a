#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // QProcess wants an application object; the tests themselves open no window of their own.
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
