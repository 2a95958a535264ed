// Screenshots: an RGB PNG of the picture under the first free name, never
// over a file that is there.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shared/png_writer.h"
#include "platform/shared/screenshot_file.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using platform::save_numbered_png;
using platform::write_rgb_png;

namespace {

// Members are initialised in the order they are declared, so folder has to stay above path, whose
// initialiser calls it.
struct TempDir {
    vorky_test::TempFolder folder{"vorky-shot", vorky_test::TempFolder::Enter::No};
    const fs::path& path = folder.path();
};

// Reads a PNG back as 0xFFRRGGBB pixels.
std::vector<std::uint32_t> read_png(const fs::path& path, int& w, int& h) {
    png_image image{};
    // libpng's simplified reader wants the struct zeroed and its version set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    // A failed read gives an empty vector, which differs from the expected picture, so the
    // caller's comparison fails without a separate check.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Has to be set between the two read calls: PNG_IMAGE_SIZE below depends on it, and it makes
    // libpng deliver three bytes a pixel whatever the file holds.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which the indexing by i * 3 below
    // relies on.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // RGB carries no alpha, so it is put back as 0xFF to match test_picture; pixel 1 takes
        // bytes 3, 4 and 5.
        out[i] = 0xFF000000u | static_cast<std::uint32_t>(rgb[i * 3]) << 16 |
                 static_cast<std::uint32_t>(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    }
    return out;
}

// Each channel follows a different rule, so swapped channels or axes show up as a mismatch: at x =
// 2, y = 3 the pixel is 0xFF0E0F05, from 14, 15 and 5.
std::vector<std::uint32_t> test_picture(int w, int h) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p[static_cast<std::size_t>(y * w + x)] = 0xFF000000u | static_cast<std::uint32_t>(x * 7 & 255) << 16 |
                                                     static_cast<std::uint32_t>(y * 5 & 255) << 8 |
                                                     static_cast<std::uint32_t>((x + y) & 255);
        }
    }
    return p;
}

TEST(Screenshot, WritesThePixelsAsTheyAre) {
    TempDir dir;
    auto picture = test_picture(640, 480);
    fs::path file = dir.path / "shot.png";
    ASSERT_TRUE(write_rgb_png(file, 640, 480, picture));
    int w = 0, h = 0;
    EXPECT_EQ(read_png(file, w, h), picture);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(Screenshot, NeverReplacesAFile) {
    TempDir dir;
    fs::path file = dir.path / "shot.png";
    std::ofstream(file) << "mine";
    // The picture has the right size for 4 by 4, so the file already there is the reason for the
    // refusal.
    EXPECT_FALSE(write_rgb_png(file, 4, 4, test_picture(4, 4)));
    std::ifstream in(file);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(Screenshot, TakesTheNextFreeNumberAndSkipsTakenOnes) {
    TempDir dir;
    auto picture = test_picture(8, 6);
    std::ofstream(dir.path / "vorky-0002.png") << "taken";
    // Passed by reference and moved on by each save: 1 is used, 2 is taken, so 3 and 4 follow and
    // 5 is left for the next call.
    int next = 1;
    auto first = save_numbered_png(dir.path, "vorky", next, 8, 6, picture);
    auto second = save_numbered_png(dir.path, "vorky", next, 8, 6, picture);
    auto third = save_numbered_png(dir.path, "vorky", next, 8, 6, picture);
    // Stops the test here if a save failed, since the lines below dereference all three results.
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->filename(), "vorky-0001.png");
    EXPECT_EQ(second->filename(), "vorky-0003.png");
    EXPECT_EQ(third->filename(), "vorky-0004.png");
    EXPECT_EQ(next, 5);
    // Five bytes is the length of "taken", so the file in the way was left as it was.
    EXPECT_EQ(fs::file_size(dir.path / "vorky-0002.png"), 5u);
    // A new run starts counting at 1 again and still finds the first gap.
    int fresh = 1;
    // Starting from 1, the search steps over 1 to 4, which now all exist.
    auto fifth = save_numbered_png(dir.path, "vorky", fresh, 8, 6, picture);
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->filename(), "vorky-0005.png");
    int w = 0, h = 0;
    EXPECT_EQ(read_png(*fifth, w, h), picture);
}

TEST(Screenshot, FailsQuietlyWhereItCannotWriteAndSaysWhy) {
    int next = 1;
    std::error_code why;
    auto none = save_numbered_png("/nonexistent/folder", "vorky", next, 4, 4, test_picture(4, 4), &why);
    EXPECT_FALSE(none);
    EXPECT_EQ(why, std::errc::no_such_file_or_directory) << why.message();
    // A folder with a file in its place.
    TempDir dir;
    std::ofstream(dir.path / "file") << "x";
    // The same variable still holds the first error, so the check after this also proves that a
    // later failure overwrites it.
    EXPECT_FALSE(save_numbered_png(dir.path / "file", "vorky", next, 4, 4, test_picture(4, 4), &why));
    EXPECT_EQ(why, std::errc::not_a_directory) << why.message();
    EXPECT_FALSE(write_rgb_png("/nonexistent/folder/x.png", 4, 4, test_picture(4, 4)));
    // Four pixels are given where 16 are needed.
    EXPECT_FALSE(write_rgb_png("/tmp/never.png", 4, 4, test_picture(2, 2)));  // wrong size
}

}  // namespace
