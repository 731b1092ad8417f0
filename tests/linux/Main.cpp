#include <gtest/gtest.h>

#include <QCoreApplication>

// The local socket's answers come through Qt's event loop.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
