#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "window/Divo.h"

namespace {

// On Windows the program names its files as it always has.
TEST(JoinPath, FacePicturesAreWhereWindowsLooks) {
    EXPECT_EQ(JoinPath("C:\\Divo", "glimsy.ini"), "C:\\Divo\\glimsy.ini");
    EXPECT_EQ(FacePicturePath(0), ".\\faces\\0.bmp");
    EXPECT_EQ(FacePicturePath(12), ".\\faces\\12.bmp");
}

}  // namespace
