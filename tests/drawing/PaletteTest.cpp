#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "drawing/DrawAndGrabManager.h"
#include "drawing/Palette.h"
#include "engine/core/Engine.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/settings/Settings.h"
#include "engine/settings/SettingsModule.h"
#include "engine/tween/TweenModule.h"
#include "flow/LevelManager.h"
#include "input/InputBridge.h"
#include "interaction/Slider.h"
#include "tests/drawing/DrawingRig.h"
#include "tests/engine/services/ScratchFolder.h"
#include "tests/support/RowName.h"
#include "ui/PauseUI.h"

namespace ballpoint {
namespace {

constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};
constexpr Color YELLOW{1, 1, 0, 1};
constexpr float DISK_SIZE = 0.1f;
// The knob's track, placed so that a first run's knob (-0.0092, y, 0.181) stands over the yellow
// quarter, at world (0.0208, 0.02, 0.03).
constexpr Vector3 TRACK{0.03f, 0.02f, -0.151f};
constexpr float KNOB_Y = 0.005f;

::testing::AssertionResult SameColor(Color actual, Color expected) {
    if (Color::Approximately(actual, expected, 1e-4f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                         << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << ")";
}

// Four colours in quarters, seen from above: -x -z red, +x -z green, -x +z blue, +x +z yellow.
std::shared_ptr<Texture> QuarterImage() {
    auto image = std::make_shared<Texture>(4, 4);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) image->SetPixel(x, y, y < 2 ? (x < 2 ? RED : GREEN) : (x < 2 ? BLUE : YELLOW));
    }
    return image;
}

// A palette as the table carries it: a flat disk at the origin (a box collider 0.1 m across, its
// image on a child's renderer), the knob over it on a track, a brush, the shared paint material
// and a paint box. Needs a physics module on the running engine.
struct PaletteObjects {
    PaletteObjects() {
        EnsureRenderersCopy();
        paintMaterial = std::make_shared<Material>("Paint");
        paintMaterial->SetColor(Material::MAIN_COLOR, Color::White());

        SceneObject& track = SceneObject::Create("Track");
        track.GetTransform().SetPosition(TRACK);
        SceneObject& knobObject = SceneObject::Create("Knob", &track.GetTransform());
        knobObject.GetTransform().SetLocalPosition({0.01f, KNOB_Y, 0.05f});
        knob = &knobObject.AddComponent<Slider>();

        SceneObject& brushObject = SceneObject::Create("Brush");
        brush = &brushObject.AddComponent<MeshRenderer>(nullptr, paintMaterial);

        SceneObject& disk = SceneObject::Create("Disk");
        disk.SetActive(false);
        disk.AddComponent<BoxCollider>().SetSize({DISK_SIZE, 0.004f, DISK_SIZE});
        auto image = std::make_shared<Material>("PaletteDisk");
        image->SetMainTexture(QuarterImage());
        SceneObject& shape = SceneObject::Create("Shape", &disk.GetTransform());
        shape.AddComponent<MeshRenderer>(nullptr, image);
        palette = &disk.AddComponent<Palette>();
        palette->roundSlider = knob;
        palette->paintRenderer = brush;
        palette->paintMaterial = paintMaterial;
        disk.SetActive(true);
    }

    Transform& Knob() const { return knob->GetTransform(); }
    // Puts the knob over a world point of the disk (its height kept).
    void KnobOver(float worldX, float worldZ) const {
        Knob().SetLocalPosition({worldX - TRACK.x, Knob().LocalPosition().y, worldZ - TRACK.z});
    }

    std::shared_ptr<Material> paintMaterial;
    Slider* knob = nullptr;
    MeshRenderer* brush = nullptr;
    Palette* palette = nullptr;
};

// A world for the palette alone: the drawing's fixture with physics added.
struct PaletteRig {
    PaletteRig() {
        rig.world.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        SceneObject& box = rig.world.Spawn("PaintBox");
        box.AddComponent<MeshRenderer>(nullptr, std::make_shared<Material>("PaintBox"));
        rig.level->paint = &box;
        objects = std::make_unique<PaletteObjects>();
        rig.world.Step();
    }

    Color PaintBox() const {
        return rig.level->paint->GetComponent<MeshRenderer>()->GetMaterial().GetColor(Material::MAIN_COLOR);
    }

    DrawingRig rig;
    std::unique_ptr<PaletteObjects> objects;
};

// One run of the game as far as the palette goes, its settings in the given store.
struct PaletteRun {
    explicit PaletteRun(std::unique_ptr<SettingsStore> store) {
        engine.AddModule(std::make_unique<TweenModule>());
        engine.AddModule(std::make_unique<SettingsModule>(std::move(store)));
        engine.AddModule(std::make_unique<PhysicsModule>());
        objects = std::make_unique<PaletteObjects>();
        engine.RunFrame();
    }

    Engine engine;
    std::unique_ptr<PaletteObjects> objects;
};

struct ColorRow {
    const char* name;
    float x, z;  // the world point under the knob
    Color picked;
    friend void PrintTo(const ColorRow& row, std::ostream* out) { *out << row.name; }
};

class PaletteColor : public ::testing::TestWithParam<ColorRow> {};

// Moving the knob sideways picks the colour under it (sampled bilinearly, opaque black off the
// disk) for the drawing, the brush, the shared paint and the paint box, and stores where it is.
TEST_P(PaletteColor, TheColourUnderTheKnobIsTheNewPaint) {
    const ColorRow& row = GetParam();
    PaletteRig t;
    const PaletteObjects& p = *t.objects;
    p.KnobOver(row.x, row.z);
    t.rig.world.Step();

    EXPECT_TRUE(SameColor(p.palette->pickedColor, row.picked));
    EXPECT_TRUE(SameColor(DrawAndGrabManager::currentColor, row.picked));
    EXPECT_TRUE(SameColor(p.brush->GetMaterial().GetColor(Material::MAIN_COLOR), row.picked));
    EXPECT_TRUE(SameColor(p.paintMaterial->GetColor(Material::MAIN_COLOR), row.picked));
    EXPECT_TRUE(SameColor(t.PaintBox(), row.picked));
    SettingsStore& store = t.rig.world.Settings();
    EXPECT_FLOAT_EQ(store.GetFloat(Palette::SLIDER_X), p.Knob().LocalPosition().x);
    EXPECT_FLOAT_EQ(store.GetFloat(Palette::SLIDER_Z), p.Knob().LocalPosition().z);
}

INSTANTIATE_TEST_SUITE_P(Rows, PaletteColor,
                         ::testing::Values(ColorRow{"NearLeft", -0.03f, -0.03f, RED},
                                           ColorRow{"NearRight", 0.03f, -0.03f, GREEN},
                                           ColorRow{"FarLeft", -0.03f, 0.03f, BLUE},
                                           // Halfway between the far texels: both blended evenly.
                                           ColorRow{"OnTheSeam", 0.0f, 0.03f, Color{0.5f, 0.5f, 0.5f, 1}},
                                           ColorRow{"BeyondTheDisk", 0.08f, 0.03f, Color::Black()}),
                         RowName{});

TEST(Palette, AFirstRunPutsTheKnobAtItsDefaultPlaceAndPaintsWithTheColourThere) {
    PaletteRig t;
    const PaletteObjects& p = *t.objects;
    EXPECT_TRUE(IsNear(p.Knob().LocalPosition(), {Palette::DEFAULT_SLIDER_X, KNOB_Y, Palette::DEFAULT_SLIDER_Z}))
        << "x and z from the defaults, the knob's own height kept";
    EXPECT_TRUE(SameColor(DrawAndGrabManager::currentColor, YELLOW));
    EXPECT_TRUE(SameColor(t.PaintBox(), YELLOW));
    EXPECT_FLOAT_EQ(t.rig.world.Settings().GetFloat(Palette::SLIDER_X), Palette::DEFAULT_SLIDER_X);
    EXPECT_FLOAT_EQ(t.rig.world.Settings().GetFloat(Palette::SLIDER_Z), Palette::DEFAULT_SLIDER_Z);
}

// The colour follows the slider's value, which only the knob's x makes: a move straight along z
// picks nothing new and stores nothing, until the knob next moves sideways.
TEST(Palette, OnlyASidewaysMoveOfTheKnobPicksAgain) {
    PaletteRig t;
    const PaletteObjects& p = *t.objects;
    p.KnobOver(-0.03f, 0.03f);
    t.rig.world.Step();
    ASSERT_TRUE(SameColor(DrawAndGrabManager::currentColor, BLUE));
    const float storedZ = t.rig.world.Settings().GetFloat(Palette::SLIDER_Z);

    p.KnobOver(-0.03f, -0.03f);
    t.rig.world.Step(3);
    EXPECT_TRUE(SameColor(DrawAndGrabManager::currentColor, BLUE));
    EXPECT_FLOAT_EQ(t.rig.world.Settings().GetFloat(Palette::SLIDER_Z), storedZ);

    p.KnobOver(-0.025f, -0.03f);
    t.rig.world.Step();
    EXPECT_TRUE(SameColor(DrawAndGrabManager::currentColor, RED));
    EXPECT_FLOAT_EQ(t.rig.world.Settings().GetFloat(Palette::SLIDER_Z), p.Knob().LocalPosition().z);
}

// Each new piece takes the colour picked before it was drawn; earlier pieces keep theirs.
TEST(Palette, NewPiecesAreDrawnInThePickedColour) {
    PaletteRig t;
    DrawingRig& rig = t.rig;
    const PaletteObjects& p = *t.objects;
    auto drawSegment = [&rig](float z) {
        rig.MoveRight({0, 1, z});
        rig.input->RightTrigger = 1;
        rig.world.Step();
        rig.MoveRight({0.1f, 1, z});
        rig.world.Step();
        rig.input->RightTrigger = 0;
        rig.world.Step();
    };
    p.KnobOver(-0.03f, 0.03f);
    rig.world.Step();
    drawSegment(0.5f);
    p.KnobOver(0.03f, -0.03f);
    rig.world.Step();
    drawSegment(0.7f);

    ASSERT_EQ(rig.Pieces().size(), 2u);
    EXPECT_TRUE(SameColor(rig.PieceRenderer(0)->GetMaterial().GetColor(Material::MAIN_COLOR), BLUE));
    EXPECT_TRUE(SameColor(rig.PieceRenderer(1)->GetMaterial().GetColor(Material::MAIN_COLOR), GREEN));
}

// After a pause the knob stands where it was last stored, not where it was pushed meanwhile.
TEST(Palette, ResumingFromAPausePutsTheKnobBackAtItsStoredPlace) {
    PaletteRig t;
    const PaletteObjects& p = *t.objects;
    SceneObject& pauseObject = t.rig.world.Spawn("Pause");
    PauseUI& pause = pauseObject.AddComponent<PauseUI>();
    p.KnobOver(-0.03f, 0.03f);
    t.rig.world.Step();
    const Vector3 stored = p.Knob().LocalPosition();

    pause.Show();
    p.KnobOver(-0.03f, -0.03f);
    t.rig.world.Step();
    pause.Hide();
    EXPECT_TRUE(IsNear(p.Knob().LocalPosition(), stored));
    EXPECT_TRUE(SameColor(DrawAndGrabManager::currentColor, BLUE));
}

// The knob's place reaches the settings file and the next run starts from it, colour and all.
TEST(Palette, TheKnobsPlaceIsKeptForTheNextRun) {
    ScratchFolder folder;
    auto open = [&folder] {
        auto store = SettingsStore::OpenInFolder(folder.Path());
        EXPECT_TRUE(store) << store.ErrorMessage();
        return store ? std::move(store).Value() : SettingsStore::InMemory();
    };
    Vector3 left;
    {
        PaletteRun first(open());
        ASSERT_TRUE(SameColor(DrawAndGrabManager::currentColor, YELLOW));
        first.objects->KnobOver(-0.03f, 0.03f);
        first.engine.RunFrame();
        ASSERT_TRUE(SameColor(DrawAndGrabManager::currentColor, BLUE));
        left = first.objects->Knob().LocalPosition();
    }
    DrawAndGrabManager::currentColor = Color::White();

    PaletteRun second(open());
    EXPECT_TRUE(IsNear(second.objects->Knob().LocalPosition(), left));
    EXPECT_TRUE(SameColor(second.objects->palette->pickedColor, BLUE));
    EXPECT_TRUE(SameColor(DrawAndGrabManager::currentColor, BLUE));
}

}  // namespace
}  // namespace ballpoint
