/*
 * Small scenes are rendered offscreen and judged by single pixels of the resulting frame. Each
 * test builds a world, attaches a render module, spawns cameras and shapes, steps the world and
 * then reads the frame back. Reading does not render: after changing a component or a light,
 * another Step has to come before the next read. Expected colours are mostly exact because the
 * shapes are unlit unless a test asks for lighting.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

constexpr int SIZE = 64;
// Two steps of an 8-bit channel, about 0.008, which absorbs rounding in blending and read-back
// without hiding a wrong colour.
constexpr float TOLERANCE = 2.0f / 255.0f;

// Reads pixel (32, 32), so it suits only frames of SIZE by SIZE; in a frame half as high, that row
// would lie past the last one, 31.
Color CenterPixel(RenderModule& module) {
    auto frame = module.ReadPixels();
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and this
    // function returns a colour. The message is fetched only on failure.
    EXPECT_TRUE(frame.Ok()) << (frame.Ok() ? "" : frame.ErrorMessage());
    // The failure is already recorded, so a clear colour is returned simply to let the caller
    // carry on.
    if (!frame) return Color::Clear();
    return frame.Value()->GetPixel(SIZE / 2, SIZE / 2);
}

::testing::AssertionResult Near(Color actual, Color expected) {
    if (Color::Approximately(actual, expected, TOLERANCE)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                         << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << ")";
}

TEST(OffscreenPixelTest, ColouredCubeWhereTheCameraLooks) {
    TestWorld world;
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SIZE, SIZE);
    SpawnCamera({0, 0, -3}, {0, 0, 0}, Color::Blue());
    SpawnShape(PrimitiveType::Cube, {0, 0, 0}, Color::Red());
    world.Step();

    auto frame = module->ReadPixels();
    ASSERT_TRUE(frame.Ok());
    EXPECT_TRUE(Near(frame.Value()->GetPixel(SIZE / 2, SIZE / 2), Color::Red()));
    // Two opposite corners are checked so that a cube filling the frame, or one pushed towards a
    // corner, does not pass.
    EXPECT_TRUE(Near(frame.Value()->GetPixel(1, 1), Color::Blue()));
    EXPECT_TRUE(Near(frame.Value()->GetPixel(SIZE - 2, SIZE - 2), Color::Blue()));
}

TEST(OffscreenPixelTest, LitCubeIsShadedButKeepsItsHue) {
    TestWorld world;
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SIZE, SIZE);
    SpawnCamera({0, 0, -3}, {0, 0, 0});
    SpawnShape(PrimitiveType::Cube, {0, 0, 0}, Color::Red(), ShaderKind::Lit);
    world.Step();

    const Color center = CenterPixel(*module);
    // Shading may scale the red by an amount this test leaves open, so it is only bounded on both
    // sides. Green and blue must stay near zero, since light scales the surface colour and adds
    // none of its own.
    EXPECT_GT(center.r, 0.3f);
    EXPECT_LT(center.r, 1.0f);
    EXPECT_LT(center.g, TOLERANCE);
    EXPECT_LT(center.b, TOLERANCE);
}

TEST(OffscreenPixelTest, CameraInsideACubeSeesOnlyTheBackground) {
    // Back faces are culled: from inside, a closed shape shows nothing.
    TestWorld world;
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SIZE, SIZE);
    SpawnCamera({0, 0, 0}, {0, 0, 1}, Color::Blue());
    // Scaled by 4, the cube reaches from -2 to 2 on each axis and so encloses the camera at the
    // origin.
    SpawnShape(PrimitiveType::Cube, {0, 0, 0}, Color::Red()).GetTransform().SetLocalScale({4, 4, 4});
    world.Step();

    EXPECT_TRUE(Near(CenterPixel(*module), Color::Blue()));
}

TEST(OffscreenPixelTest, LayerMaskHidesTheCube) {
    TestWorld world;
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SIZE, SIZE);
    Camera& camera = SpawnCamera({0, 0, -3}, {0, 0, 0}, Color::Blue());
    // The last argument is a layer, not a mask. MaskOf turns it into the bit that cullingMask is
    // tested against.
    SpawnShape(PrimitiveType::Cube, {0, 0, 0}, Color::Red(), ShaderKind::Unlit, Layers::DRAWING);
    camera.cullingMask = Layers::ALL & ~Layers::MaskOf(Layers::DRAWING);
    world.Step();
    EXPECT_TRUE(Near(CenterPixel(*module), Color::Blue()));

    // The opposite mask shows that the cube was hidden by its layer and not missing from the
    // scene.
    camera.cullingMask = Layers::MaskOf(Layers::DRAWING);
    world.Step();
    EXPECT_TRUE(Near(CenterPixel(*module), Color::Red()));
}

TEST(OffscreenPixelTest, CanvasGroupAtHalfAlphaBlendsOverTheCube) {
    TestWorld world;
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SIZE, SIZE);
    // The owner is kept because the cover is parented to the camera's transform, which makes its
    // local position relative to the camera.
    SceneObject& cameraObject = SpawnCamera({0, 0, -3}, {0, 0, 0}, Color::Blue()).Owner();
    SpawnShape(PrimitiveType::Cube, {0, 0, 0}, Color::Red());

    // A cover in front of the camera, as the screen fader builds it.
    SceneObject& cover = world.Spawn("Cover", &cameraObject.GetTransform());
    // Just 0.03 in front of the camera, so the near clipping distance has to be smaller than this
    // for the cover to appear.
    cover.GetTransform().SetLocalPosition({0, 0, 0.03f});
    cover.AddComponent<Canvas>();
    CanvasGroup& group = cover.AddComponent<CanvasGroup>();
    cover.AddComponent<Image>().color = Color::White();
    group.alpha = 0.5f;
    world.Step();
    // Half white over red: the red channel gives 0.5 * 1 + 0.5 * 1 = 1, while green and blue give
    // 0.5 * 1 + 0.5 * 0 = 0.5.
    EXPECT_TRUE(Near(CenterPixel(*module), {1.0f, 0.5f, 0.5f, 1.0f}));

    // At alpha 0 the cover must leave the cube's colour as it was, even though its image is still
    // opaque white.
    group.alpha = 0.0f;
    world.Step();
    EXPECT_TRUE(Near(CenterPixel(*module), Color::Red()));
}

TEST(OffscreenPixelTest, DepthOnlyCameraDrawsOverTheFirst) {
    TestWorld world;
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SIZE, SIZE);
    Camera& main = SpawnCamera({0, 0, -3}, {0, 0, 0}, Color::Blue());
    // The first camera leaves out the UI layer, so any green in the frame must come from the
    // overlay.
    main.cullingMask = Layers::ALL & ~Layers::MaskOf(Layers::UI);
    // Farther away than the red cube, but drawn afterwards by a camera that only clears depth.
    SpawnShape(PrimitiveType::Cube, {0.3f, 0, 0}, Color::Red());
    // Scaled by 2 at z = 5, its front face is at z = 4, 7 units from the cameras, while the red
    // cube's front is 2.5 away. Red would win at the centre if the old depth values were kept.
    SpawnShape(PrimitiveType::Cube, {0, 0, 5}, Color::Green(), ShaderKind::Unlit, Layers::UI).GetTransform().SetLocalScale({2, 2, 2});
    Camera& overlay = SpawnCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
    overlay.cullingMask = Layers::MaskOf(Layers::UI);
    overlay.clearMode = CameraClearMode::DepthOnly;
    // Cameras draw in ascending depth, so this one comes after the main camera. Drawn first, its
    // green would be wiped by the main camera's clear.
    overlay.depth = 1;
    world.Step();

    auto frame = module->ReadPixels();
    ASSERT_TRUE(frame.Ok());
    EXPECT_TRUE(Near(frame.Value()->GetPixel(SIZE / 2, SIZE / 2), Color::Green()));
    // The overlay draws nothing in this corner, so the blue shows that its depth-only clear left
    // the first camera's colours alone.
    EXPECT_TRUE(Near(frame.Value()->GetPixel(1, 1), Color::Blue()));

    // A solid clear wipes the whole frame before the overlay draws, so the corner turns from blue
    // to black.
    overlay.clearMode = CameraClearMode::SolidColor;
    world.Step();
    EXPECT_TRUE(Near(module->ReadPixels().Value()->GetPixel(1, 1), Color::Black()));
}

TEST(OffscreenPixelTest, TextIsDrawnInsideItsRectangle) {
    TestWorld world;
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SIZE, SIZE);
    SpawnCamera({0, 0, -1}, {0, 0, 0}, Color::Black());
    SceneObject& canvasObject = world.Spawn("Canvas");
    // Layout is done in canvas units: 500 of them at a scale of 0.001 make a canvas 0.5 world
    // units across.
    canvasObject.GetTransform().SetLocalScale({0.001f, 0.001f, 0.001f});
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<RectTransform>().SetSizeDelta({500, 500});
    SceneObject& labelObject = world.Spawn("Label", &canvasObject.GetTransform());
    RectTransform& rect = labelObject.AddComponent<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0.5f, 1});
    // With a zero size delta the rectangle equals its anchor box: half the canvas width, 250
    // units, by the full 500 in height.
    rect.SetSizeDelta({0, 0});
    TextLabel& label = labelObject.AddComponent<TextLabel>();
    label.SetText("HH");
    label.fontSize = 200;
    label.alignment = TextAlignment::Center;
    world.Step();

    auto frame = module->ReadPixels();
    ASSERT_TRUE(frame.Ok());
    int lit = 0, litOnRight = 0;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            if (frame.Value()->GetPixel(x, y).r < 0.5f) continue;
            ++lit;
            // Columns 32 and 33 are let through, so an antialiased edge on the middle line does
            // not count as spilling over.
            if (x > SIZE / 2 + 1) ++litOnRight;
        }
    }
    // Guards the check below, which would also hold if no text were drawn.
    EXPECT_GT(lit, 20);
    EXPECT_EQ(litOnRight, 0) << "the label's rectangle is the left half of the canvas";
}

TEST(OffscreenPixelTest, LineRendererDrawsItsColour) {
    TestWorld world;
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SIZE, SIZE);
    SpawnCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
    LineRenderer& line = world.Spawn("Line").AddComponent<LineRenderer>();
    line.SetPositions({{-2, 0, 0}, {2, 0, 0}});
    // The ribbon is 0.5 high around y = 0, so the centre of the view falls well inside it.
    line.startWidth = line.endWidth = 0.5f;
    line.startColor = line.endColor = Color::Green();
    world.Step();
    EXPECT_TRUE(Near(CenterPixel(*module), Color::Green()));

    // Disabling the component is enough to remove the line from the next frame; its points stay
    // set.
    line.SetEnabled(false);
    world.Step();
    EXPECT_TRUE(Near(CenterPixel(*module), Color::Black()));
}

TEST(OffscreenPixelTest, MainTextureIsSampledAndTinted) {
    TestWorld world;
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SIZE, SIZE);
    SpawnCamera({0, 0, -1}, {0, 0, 0}, Color::Black());
    auto texture = std::make_shared<Texture>(2, 1);
    // Point filtering keeps the two texels apart. Linear filtering would mix red and white at
    // sample points that are not texel centres, and neither expected colour would be exact.
    texture->SetFilter(TextureFilter::Point);
    texture->SetPixel(0, 0, Color::Red());
    texture->SetPixel(1, 0, Color::White());
    MeshRenderer& quad = SpawnShape(PrimitiveType::Quad, {0, 0, 0}, {0, 1, 1, 1});
    quad.GetTransform().SetLocalScale({2, 2, 1});
    // GetMaterial gives this quad its own material, so the texture does not reach other renderers.
    quad.GetMaterial().SetMainTexture(texture);
    world.Step();

    auto frame = module->ReadPixels();
    ASSERT_TRUE(frame.Ok());
    // Red tinted cyan is black; white tinted cyan is cyan.
    EXPECT_TRUE(Near(frame.Value()->GetPixel(SIZE / 4, SIZE / 2), Color::Black()));
    EXPECT_TRUE(Near(frame.Value()->GetPixel(3 * SIZE / 4, SIZE / 2), {0, 1, 1, 1}));
}

TEST(OffscreenPixelTest, ScreenshotWritesTheFrameAsAnOpaquePng) {
    TestWorld world;
    // Width and height differ on purpose, so swapping them while saving would show up in the size
    // checks.
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SIZE, SIZE / 2);
    // The background has alpha 0.5, yet the saved corner is compared with plain blue: the frame's
    // own alpha must not end up in the file.
    SpawnCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 1, 0.5f});
    SpawnShape(PrimitiveType::Sphere, {0, 0, 0}, Color::Red());
    world.Step();

    const auto path = std::filesystem::path(::testing::TempDir()) / "ballpoint_render_test" / "shot.png";
    // Deletes a leftover from an earlier run, so that the load below cannot read an old picture.
    // The folder itself is not created here; on a first run SaveScreenshot has to do that.
    std::filesystem::remove(path);
    ASSERT_TRUE(module->SaveScreenshot(path).Ok());
    auto shot = Texture::LoadPng(path);
    ASSERT_TRUE(shot.Ok()) << shot.ErrorMessage();
    EXPECT_EQ(shot.Value()->Width(), SIZE);
    EXPECT_EQ(shot.Value()->Height(), SIZE / 2);
    EXPECT_TRUE(Near(shot.Value()->GetPixel(SIZE / 2, SIZE / 4), Color::Red()));
    EXPECT_TRUE(Near(shot.Value()->GetPixel(0, 0), Color::Blue()));
    std::filesystem::remove_all(path.parent_path());
}

}  // namespace
}  // namespace ballpoint

namespace ballpoint {
namespace {

// Our axes are left-handed: looking along +z, +x is on the right and +y at the top of the image.
TEST(OffscreenPixelTest, WorldRightIsImageRightAndWorldUpIsImageTop) {
    TestWorld world;
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SIZE, SIZE);
    SpawnCamera({0, 0, -3}, {0, 0, 0}, Color::Blue());
    SpawnShape(PrimitiveType::Cube, {0.8f, 0, 0}, Color::Red()).GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
    SpawnShape(PrimitiveType::Cube, {0, 0.8f, 0}, Color::Green()).GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
    world.Step();

    auto frame = module->ReadPixels();
    ASSERT_TRUE(frame.Ok());
    // Row 0 of a read frame is the bottom.
    int redX = -1, greenY = -1;
    // Each match overwrites the one before, so greenY ends as the topmost green row and redX as a
    // column of the red cube. A colour that is not found stays at -1 and fails its check.
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const Color pixel = frame.Value()->GetPixel(x, y);
            if (pixel.r > 0.5f && pixel.g < 0.5f) redX = x;
            if (pixel.g > 0.5f && pixel.r < 0.5f) greenY = y;
        }
    }
    EXPECT_GT(redX, SIZE / 2);
    EXPECT_GT(greenY, SIZE / 2);
}

TEST(OffscreenPixelTest, ASolidCastsItsShadowAwayFromTheLight) {
    constexpr int SHOT = 96;
    TestWorld world;
    BALLPOINT_OFFSCREEN_OR_SKIP(module, world, SHOT, SHOT);
    SceneLighting lighting;
    lighting.directionToLight = Vector3{1, 1, 0}.Normalized();  // the shadow falls toward -x
    module->SetLighting(lighting);
    Camera& camera = SpawnCamera({0, 1.5f, -1.2f}, {0, 0, 0});
    // Centred at -0.05 with a height of 0.1, the floor has its top at y = 0, which is the height
    // floorAt samples.
    SpawnShape(PrimitiveType::Cube, {0, -0.05f, 0}, Color::White(), ShaderKind::Lit).GetTransform().SetLocalScale({3, 0.1f, 3});
    MeshRenderer& block = SpawnShape(PrimitiveType::Cube, {0, 0.4f, 0}, Color::White(), ShaderKind::Lit);
    // The block spans x from -0.1 to 0.1 and y from 0.3 to 0.5. The light comes in at 45 degrees,
    // so a point at height y lands at x - y: the shadow runs from -0.1 - 0.5 = -0.6 to 0.1 - 0.3 =
    // -0.2. Of the sampled points, -0.4 is in its middle, and 0.4 and -0.9 are outside. Moving the
    // block or the light means working these out again.
    block.GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
    world.Step();

    // Projects a floor point into the 0 to 1 viewport and scales it to a pixel; both count y from
    // the bottom, so no flip is needed. The point must be in view, since nothing is clamped. The
    // frame is read anew on each call, so results follow the latest Step.
    const auto floorAt = [&](float x) {
        const Vector3 viewport = camera.WorldToViewportPoint({x, 0, 0}, 1.0f);
        auto frame = module->ReadPixels();
        EXPECT_TRUE(frame.Ok());
        return frame.Value()->GetPixel(static_cast<int>(viewport.x * SHOT), static_cast<int>(viewport.y * SHOT));
    };
    const Color shadowed = floorAt(-0.4f);
    const Color open = floorAt(0.4f);
    EXPECT_LT(shadowed.r, open.r - 0.2f) << "under the block, seen along the light";
    EXPECT_TRUE(Near(floorAt(-0.9f), open)) << "beyond the shadow the floor is lit again";

    // Removing the block and sampling the same spot rules out that the floor was dark there for
    // some other reason.
    block.Owner().SetActive(false);
    world.Step();
    EXPECT_TRUE(Near(floorAt(-0.4f), open)) << "no block, no shadow";
}

}  // namespace
}  // namespace ballpoint
