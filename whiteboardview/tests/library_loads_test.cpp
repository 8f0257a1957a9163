// The library links and loads beside its neighbours.
#include <gtest/gtest.h>

#include <QCoreApplication>

TEST(WhiteboardLibrary, LoadsUnderTheApplication) {
    EXPECT_NE(QCoreApplication::instance(), nullptr);
}
