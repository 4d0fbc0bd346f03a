/*
 * Tests that the renderer state kept between frames follows every kind of change tried here, at
 * the cost of refreshing no more than the renderer concerned. The fixture draws one frame of fifty
 * white cubes and a green piece, so each test starts with that state already built. A table then
 * supplies pairs of functions: one changes the piece, a step plans a new frame, and the other
 * examines the plan. The refresh count shows how much work the step did, while colours and
 * instance counts show whether the result is right.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderWorld.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// Mesh renderers are kept from frame to frame: whatever changes about one after its first frame
// must show in the next plan, and nothing else is looked at again.
class KeptRenderersTest : public ::testing::Test {
public:
    // The step at the end belongs to the setup: without it the tests would change a renderer that
    // had not yet been through a frame, and nothing kept would be put to the test.
    KeptRenderersTest()
        : module(world.GetEngine().AddModule(
              std::make_unique<RenderModule>(std::make_unique<NullRenderBackend>(64, 64), RenderSettings{}))) {
        SpawnCamera({0, 0, -10}, {0, 0, 0});
        for (int i = 0; i < 50; ++i) {
            // Ten columns by five rows in view of the camera; cube 37 sits at x 0.4, y 0.1.
            SpawnShape(PrimitiveType::Cube, {0.2f * static_cast<float>(i % 10) - 1, 0.2f * static_cast<float>(i / 10) - 0.5f, 0},
                       Color::White());
        }
        // The only green one, so its instance can be found in the plan by colour.
        piece = &SpawnShape(PrimitiveType::Cube, {0, 0, 0}, Color::Green());
        world.Step();
    }

    // Counts over all batches of the frame. With the fixture's single camera, each visible
    // renderer counts once.
    std::size_t Drawn() const {
        std::size_t count = 0;
        for (const DrawBatch& batch : module.LastFrame().batches) count += batch.instanceCount;
        return count;
    }

    // The instance drawn in the piece's colour, if any.
    const DrawInstance* Find(Color color) const {
        // Returns the first exact match, so it identifies a renderer only if its colour is unique;
        // white would give any of the fifty cubes. The pointer leads into the last plan, so search
        // again after a step.
        for (const DrawInstance& instance : module.LastFrame().instances) {
            if (instance.color == color) return &instance;
        }
        // The rows also use null to show that something is no longer drawn.
        return nullptr;
    }

    // Declared before the module, which is added to this world's engine during construction. The
    // members are public because the functions in the table below are not part of the class.
    TestWorld world;
    RenderModule& module;
    MeshRenderer* piece = nullptr;
};

TEST_F(KeptRenderersTest, AStillFrameLooksAtNoRenderer) {
    world.Step();
    // Nothing is refreshed, yet all 51 instances are still in the plan.
    EXPECT_EQ(RenderWorld::Current().Cells().LastRefreshed(), 0u);
    EXPECT_EQ(Drawn(), 51u);
}

// The change runs before the counted step and the check after it. The check receives the whole
// fixture, so it can make further changes and steps of its own.
struct ChangeRow {
    const char* name;
    std::function<void(MeshRenderer&)> change;
    std::function<void(KeptRenderersTest&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChangeRow. Failures then show the row's name, not the raw bytes of the struct.
void PrintTo(const ChangeRow& row, std::ostream* out) { *out << row.name; }

class KeptRendererChange : public KeptRenderersTest, public ::testing::WithParamInterface<ChangeRow> {};

TEST_P(KeptRendererChange, ShowsInTheNextFrameAndOnlyItIsLookedAt) {
    GetParam().change(*piece);
    world.Step();
    // Read before the check, because some checks step again and would replace the count. The bound
    // is an upper one, so a change that needs no refresh passes too.
    EXPECT_LE(RenderWorld::Current().Cells().LastRefreshed(), 1u);
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KeptRendererChange,
    ::testing::Values(
        ChangeRow{"Moved",
                  [](MeshRenderer& renderer) { renderer.GetTransform().SetPosition({0.5f, 0.25f, 0}); },
                  [](KeptRenderersTest& test) {
                      const DrawInstance* drawn = test.Find(Color::Green());
                      ASSERT_NE(drawn, nullptr);
                      EXPECT_EQ(drawn->model.GetPosition(), (Vector3{0.5f, 0.25f, 0}));
                  }},
        ChangeRow{"MovedWithItsParent",
                  [](MeshRenderer& renderer) {
                      SceneObject& parent = SceneObject::Create("Parent");
                      renderer.GetTransform().SetParent(&parent.GetTransform(), false);
                      // The parent is what moves here, after the piece was attached at its origin;
                      // the move must still reach the piece, whose world position becomes the
                      // parent's.
                      parent.GetTransform().SetPosition({-0.5f, 0, 0});
                  },
                  [](KeptRenderersTest& test) {
                      const DrawInstance* drawn = test.Find(Color::Green());
                      ASSERT_NE(drawn, nullptr);
                      EXPECT_EQ(drawn->model.GetPosition(), (Vector3{-0.5f, 0, 0}));
                  }},
        ChangeRow{"MovedOutOfView",
                  [](MeshRenderer& renderer) { renderer.GetTransform().SetPosition({0, 0, -20}); },
                  [](KeptRenderersTest& test) {
                      // The piece now lies behind the camera at z -10, so only the white cubes
                      // remain.
                      EXPECT_EQ(test.Drawn(), 50u);
                  }},
        ChangeRow{"Recoloured",
                  [](MeshRenderer& renderer) { renderer.GetMaterial().SetMainColor(Color::Red()); },
                  [](KeptRenderersTest& test) {
                      EXPECT_NE(test.Find(Color::Red()), nullptr);
                      // The old colour must be gone as well, or the piece could be drawn twice.
                      EXPECT_EQ(test.Find(Color::Green()), nullptr);
                  }},
        ChangeRow{"GivenAnotherMaterial",
                  [](MeshRenderer& renderer) {
                      auto blue = std::make_shared<Material>("Blue", ShaderKind::Unlit);
                      blue->SetMainColor(Color::Blue());
                      // Unlike the row above, the material object itself is replaced, not edited.
                      renderer.SetSharedMaterial(blue);
                  },
                  [](KeptRenderersTest& test) {
                      EXPECT_NE(test.Find(Color::Blue()), nullptr);
                  }},
        ChangeRow{"MovedToALayerTheCameraSkips",
                  [](MeshRenderer& renderer) {
                      renderer.Owner().SetLayer(Layers::DRAWING);
                      // The fixture spawns one camera, so the first is the one that draws. The
                      // white cubes are on a layer the mask still includes.
                      Camera::AllCameras().front()->cullingMask = Layers::ALL & ~Layers::MaskOf(Layers::DRAWING);
                  },
                  [](KeptRenderersTest& test) {
                      EXPECT_EQ(test.Find(Color::Green()), nullptr);
                      EXPECT_EQ(test.Drawn(), 50u);
                  }},
        ChangeRow{"MovedToALayerAloneInItsKey",
                  [](MeshRenderer& renderer) { renderer.SetMesh(PrimitiveMesh::Get(PrimitiveType::Cylinder)); },
                  [](KeptRenderersTest& test) {
                      // The only renderer of its draw key: the key must outlive its move.
                      test.piece->Owner().SetLayer(Layers::DRAWING);
                      // The second frame shows that the piece is still drawn once its change of
                      // layer has been dealt with.
                      test.world.Step(2);
                      EXPECT_NE(test.Find(Color::Green()), nullptr);
                  }},
        ChangeRow{"Hidden",
                  [](MeshRenderer& renderer) { renderer.SetEnabled(false); },
                  [](KeptRenderersTest& test) {
                      EXPECT_EQ(test.Drawn(), 50u);
                  }},
        ChangeRow{"GivenAnotherMesh",
                  [](MeshRenderer& renderer) { renderer.SetMesh(PrimitiveMesh::Get(PrimitiveType::Sphere)); },
                  [](KeptRenderersTest& test) {
                      const FramePlan& plan = test.module.LastFrame();
                      // The sphere can no longer share the cubes' batch. Only the sum is checked,
                      // so the order of the two batches does not matter.
                      ASSERT_EQ(plan.batches.size(), 2u);
                      EXPECT_EQ(plan.batches[0].instanceCount + plan.batches[1].instanceCount, 51u);
                  }},
        ChangeRow{"ItsMeshGrownIntoView",
                  [](MeshRenderer& renderer) {
                      // Out of view until its own mesh reaches back into it.
                      auto mesh = std::make_shared<Mesh>("Grown");
                      mesh->SetVertices({{-0.1f, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}});
                      mesh->SetTriangles({0, 1, 2});
                      renderer.SetMesh(mesh);
                      // The triangle reaches just 0.1 from its origin, so at height 20 none of it
                      // is in view.
                      renderer.GetTransform().SetPosition({0, 20, 0});
                  },
                  [](KeptRenderersTest& test) {
                      EXPECT_EQ(test.Drawn(), 50u);
                      // Vertices at -20 under an object at height 20 land at world height 0, in
                      // view again. Only the mesh is edited, with no call on the renderer, so the
                      // change has to be noticed through the mesh.
                      test.piece->GetMesh()->SetVertices({{-0.1f, -20, 0}, {0.1f, -20, 0}, {0, 0.1f, 0}});
                      test.world.Step();
                      EXPECT_EQ(test.Drawn(), 51u);
                  }}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST_F(KeptRenderersTest, DestroyedRenderersAreForgotten) {
    // Takes effect at once, without waiting for a step, so the piece pointer must not be used from
    // here on.
    DestroyImmediate(piece->Owner());
    world.Step();
    EXPECT_EQ(Drawn(), 50u);
    // Counts what is kept, not what is drawn, so an entry left behind but not visible would be
    // caught.
    EXPECT_EQ(RenderWorld::Current().Cells().Count(), 50u);
}

TEST_F(KeptRenderersTest, ObjectsLargerThanACellAreDrawnWhereverTheirMiddleIs) {
    MeshRenderer& floor = SpawnShape(PrimitiveType::Cube, {0, -30, 0}, Color::Blue());
    // Scaled to a height of 59 around y -30, the cube's top edge is at -30 + 29.5 = -0.5, level
    // with the lowest row of white cubes. Its middle is far below the view, so finding it by its
    // centre alone would miss it.
    floor.GetTransform().SetLocalScale({100, 59, 1});
    world.Step();
    EXPECT_NE(Find(Color::Blue()), nullptr);
}

}  // namespace
}  // namespace ballpoint
