/*
 * Checks what would be drawn without drawing it: the scene is stepped with a null backend, and the
 * plan the render module leaves behind is read. A plan has one pass for each enabled camera, each
 * pass covers a run of batches, and batches count the instances that share a mesh and shader.
 * Scene changes show in the plan only after another step, so the tests change, step, then look.
 * Positions are chosen so that distance from the camera, usually at z -10, decides what is seen
 * and in which order.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextLabel.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// Frames planned without pixels: what each camera would draw.
class FramePlanTest : public ::testing::Test {
protected:
    // The engine takes ownership of the module, and the fixture keeps only a reference to read its
    // last frame, so that reference is good for as long as the world lives.
    FramePlanTest()
        : module(world.GetEngine().AddModule(
              std::make_unique<RenderModule>(std::make_unique<NullRenderBackend>(64, 64), RenderSettings{}))) {}

    // Adds up the instances over the pass's run of batches; a pass starting at batch 2 with 3
    // batches covers 2, 3 and 4. The pass must exist in the last plan, so a world step has to come
    // first.
    std::size_t InstancesOfPass(std::size_t pass) const {
        const FramePlan& plan = module.LastFrame();
        std::size_t count = 0;
        for (std::size_t b = plan.passes[pass].firstBatch; b < plan.passes[pass].firstBatch + plan.passes[pass].batchCount; ++b) {
            count += plan.batches[b].instanceCount;
        }
        return count;
    }

    // The index counts from the pass's own first batch: for a pass starting at batch 3, index 1 is
    // batch 4 of the plan. The reference points into the last plan, so fetch it again after a
    // step.
    const DrawBatch& Batch(std::size_t pass, std::size_t index) const {
        const FramePlan& plan = module.LastFrame();
        return plan.batches[plan.passes[pass].firstBatch + index];
    }

    // Must stay declared before the module, because members are initialised in this order and the
    // module is added to this world's engine.
    TestWorld world;
    RenderModule& module;
};

TEST_F(FramePlanTest, PiecesSharingAMeshAreOneBatchWhateverTheirColours) {
    SpawnCamera({0, 0, -10}, {0, 0, 0});
    for (int i = 0; i < 100; ++i) {
        // Lays the pieces out in ten columns and ten rows; piece 37 sits at x 0.7, y 0.3.
        MeshRenderer& piece = SpawnShape(PrimitiveType::Capsule, {0.1f * static_cast<float>(i % 10), 0.1f * static_cast<float>(i / 10), 0},
                                         Color::White(), ShaderKind::Lit);
        // Red is i / 100, so the last piece gets 0.99, the maximum looked for below. The colours
        // differ while mesh and shader stay the same.
        piece.GetMaterial().SetColor(Material::MAIN_COLOR, {static_cast<float>(i) / 100.0f, 0, 0, 1});
    }
    world.Step();

    const FramePlan& plan = module.LastFrame();
    ASSERT_EQ(plan.passes.size(), 1u);
    ASSERT_EQ(plan.passes[0].batchCount, 1u);
    EXPECT_EQ(Batch(0, 0).instanceCount, 100u);
    float reddest = 0;
    for (const DrawInstance& instance : plan.instances) reddest = std::max(reddest, instance.color.r);
    EXPECT_FLOAT_EQ(reddest, 0.99f) << "each instance keeps its own colour";
}

TEST_F(FramePlanTest, HiddenInactiveMaskedAndOutOfViewRenderersAreSkipped) {
    Camera& camera = SpawnCamera({0, 0, -10}, {0, 0, 0});
    SpawnShape(PrimitiveType::Cube, {0, 0, 0}, Color::Red());
    SpawnShape(PrimitiveType::Cube, {1, 0, 0}, Color::Red()).SetEnabled(false);
    SpawnShape(PrimitiveType::Cube, {2, 0, 0}, Color::Red()).Owner().SetActive(false);
    // Visible at first, since a new camera's mask includes this layer. It becomes the one piece
    // the narrower mask removes.
    SpawnShape(PrimitiveType::Cube, {0, 1, 0}, Color::Red(), ShaderKind::Unlit, Layers::DRAWING);
    SpawnShape(PrimitiveType::Cube, {0, 0, -20}, Color::Red());  // behind the camera
    SpawnShape(PrimitiveType::Cube, {0, 0, 2000}, Color::Red());  // past the far plane
    world.Step();
    // Of six cubes, one is disabled, one inactive, one behind the camera and one too far, which
    // leaves the cube at the origin and the one on the drawing layer.
    EXPECT_EQ(InstancesOfPass(0), 2u);

    camera.cullingMask = Layers::ALL & ~Layers::MaskOf(Layers::DRAWING);
    world.Step();
    EXPECT_EQ(InstancesOfPass(0), 1u);
}

TEST_F(FramePlanTest, DestroyedRendererLeavesTheWorld) {
    SpawnCamera({0, 0, -10}, {0, 0, 0});
    MeshRenderer& cube = SpawnShape(PrimitiveType::Cube, {0, 0, 0}, Color::Red());
    // The handle tests false once its renderer is gone, whereas the plain reference must not be
    // used after that.
    Ref<MeshRenderer> handle(cube);
    world.Step();
    ASSERT_EQ(InstancesOfPass(0), 1u);
    Destroy(cube.Owner());
    // Destroy is carried out by way of a step. The step after it plans a frame that begins with
    // the object already gone.
    world.Step();
    EXPECT_FALSE(handle);
    world.Step();
    EXPECT_EQ(InstancesOfPass(0), 0u);
    EXPECT_TRUE(RenderWorld::Current().Renderers().empty());
}

TEST_F(FramePlanTest, CamerasDrawInDepthOrderWithTheirClearModes) {
    Camera& second = SpawnCamera({0, 0, -10}, {0, 0, 0});
    // The camera created first gets the higher depth, so passes in creation order would fail the
    // test.
    second.depth = 5;
    second.clearMode = CameraClearMode::DepthOnly;
    Camera& first = SpawnCamera({0, 0, -10}, {0, 0, 0});
    first.depth = -1;
    Camera& off = SpawnCamera({0, 0, -10}, {0, 0, 0});
    off.SetEnabled(false);
    world.Step();

    const FramePlan& plan = module.LastFrame();
    ASSERT_EQ(plan.passes.size(), 2u);
    EXPECT_EQ(plan.passes[0].camera, first.Id());
    EXPECT_EQ(plan.passes[1].camera, second.Id());
    EXPECT_EQ(plan.passes[1].clearMode, CameraClearMode::DepthOnly);
}

// The main camera must be both tagged and enabled; with two untagged cameras there is none, not
// the first one. No step is needed, as the lookup sees tag and enabled changes at once.
TEST_F(FramePlanTest, MainCameraIsTheTaggedOne) {
    SpawnCamera({0, 0, 0}, {0, 0, 1});
    Camera& tagged = SpawnCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::Main(), nullptr);
    tagged.Owner().SetTag(std::string(Tags::MAIN_CAMERA));
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// Seen from z -10, the transparent cube is 15 away, the opaque one 10 and the transparent sphere
// 5. The opaque piece still goes first although it was spawned last, and the others follow from
// far to near, as blending needs. Different meshes tell the two transparent pieces apart.
TEST_F(FramePlanTest, TransparentPiecesComeAfterOpaqueOnesFarthestFirst) {
    SpawnCamera({0, 0, -10}, {0, 0, 0});
    SpawnShape(PrimitiveType::Cube, {0, 0, 5}, Color::Red(), ShaderKind::LitTransparent);
    SpawnShape(PrimitiveType::Sphere, {0, 0, -5}, Color::Red(), ShaderKind::LitTransparent);
    SpawnShape(PrimitiveType::Cube, {0, 0, 0}, Color::Red(), ShaderKind::Lit);
    world.Step();

    ASSERT_EQ(module.LastFrame().passes[0].batchCount, 3u);
    EXPECT_EQ(Batch(0, 0).shader, ShaderKind::Lit);
    EXPECT_EQ(Batch(0, 1).mesh, PrimitiveMesh::Get(PrimitiveType::Cube)) << "the farther transparent one";
    EXPECT_EQ(Batch(0, 2).mesh, PrimitiveMesh::Get(PrimitiveType::Sphere));
}

TEST_F(FramePlanTest, InterfaceDrawsInHierarchyOrderWithGroupAlpha) {
    SpawnCamera({0, 0, -10}, {0, 0, 0});
    SceneObject& canvas = world.Spawn("Canvas");
    canvas.AddComponent<Canvas>();
    CanvasGroup& group = canvas.AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    SceneObject& back = world.Spawn("Back", &canvas.GetTransform());
    back.AddComponent<Image>().color = Color::Red();
    SceneObject& front = world.Spawn("Front", &canvas.GetTransform());
    front.AddComponent<Image>().color = {0, 1, 0, 0.5f};
    SceneObject& hidden = world.Spawn("Hidden", &canvas.GetTransform());
    hidden.AddComponent<Image>().color = Color::Clear();
    world.Step();

    const FramePlan& plan = module.LastFrame();
    ASSERT_EQ(plan.instances.size(), 2u) << "fully transparent images are skipped";
    EXPECT_EQ(plan.instances[0].color, (Color{1, 0, 0, 0.5f}));
    // The image's own alpha of 0.5 times the group's 0.5 gives 0.25; the opaque image behind it
    // gets 0.5.
    EXPECT_EQ(plan.instances[1].color, (Color{0, 1, 0, 0.25f}));

    // Moves the green image ahead of the red one, so it must be the first instance once the group
    // is visible again.
    front.GetTransform().SetAsFirstSibling();
    group.alpha = 0.0f;
    world.Step();
    EXPECT_TRUE(module.LastFrame().instances.empty()) << "the group hides everything at alpha 0";
    group.alpha = 1.0f;
    world.Step();
    // The alpha is back to the image's own 0.5, so the group factor is applied for each frame and
    // never written into the image.
    EXPECT_EQ(module.LastFrame().instances[0].color, (Color{0, 1, 0, 0.5f})) << "siblings reordered";
}

TEST_F(FramePlanTest, LinesAreBuiltForTheCamera) {
    SpawnCamera({0, 0, -10}, {0, 0, 0});
    LineRenderer& line = world.SpawnWith<LineRenderer>("Line");
    line.SetPositions({{-1, 0, 0}, {1, 0, 0}});
    world.Step();
    ASSERT_EQ(module.LastFrame().batches.size(), 1u);
    const DrawBatch& batch = Batch(0, 0);
    // A line is a flat strip, which culling could make vanish when seen from behind. Its two
    // points give one quad, hence four vertices.
    EXPECT_FALSE(batch.cullBackFaces);
    EXPECT_EQ(batch.shader, ShaderKind::UnlitTransparent);
    EXPECT_EQ(batch.mesh->VertexCount(), 4u);
}

TEST_F(FramePlanTest, ManyLinesInOneFrameEachKeepTheirOwnMesh) {
    SpawnCamera({0, 0, -10}, {0, 0, 0});
    constexpr int LINES = 9;
    for (int i = 0; i < LINES; ++i) {
        LineRenderer& line = world.SpawnWith<LineRenderer>("Line");
        line.SetPositions({{-1, static_cast<float>(i) * 0.1f, 0}, {1, static_cast<float>(i) * 0.1f, 0}});
    }
    world.Step();
    // Collects distinct mesh pointers, so two lines sharing one mesh in a frame would make the set
    // smaller than nine. A null mesh would count as a member too, hence the separate check.
    std::set<const Mesh*> meshes;
    for (const DrawBatch& batch : module.LastFrame().batches) meshes.insert(batch.mesh.get());
    EXPECT_EQ(meshes.size(), static_cast<std::size_t>(LINES));
    EXPECT_EQ(meshes.count(nullptr), 0u);
}

TEST_F(FramePlanTest, TextLabelsUseTheFontAtlas) {
    SpawnCamera({0, 0, -10}, {0, 0, 0});
    TextLabel& label = world.SpawnWith<TextLabel>("Label");
    label.SetText("Score: 120");
    world.Step();
    // Without a font the label has no mesh even after a step, and the counts below would mean
    // nothing.
    if (!label.TextMesh()) GTEST_SKIP() << "no font installed";
    ASSERT_EQ(module.LastFrame().batches.size(), 1u);
    // Ten characters, one of them a space that draws nothing, leave nine quads of two triangles.
    EXPECT_EQ(Batch(0, 0).mesh->TriangleCount(), 2u * 9);
    EXPECT_NE(Batch(0, 0).texture, nullptr);

    label.SetText("");
    world.Step();
    EXPECT_TRUE(module.LastFrame().batches.empty());
}

TEST_F(FramePlanTest, NullBackendHasNoPixels) {
    // The frame is counted although no camera was spawned.
    world.Step();
    EXPECT_EQ(module.BackendKind(), RenderBackendKind::Null);
    EXPECT_EQ(module.FramesRendered(), 1);
    auto saved = module.SaveScreenshot(::testing::TempDir() + "/never.png");
    // A screenshot without pixels must come back as an error result that names the null renderer.
    ASSERT_FALSE(saved.Ok());
    EXPECT_NE(saved.ErrorMessage().find("null renderer"), std::string::npos) << saved.ErrorMessage();
}

}  // namespace
}  // namespace ballpoint
