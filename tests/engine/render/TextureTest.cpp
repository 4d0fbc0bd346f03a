/*
 * Checks texture sampling, pixel writes and PNG loading and saving. The sampling tests share one 2
 * by 2 texture whose four red values differ, so a blend shows which texels went into it and with
 * what weight. The PNG tests read files from the suite's data folder or write one to the temporary
 * folder, and compare texels with row 0 at the bottom.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestScene.h"

namespace ballpoint {
namespace {

// Red channel: bottom row 0 and 1, top row 0.4 and 0.2 (bytes 0, 255, 102, 51).
Texture SamplingTexture(TextureWrap wrap) {
    Texture texture(2, 2, Color::Black());
    texture.SetPixel(0, 0, {0.0f, 0, 0, 1});
    texture.SetPixel(1, 0, {1.0f, 0, 0, 1});
    texture.SetPixel(0, 1, {0.4f, 0, 0, 1});
    texture.SetPixel(1, 1, {0.2f, 0, 0, 1});
    texture.SetWrap(wrap);
    return texture;
}

// One sample point and the red value expected there; the name becomes the test's name.
struct SampleRow {
    const char* name;
    TextureWrap wrap;
    float u, v;
    float red;
};

class BilinearTest : public ::testing::TestWithParam<SampleRow> {};

TEST_P(BilinearTest, MatchesTheHandComputedBlend) {
    const SampleRow& row = GetParam();
    const Texture texture = SamplingTexture(row.wrap);
    EXPECT_NEAR(texture.GetPixelBilinear(row.u, row.v).r, row.red, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, BilinearTest,
    ::testing::Values(SampleRow{"TexelCentreBottomLeft", TextureWrap::Clamp, 0.25f, 0.25f, 0.0f},
                      SampleRow{"TexelCentreBottomRight", TextureWrap::Clamp, 0.75f, 0.25f, 1.0f},
                      SampleRow{"HalfwayAlongTheBottom", TextureWrap::Clamp, 0.5f, 0.25f, 0.5f},
                      SampleRow{"QuarterAlongTheBottom", TextureWrap::Clamp, 0.375f, 0.25f, 0.25f},
                      SampleRow{"ThreeQuartersUpTheLeft", TextureWrap::Clamp, 0.25f, 0.625f, 0.3f},
                      SampleRow{"CentreAveragesAllFour", TextureWrap::Clamp, 0.5f, 0.5f, 0.4f},
                      SampleRow{"ClampedCornerLow", TextureWrap::Clamp, 0.0f, 0.0f, 0.0f},
                      SampleRow{"ClampedCornerHigh", TextureWrap::Clamp, 1.0f, 1.0f, 0.2f},
                      SampleRow{"RepeatBlendsAcrossTheEdge", TextureWrap::Repeat, 0.0f, 0.25f, 0.5f},
                      SampleRow{"RepeatWrapsWholeTiles", TextureWrap::Repeat, 1.25f, 0.25f, 0.0f},
                      SampleRow{"RepeatNegative", TextureWrap::Repeat, -0.25f, 0.25f, 1.0f}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(TextureTest, BilinearOfNonFiniteCoordinatesIsBlack) {
    const Texture texture = SamplingTexture(TextureWrap::Clamp);
    // A NaN cannot be turned into a texel index, so a fixed colour has to come back instead.
    EXPECT_EQ(texture.GetPixelBilinear(std::nanf(""), 0.5f), Color::Black());
}

TEST(TextureTest, SetPixelOutsideIsIgnoredAndMovesNothing) {
    Texture texture(2, 2, Color::White());
    const auto version = texture.Version();
    // Column 5 is outside the width of 2. The version must stay as it was, since it tells of
    // changed texels and nothing changed.
    texture.SetPixel(5, 0, Color::Red());
    EXPECT_EQ(texture.Version(), version);
    texture.SetPixel(1, 1, Color::Red());
    EXPECT_GT(texture.Version(), version);
    EXPECT_EQ(texture.GetPixel(1, 1), Color::Red());
}

TEST(TextureTest, PngRowsArePlacedBottomUp) {
    auto loaded = Texture::LoadPng(RenderTestData("quadrants.png"));
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    // This refers to the texture held by the result, so the result must outlive it.
    const Texture& texture = *loaded.Value();
    EXPECT_EQ(texture.Name(), "quadrants");
    ASSERT_EQ(texture.Width(), 2);
    ASSERT_EQ(texture.Height(), 2);
    EXPECT_EQ(texture.GetPixel(0, 1), Color::Red()) << "the file's top row is the texture's top row";
    EXPECT_EQ(texture.GetPixel(1, 1), Color::Blue());
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Green());
    EXPECT_EQ(texture.GetPixel(1, 0), Color::FromRgba8(255, 255, 255, 128));
}

TEST(TextureTest, PngRoundTrip) {
    Texture texture(3, 2, Color::Clear());
    // The four channels differ and the texel sits in a corner, so swapped channels, flipped rows
    // or mirrored columns would all break the comparison.
    texture.SetPixel(2, 1, Color::FromRgba8(10, 20, 30, 40));
    const auto path = std::filesystem::path(::testing::TempDir()) / "ballpoint_texture_round_trip.png";
    ASSERT_TRUE(texture.SavePng(path).Ok());
    auto loaded = Texture::LoadPng(path);
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    EXPECT_EQ(loaded.Value()->Texels(), texture.Texels());
    std::filesystem::remove(path);
}

TEST(TextureTest, BadFilesFailWithTheirName) {
    for (const std::string& path : {RenderTestData("not_a_png.png"), RenderTestData("missing.png")}) {
        auto loaded = Texture::LoadPng(path);
        ASSERT_FALSE(loaded.Ok()) << path;
        // The message must contain the path, so that a failed load can be traced to its file.
        EXPECT_NE(loaded.ErrorMessage().find(path), std::string::npos) << loaded.ErrorMessage();
    }
}

}  // namespace
}  // namespace ballpoint
