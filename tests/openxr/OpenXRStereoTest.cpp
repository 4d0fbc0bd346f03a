/*
 * Renders a small scene through the OpenXR backend and judges the stereo by looking at pixels. The
 * scene is a white cube on black in front of a tracked head camera, so the cube's mean column in
 * an eye's image tells where that eye saw it. Tests vary the eye separation or the fields of view
 * in the runtime's script before opening the rig, then step until Focused and a little further so
 * that frames are submitted. The images compared are the copies the runtime takes from the
 * swapchains at the end of a frame.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/xr/OpenXRBackend.h"
#include "engine/xr/TrackedAnchor.h"
#include "engine/xr/XRModule.h"
#include "tests/openxr/OpenXRRig.h"

namespace ballpoint {
namespace {

// The mean column of the pixels a lit white cube covers in an eye's image, or -1 when none do.
double CubeColumn(const testxr::EyeImage& image) {
    double sum = 0;
    long count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Four bytes a pixel, rows packed without padding: in a 320 wide image, x = 10 and y =
            // 2 is pixel 650, at byte 2600.
            const std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            if (pixel[0] > 100 && pixel[1] > 100 && pixel[2] > 100) {
                sum += x;
                ++count;
            }
        }
    }
    // No column is negative, so callers can tell a missing cube from one at the left edge.
    return count ? sum / static_cast<double>(count) : -1;
}

// A head camera that follows the headset, and a white cube half a metre ahead of it.
void BuildScene(TestWorld& world) {
    SceneObject& head = world.Spawn("Head");
    Camera& camera = head.AddComponent<Camera>();
    camera.backgroundColor = {0, 0, 0, 1};
    head.AddComponent<TrackedAnchor>().node = XRNode::Head;
    auto white = std::make_shared<Material>("White");
    white->SetColor(Material::MAIN_COLOR, Color::White());
    MeshRenderer& cube = world.SpawnWith<MeshRenderer>("Cube", PrimitiveMesh::Get(PrimitiveType::Cube), white);
    cube.GetTransform().SetPosition({0, 1.6f, 0.5f});
    cube.GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
}

struct EyeRow {
    // Becomes the suffix of the test's name, so it must be unique and hold only characters
    // GoogleTest accepts in names.
    const char* name;
    float eyeSeparation;
    bool imagesDiffer;
};

class OpenXRStereoTest : public testing::TestWithParam<EyeRow> {};

// Both eyes see the same fields of view here, so what tells their images apart is the offset
// between the eyes alone: the left eye sees the cube further right.
TEST_P(OpenXRStereoTest, EyeImagesDifferByTheEyeOffset) {
    const EyeRow& row = GetParam();
    OpenXRRig rig;
    rig.Script().eyeSeparation = row.eyeSeparation;
    // Radians, in the order left, right, up, down. Left and right mirror each other, so straight
    // ahead falls on the middle column.
    rig.Script().fov[0] = rig.Script().fov[1] = {-0.8f, 0.8f, 0.6f, -0.6f};
    ASSERT_TRUE(rig.Open()) << rig.Error();
    BuildScene(rig.World());
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step(2);

    ASSERT_EQ(rig.Render()->EyesRendered(), 2u);
    const testxr::EyeImage& left = testxr::SubmittedImage(0);
    const testxr::EyeImage& right = testxr::SubmittedImage(1);
    ASSERT_EQ(left.width, 320);
    ASSERT_EQ(left.height, 240);
    const double leftColumn = CubeColumn(left), rightColumn = CubeColumn(right);
    ASSERT_GE(leftColumn, 0);
    ASSERT_GE(rightColumn, 0);
    if (row.imagesDiffer) {
        EXPECT_NE(left.rgba, right.rgba);
        // Half the 320 columns span tan(0.8), about 1.03, so one unit of slope is about 155
        // pixels. Eyes 0.064 apart see a cube 0.5 ahead shifted by about 0.064 / 0.5 * 155 = 20
        // columns, well over the margin of 5.
        EXPECT_GT(leftColumn, rightColumn + 5);
    } else {
        EXPECT_EQ(left.rgba, right.rgba);
    }
}

INSTANTIATE_TEST_SUITE_P(Eyes, OpenXRStereoTest,
                         testing::Values(EyeRow{"TogetherTheySeeTheSame", 0.0f, false},
                                         EyeRow{"ApartTheySeeItShifted", 0.064f, true}),
                         [](const testing::TestParamInfo<EyeRow>& row) { return std::string(row.param.name); });

TEST(OpenXRStereoTest, AnAsymmetricFieldOfViewMovesTheCubeOffCentre) {
    OpenXRRig rig;
    rig.Script().eyeSeparation = 0;
    // The left eye sees more to its left, the right eye more to its right.
    rig.Script().fov[0] = {-1.0f, 0.5f, 0.6f, -0.6f};
    rig.Script().fov[1] = {-0.5f, 1.0f, 0.6f, -0.6f};
    ASSERT_TRUE(rig.Open()) << rig.Error();
    BuildScene(rig.World());
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step(2);

    const auto& views = rig.Xr().State().views;
    ASSERT_EQ(views.size(), 2u);
    // The script's angles are in radians and the engine's views in degrees, hence the factor 180 /
    // pi.
    EXPECT_NEAR(views[0].angleLeft, -1.0f * 57.2957795f, 1e-3f);
    EXPECT_NEAR(views[1].angleRight, 1.0f * 57.2957795f, 1e-3f);
    const double width = testxr::SubmittedImage(0).width;
    // Straight ahead lies tan(1.0) / (tan(1.0) + tan(0.5)) = 1.56 / 2.10 = 0.74 of the way across
    // the left image, about column 237 of 320. The right eye mirrors this at about column 83.
    EXPECT_GT(CubeColumn(testxr::SubmittedImage(0)), width / 2 + 10);
    EXPECT_LT(CubeColumn(testxr::SubmittedImage(1)), width / 2 - 10);
}

TEST(OpenXRStereoTest, TheWindowShowsTheLeftEye) {
    OpenXRRig rig;
    ASSERT_TRUE(rig.Open()) << rig.Error();
    BuildScene(rig.World());
    ASSERT_TRUE(rig.StepUntil(XRSessionState::Focused));
    rig.World().Step(2);
    auto mirror = rig.Render()->ReadPixels();
    ASSERT_TRUE(mirror) << mirror.ErrorMessage();
    long white = 0;
    const auto& texels = mirror.Value()->Texels();
    for (std::size_t i = 0; i + 3 < texels.size(); i += 4) {
        if (texels[i] > 100 && texels[i + 1] > 100 && texels[i + 2] > 100) ++white;
    }
    EXPECT_GT(white, 0);
}

}  // namespace
}  // namespace ballpoint
