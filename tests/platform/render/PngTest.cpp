// Screenshots: the PNG round trip, row order, and what counts as blank.
#if DOG_HAS_RENDER
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/render/Png.h"

namespace dog {
namespace {

// Checks PNG writing and reading on real files, and row flipping and the blank test on images held
// in memory. Flat makes one-colour images and Paint recolours a run of their pixels; both rely on
// pixels being packed RGBA, four bytes each, row after row. The PngTest cases each work in a
// scratch directory made before and removed after the test, while the Png cases touch no disk.
RgbaImage Flat(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    RgbaImage im{w, h, {}};
    for (int i = 0; i < w * h; ++i) im.pixels.insert(im.pixels.end(), {r, g, b, 255});
    return im;
}

// Only the red byte at i * 4 changes, so black pixels turn red. Nothing bounds count: it must not
// exceed width * height.
void Paint(RgbaImage& im, int count, std::uint8_t r) {  // the first `count` pixels
    for (int i = 0; i < count; ++i) im.pixels[static_cast<std::size_t>(i) * 4] = r;
}

class PngTest : public ::testing::Test {
  protected:
    // The process id and test name keep tests that run at the same time from deleting each other's
    // files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("dogsim-png-" + std::to_string(getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PngTest, RoundTripKeepsEveryPixel) {
    RgbaImage im{3, 2, {}};
    // The four channels differ within each pixel, alpha included (pixel 5 is 200, 105, 5, 205), so
    // swapped channels or a dropped alpha would show.
    for (int i = 0; i < 6; ++i)
        im.pixels.insert(im.pixels.end(), {std::uint8_t(i * 40), std::uint8_t(255 - i * 30),
                                           std::uint8_t(i), std::uint8_t(200 + i)});
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(WritePng(path, im));
    RgbaImage back;
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, im.pixels);
}

TEST_F(PngTest, BadWritesAndReadsFail) {
    EXPECT_FALSE(WritePng((dir / "no-such-dir" / "x.png").string(), Flat(2, 2, 1, 2, 3)));
    RgbaImage wrongSize = Flat(2, 2, 1, 2, 3);
    // Leaves 15 bytes where 2 x 2 pixels need 16.
    wrongSize.pixels.pop_back();
    EXPECT_FALSE(WritePng((dir / "x.png").string(), wrongSize));
    EXPECT_FALSE(WritePng((dir / "y.png").string(), RgbaImage{}));

    // Starts out filled, so the checks below prove that a failed read empties the image.
    RgbaImage back{5, 5, {1, 2, 3}};
    EXPECT_FALSE(ReadPng((dir / "missing.png").string(), back));
    EXPECT_EQ(back.width, 0);
    EXPECT_TRUE(back.pixels.empty());
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ReadPng opens it.
    std::ofstream((dir / "text.png").string()) << "not an image";
    EXPECT_FALSE(ReadPng((dir / "text.png").string(), back));
}

TEST(Png, FlipRowsReversesRowOrder) {
    // One row must stay put, two swap, and with three the middle one keeps its place.
    for (int h : {1, 2, 3}) {
        RgbaImage im{2, h, {}};
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < 2; ++x)
                im.pixels.insert(im.pixels.end(), {std::uint8_t(row), std::uint8_t(x), 0, 255});
        FlipRows(im);
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < 2; ++x) {
                std::size_t at = (static_cast<std::size_t>(row) * 2 + x) * 4;
                EXPECT_EQ(im.pixels[at], h - 1 - row) << "height " << h;
                EXPECT_EQ(im.pixels[at + 1], x);
            }
    }
}

TEST(Png, BlankMeansOneColourNearlyEverywhere) {
    EXPECT_TRUE(LooksBlank(RgbaImage{}));
    EXPECT_TRUE(LooksBlank(Flat(100, 100, 0, 0, 0)));
    EXPECT_TRUE(LooksBlank(Flat(100, 100, 51, 77, 120)));

    RgbaImage noisy = Flat(100, 100, 64, 64, 64);  // within one 4-bit step: still one colour
    // Every second pixel gets red 66; 64 and 66 both give 4 when divided by 16.
    for (std::size_t i = 0; i < noisy.pixels.size(); i += 8) noisy.pixels[i] = 66;
    EXPECT_TRUE(LooksBlank(noisy));

    RgbaImage speck = Flat(100, 100, 0, 0, 0);  // 0.5% drawn: still a cleared window
    Paint(speck, 50, 255);
    EXPECT_TRUE(LooksBlank(speck));

    RgbaImage menu = Flat(100, 100, 0, 0, 0);  // 2% drawn: a picture
    Paint(menu, 200, 255);
    EXPECT_FALSE(LooksBlank(menu));
    // The main colour covers 9800 of 10000 pixels, 0.98, which is enough for 0.97 but not for the
    // default.
    EXPECT_TRUE(LooksBlank(menu, 0.97));  // a stricter caller
}

}  // namespace
}  // namespace dog
#endif
