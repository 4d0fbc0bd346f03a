#include <gtest/gtest.h>

#include <vector>

#include "drawing/DrawAndGrabManager.h"
#include "drawing/DrawingSphere.h"
#include "drawing/FreemodePaintAchievement.h"
#include "drawing/Palette.h"
#include "drawing/Rubber.h"
#include "drawing/StaticRubber.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/ServicesModule.h"
#include "engine/settings/Settings.h"
#include "flow/LevelManager.h"
#include "interaction/Grabbable.h"
#include "interaction/Slider.h"
#include "platform/OculusPlatform.h"
#include "tests/integration/ControllerPlayer.h"
#include "tests/integration/ControllerSession.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/StrokeMoves.h"

namespace ballpoint {
namespace {

constexpr int SECOND = ControllerPlayer::SECOND;
constexpr Vector3 LIFT{0, 0.1f, 0};

// A scene as the executable loads it, fresh settings and services, with a right controller.
struct Played : ControllerSession {
    explicit Played(const char* scene) : ControllerSession(scene) {}

    // A stroke with the trigger held, and the hand lifted off its end.
    void Stroke(Vector3 from, Vector3 to) {
        player.MoveTipTo(from, StrokeMoves::APPROACH_FRAMES);
        player.SetDrawing(true);
        player.Wait(StrokeMoves::STILL_FRAMES);
        player.MoveTipTo(to, 60);
        StrokeMoves::LiftOff(player, to + LIFT);
    }
};

Color PieceColor(const DrawingSphere& piece) {
    const MeshRenderer* renderer = piece.Owner().GetComponentInChildren<MeshRenderer>(true);
    return renderer ? const_cast<MeshRenderer*>(renderer)->GetMaterial().GetColor(Material::MAIN_COLOR)
                    : Color::Clear();
}

// In Level1 the hand slides the palette's knob sideways, draws a stroke, which comes out in the
// colour now under the knob, then takes the rubber from its shelf and rubs the stroke away: every
// piece goes and the paint it cost comes back.
TEST(PaletteAndErasersTest, TheHandPicksAColourDrawsWithItAndRubsTheStrokeAway) {
    Played t("Level1");
    ASSERT_TRUE(t.loaded);
    ControllerPlayer& player = t.player;
    LevelManager* level = LevelManager::Instance();
    Palette* palette = FindFirst<Palette>();
    ASSERT_TRUE(level && palette && palette->roundSlider);
    const Color first = DrawAndGrabManager::currentColor;
    EXPECT_EQ(first, palette->pickedColor);
    EXPECT_NE(first, Color::Black()) << "a first run's knob stands on the disk";
    EXPECT_EQ(level->paint->GetComponent<MeshRenderer>()->GetMaterial().GetColor(Material::MAIN_COLOR), first);

    Transform& knob = palette->roundSlider->GetTransform();
    const float startX = knob.LocalPosition().x;
    player.Drag(knob, knob.Parent()->Right() * 0.05f, 40);
    player.MoveTipTo(ControllerPlayer::REST, 30);
    player.Wait(SECOND);
    EXPECT_GT(knob.LocalPosition().x, startX + 0.03f) << "the knob went along with the hand";
    EXPECT_LT(knob.LocalPosition().x, 0.032f) << "and stopped at the end of its travel when let go";
    const Color picked = DrawAndGrabManager::currentColor;
    EXPECT_NE(picked, first);
    EXPECT_EQ(picked, palette->pickedColor);
    EXPECT_EQ(level->paint->GetComponent<MeshRenderer>()->GetMaterial().GetColor(Material::MAIN_COLOR), picked);
    // Stored at the knob's last change of percentage, so within a percent of its travel.
    EXPECT_NEAR(Settings::GetFloat(Palette::SLIDER_X), knob.LocalPosition().x, 0.001f);
    EXPECT_NEAR(Settings::GetFloat(Palette::SLIDER_Z), knob.LocalPosition().z, 0.001f);

    // Across the space in front of the player, above the rubber's shelf.
    const float paintBefore = level->paintingCapacity;
    t.Stroke({-0.12f, 0.95f, 0.36f}, {0.04f, 0.95f, 0.36f});
    std::vector<Ref<DrawingSphere>> pieces;
    for (DrawingSphere* piece : FindAll<DrawingSphere>()) pieces.emplace_back(piece);
    ASSERT_GE(pieces.size(), 5u);
    for (const Ref<DrawingSphere>& piece : pieces) EXPECT_EQ(PieceColor(*piece), picked);
    EXPECT_LT(level->paintingCapacity, paintBefore);

    Rubber* rubber = FindFirst<Rubber>();
    ASSERT_NE(rubber, nullptr);
    ASSERT_TRUE(rubber->hint && rubber->hint->ActiveInHierarchy()) << "the rubber's hint shows until it is taken";
    player.MoveTipTo(rubber->GetTransform().Position() + LIFT, 30);
    player.Grab(rubber->GetTransform());
    ASSERT_TRUE(rubber->GetComponent<Grabbable>()->BeingHeld);
    EXPECT_FALSE(rubber->hint->ActiveInHierarchy());
    player.MoveTipTo({-0.16f, 0.95f, 0.36f}, 40);
    player.MoveTipTo({0.08f, 0.95f, 0.36f}, 90);
    player.MoveTipTo({-0.16f, 0.95f, 0.36f}, 90);
    player.LetGo();
    player.MoveTipTo(ControllerPlayer::REST, 30);

    for (const Ref<DrawingSphere>& piece : pieces) EXPECT_FALSE(piece) << "a piece was left";
    EXPECT_NEAR(level->paintingCapacity, paintBefore, 1e-3f) << "every piece's paint came back";
}

// In free mode a piece carried into the eraser bin goes for its paint; and a stroke that leaves
// at most 1 paint unlocks "FreemodePaint" with the services.
TEST(PaletteAndErasersTest, FreeModeHasAnEraserBinAndItsPaintAchievement) {
    Played t("Freemode");
    ASSERT_TRUE(t.loaded);
    ControllerPlayer& player = t.player;
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    const FreemodePaintAchievement* achievement = FindFirst<FreemodePaintAchievement>();
    ASSERT_NE(achievement, nullptr);
    EXPECT_EQ(achievement->levelManager.Get(), level);
    const StaticRubber* bin = FindFirst<StaticRubber>();
    ASSERT_NE(bin, nullptr);
    const Vector3 binAt = bin->GetTransform().Position();

    // A short stroke beside the bin, then one of its pieces carried in.
    const Vector3 from = binAt + Vector3{-0.2f, 0.25f, 0};
    t.Stroke(from, from + Vector3{0, 0, 0.1f});
    std::vector<DrawingSphere*> pieces = FindAll<DrawingSphere>();
    ASSERT_FALSE(pieces.empty());
    const Ref<DrawingSphere> carried(pieces.front());
    const float cost = carried->paintUsage;
    const float paintDrawn = level->paintingCapacity;
    const Vector3 pieceAt = carried->GetTransform().Position();
    player.MoveTipTo(pieceAt + LIFT, 20);
    player.Grab(carried->GetTransform());
    ASSERT_TRUE(carried && carried->GetComponent<Grabbable>()->BeingHeld);
    player.MoveTipTo(binAt + LIFT * 2, 40);
    player.MoveTipTo(binAt, 30);
    player.Wait(5);
    EXPECT_FALSE(carried) << "the bin erased the piece in the hand";
    EXPECT_NEAR(level->paintingCapacity, paintDrawn + cost, 1e-4f);
    player.LetGo();
    player.MoveTipTo(binAt + LIFT * 3, 30);
    player.Wait(SECOND / 2);
    EXPECT_EQ(FindAll<DrawingSphere>().size(), pieces.size() - 1) << "only the carried piece went";

    ServicesModule& services = t.session.Services();
    EXPECT_EQ(services.RequestCount(ServicesRequestKind::UnlockAchievement), 0);
    level->paintingCapacity = 3;
    t.Stroke(from + Vector3{0, 0.1f, 0}, from + Vector3{0, 0.1f, 0.2f});
    EXPECT_LE(level->paintingCapacity, 1.0f);
    EXPECT_GE(services.RequestCount(ServicesRequestKind::UnlockAchievement), 1);
    bool unlocked = false;
    services.GetAchievements([&unlocked](const ServicesAnswer<std::vector<AchievementState>>& answer) {
        ASSERT_FALSE(answer.IsError()) << answer.GetError().message;
        for (const AchievementState& state : answer.Value()) {
            if (state.definition.name == FreemodePaintAchievement::ACHIEVEMENT) unlocked = state.unlocked;
        }
    });
    player.Wait(2);
    EXPECT_TRUE(unlocked);
}

}  // namespace
}  // namespace ballpoint
