/*
 * Writes pictures with write_indexed_png and decodes them again with libpng, so size, colour type,
 * palette and pixels are compared as a PNG reader sees them. pattern() makes the pixels,
 * read_png() turns the file into a Picture, and the fixture gives the running test a folder of its
 * own. Listing that folder with files() shows whether a write, successful or refused, left
 * anything besides the expected names.
 */
#include "platform/shared/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Colours are packed as 0xRRGGBB, the form read_png() rebuilds. With 16 entries the highest valid
// index is 15.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A failed read leaves ok false and the vectors empty, so comparing the indices with real pixels
// fails even where ok is not checked.
struct Picture {
    bool ok = false;
    int width = 0;
    int height = 0;
    int colour_type = -1;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
};

// Reads an indexed PNG back with libpng, the pixels unpacked to one byte each.
Picture read_png(const fs::path& path) {
    Picture picture;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return picture;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, which makes setjmp return nonzero. A fresh
    // Picture is returned because locals changed since the setjmp can't be relied on after the
    // jump.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return Picture{};
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    picture.colour_type = png_get_color_type(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            picture.palette.push_back(static_cast<std::uint32_t>(colours[i].red) << 16 |
                                      static_cast<std::uint32_t>(colours[i].green) << 8 | colours[i].blue);
        }
    }
    // The rows belong to png, so they are copied before it is destroyed. Copying width bytes a row
    // is right only because PNG_TRANSFORM_PACKING gives each pixel its own byte.
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < picture.height; ++y) {
        picture.indices.insert(picture.indices.end(), rows[y], rows[y] + picture.width);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    picture.ok = true;
    return picture;
}

std::vector<std::uint8_t> pattern(int width, int height) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y) {
        // Stepping by 3 modulo 16 goes through all 16 indices in 16 pixels, and each row starts 5
        // further on. Row 0 begins 0, 3, 6, 9 and row 1 begins 5, 8, 11, 14, so swapped pixels or
        // shifted rows show up.
        for (int x = 0; x < width; ++x) indices.push_back(static_cast<std::uint8_t>((x * 3 + y * 5) % 16));
    }
    return indices;
}

class PngWriter : public testing::Test {
protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        folder_.emplace(std::string("vorky_png_") + test->name(), vorky_test::TempFolder::Enter::No);
        dir_ = folder_->path();
    }
    void TearDown() override { folder_.reset(); }

    std::optional<vorky_test::TempFolder> folder_;

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
        // Directory iteration has no fixed order; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(PngWriter, IndicesAndPaletteReadBack) {
    // Odd widths end a row in half a byte at four bits a pixel.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1, 1}, {7, 3}, {16, 2}, {640, 480}}) {
        // The name stays the same for each size, so from the second size on the write replaces an
        // earlier picture.
        const fs::path path = dir_ / "shot.png";
        const auto indices = pattern(width, height);
        ASSERT_TRUE(platform::write_indexed_png(path, width, height, indices, kPalette)) << width;
        const Picture picture = read_png(path);
        ASSERT_TRUE(picture.ok) << width;
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
        EXPECT_EQ(picture.colour_type, PNG_COLOR_TYPE_PALETTE);
        // All 16 colours are expected even from the 1x1 picture, which uses index 0 alone.
        EXPECT_EQ(picture.palette, std::vector<std::uint32_t>(kPalette.begin(), kPalette.end()));
        EXPECT_EQ(picture.indices, indices) << width << "x" << height;
    }
    EXPECT_EQ(files(), std::vector<std::string>{"shot.png"});
}

TEST_F(PngWriter, ReplacesAnOlderFile) {
    const fs::path path = dir_ / "shot.png";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the picture is written.
    std::ofstream(path) << "not a picture";
    const std::vector<std::uint8_t> indices(4 * 4, 15);
    ASSERT_TRUE(platform::write_indexed_png(path, 4, 4, indices, kPalette));
    EXPECT_EQ(read_png(path).indices, indices);
    EXPECT_EQ(files(), std::vector<std::string>{"shot.png"});
}

TEST_F(PngWriter, FailureLeavesNothingBehind) {
    const auto indices = pattern(8, 8);
    // A folder that is not there.
    EXPECT_FALSE(platform::write_indexed_png(dir_ / "missing" / "shot.png", 8, 8, indices, kPalette));
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    // A name that is a folder: the picture is written but cannot take its name.
    fs::create_directory(dir_ / "taken.png");
    EXPECT_FALSE(platform::write_indexed_png(dir_ / "taken.png", 8, 8, indices, kPalette));
    EXPECT_TRUE(fs::is_directory(dir_ / "taken.png"));
    // A partly written file left under another name would appear in this list.
    EXPECT_EQ(files(), std::vector<std::string>{"taken.png"});
}

TEST_F(PngWriter, RejectsPixelsThatDoNotFit) {
    const fs::path path = dir_ / "shot.png";
    auto indices = pattern(4, 4);
    EXPECT_FALSE(platform::write_indexed_png(path, 4, 5, indices, kPalette));  // too few
    // Zero pixels do match a size of 0x0, so here the size itself is what gets refused.
    EXPECT_FALSE(platform::write_indexed_png(path, 0, 0, {}, kPalette));
    indices[5] = 16;  // past the palette
    EXPECT_FALSE(platform::write_indexed_png(path, 4, 4, indices, kPalette));
    EXPECT_TRUE(files().empty());
}

}  // namespace
