/*
 * Checks that a sheet's frames end up in one PNG, each in its grid cell with its alpha kept, and
 * that a failed write throws an error naming the path. Images are written to a temporary folder,
 * read back through SDL_image and compared pixel by pixel.
 */
#include "PngWriter.h"
#include "ArtError.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace hex::art {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

class PngWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the running test, so the tests of this fixture do not share
        // files.
        dir = std::filesystem::temp_directory_path() / (std::string("hex_png_") + info->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Reads a PNG back in a known byte order, whatever format SDL_image chose to load it in.
    static SurfacePtr load(const std::filesystem::path& path) {
        // The result is null if loading or converting fails, which the caller has to check before
        // use. The loaded surface is freed once converted.
        SurfacePtr loaded(IMG_Load(path.string().c_str()), &SDL_FreeSurface);
        if (!loaded) return {nullptr, &SDL_FreeSurface};
        return {SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface};
    }

    static Rgba pixelAt(const SDL_Surface& surface, int x, int y) {
        // Rows are pitch bytes apart, which can be more than width * 4. RGBA32 puts the bytes in
        // the order r, g, b, a on any machine.
        const auto* p = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::filesystem::path dir;
};

// Three 2x1 frames in rows of two, each a different colour with a translucent second pixel; the
// fourth grid cell has no frame.
TEST_F(PngWriterTest, WritesFramesInTheirGridCellsWithAlpha) {
    const Rgba red{200, 10, 20, 255}, green{10, 200, 20, 128}, blue{10, 20, 200, 255};
    Sheet sheet;
    sheet.name = "dots";
    sheet.frameWidth = 2;
    sheet.frameHeight = 1;
    sheet.columns = 2;
    sheet.frames = {{"r", {red, green}}, {"g", {green, red}}, {"b", {blue, green}}};
    const auto path = dir / "dots.png";
    writeSheetPng(sheet, path.string());

    const SurfacePtr image = load(path);
    ASSERT_TRUE(image) << SDL_GetError();
    // Two columns of 2 pixels make a width of 4, and three frames in two columns need 2 rows.
    ASSERT_EQ(image->w, 4);
    ASSERT_EQ(image->h, 2);
    EXPECT_EQ(pixelAt(*image, 0, 0), red);
    EXPECT_EQ(pixelAt(*image, 1, 0), green);
    EXPECT_EQ(pixelAt(*image, 2, 0), green);
    EXPECT_EQ(pixelAt(*image, 3, 0), red);
    EXPECT_EQ(pixelAt(*image, 0, 1), blue);
    EXPECT_EQ(pixelAt(*image, 1, 1), green);
    EXPECT_EQ(pixelAt(*image, 2, 1).a, 0);
    EXPECT_EQ(pixelAt(*image, 3, 1).a, 0);
}

TEST_F(PngWriterTest, UnwritablePathIsAnErrorNamingIt) {
    Sheet sheet;
    sheet.name = "one";
    sheet.frameWidth = 1;
    sheet.frameHeight = 1;
    sheet.columns = 1;
    sheet.frames = {{"a", {Rgba{1, 2, 3, 255}}}};
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const auto path = (dir / "missing" / "one.png").string();
    try {
        writeSheetPng(sheet, path);
        FAIL() << "no error";
    } catch (const ArtError& error) {
        // Calling rfind from position 0 matches only at the start, so the message must begin with
        // the path.
        EXPECT_EQ(std::string(error.what()).rfind(path + ": cannot write the PNG", 0), 0u) << error.what();
    }
}

} // namespace
} // namespace hex::art
