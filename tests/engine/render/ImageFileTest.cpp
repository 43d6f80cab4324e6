/*
 * Writes small images to the temporary directory and reads them back, then feeds the reader and
 * writer input they must refuse. Failures come back as an empty or false result with the reason in
 * the error string, so each check can print it.
 */
#include "engine/render/ImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace engine::render;

// The running test's name is part of the file name, which keeps tests from sharing a file. Call it
// only from within a test: current_test_info() is null elsewhere.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("dorvane-render-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name);
}

TEST(ImageFile, PngRoundTripKeepsEveryPixel) {
    ImageData image;
    image.width = 3;
    image.height = 2;
    image.channels = 3;
    // Six pixels of three bytes, each different, so a swapped row, column or channel shows.
    image.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    const auto path = TempFile("rgb.png");
    std::string error;
    ASSERT_TRUE(WritePngFile(path, image, error)) << error;
    auto read = ReadImageFile(path, error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->width, 3);
    ASSERT_EQ(read->height, 2);
    // Three channels are written but the reader gives four, hence the steps of 3 and 4 bytes:
    // pixel 2's red is at 6 in the source and at 8 in the result.
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(read->pixels[static_cast<std::size_t>(i * 4 + c)], image.pixels[static_cast<std::size_t>(i * 3 + c)]);
    EXPECT_EQ(read->pixels[3], 255);  // opaque
    std::filesystem::remove(path);
}

TEST(ImageFile, BadFilesNameTheFileAndDoNotCrash) {
    std::string error;
    EXPECT_FALSE(ReadImageFile(TempFile("missing.png"), error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    const auto corrupt = TempFile("corrupt.png");
    // It begins like a PNG and then breaks off, so the decoder has to reject the contents. The
    // temporary stream closes at the end of the statement, before the file is read.
    std::ofstream(corrupt) << "\x89PNG not really";
    error.clear();
    EXPECT_FALSE(ReadImageFile(corrupt, error));
    EXPECT_NE(error.find("corrupt.png"), std::string::npos) << error;
    std::filesystem::remove(corrupt);
    // An image without size or pixels is refused.
    ImageData empty;
    EXPECT_FALSE(WritePngFile(TempFile("empty.png"), empty, error));
}

}  // namespace
