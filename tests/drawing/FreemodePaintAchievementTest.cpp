#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "drawing/DrawAndGrabManager.h"
#include "drawing/FreemodePaintAchievement.h"
#include "engine/services/ServicesModule.h"
#include "engine/services/ServicesRequestKind.h"
#include "flow/LevelManager.h"
#include "input/InputBridge.h"
#include "platform/OculusPlatform.h"
#include "tests/drawing/DrawingRig.h"
#include "tests/platform/PlatformObjects.h"
#include "tests/support/RowName.h"

namespace ballpoint {
namespace {

// Widths and lengths that binary fractions carry exactly, so that the paint left is exact: a
// 0.25 m segment 1/32 m wide costs 19.53125.
constexpr float WIDTH = 0.03125f;
constexpr float LENGTH = 0.25f;
constexpr float COST = 19.53125f;
constexpr Vector3 START{0, 1, 0};

// The drawing's fixture with the platform services and free mode's achievement watching it.
struct AchievementRig {
    AchievementRig() {
        OculusPlatform::ResetRunState();
        ServicesOptions options;
        options.answerDelay = 0;
        ServicesDefinitions definitions("1234", {{FreemodePaintAchievement::ACHIEVEMENT, AchievementKind::Simple, 1}},
                                        {});
        services = &rig.world.GetEngine().AddModule(std::make_unique<ServicesModule>(std::move(definitions), options));
        SpawnPlatform();
        SceneObject& object = rig.world.Spawn("FreemodePaintAchievement");
        object.SetActive(false);
        achievement = &object.AddComponent<FreemodePaintAchievement>();
        achievement->levelManager = rig.level;
        object.SetActive(true);
        rig.manager->SetLineWidth(WIDTH);
        rig.world.Step();
    }
    ~AchievementRig() { OculusPlatform::ResetRunState(); }

    // One segment of `length` along x from where the right hand's stroke is, trigger held.
    void DrawSegment(float length) {
        rig.input->RightTrigger = 1;
        rig.world.Step();
        rig.MoveRight(rig.rightTip->Position() + Vector3{length, 0, 0});
        rig.world.Step();
    }
    int Unlocks() const { return services->RequestCount(ServicesRequestKind::UnlockAchievement); }
    // Whether the services hold the achievement unlocked, as they answer.
    bool Unlocked() {
        bool unlocked = false;
        services->GetAchievements([&unlocked](const ServicesAnswer<std::vector<AchievementState>>& answer) {
            if (answer.IsError()) return;
            for (const AchievementState& state : answer.Value()) unlocked = unlocked || state.unlocked;
        });
        rig.world.Step();
        return unlocked;
    }

    DrawingRig rig;
    ServicesModule* services = nullptr;
    FreemodePaintAchievement* achievement = nullptr;
};

struct PaintLeftRow {
    const char* name;
    float paintBefore;
    bool unlocked;
    friend void PrintTo(const PaintLeftRow& row, std::ostream* out) { *out << row.name; }
};

class FreemodePaint : public ::testing::TestWithParam<PaintLeftRow> {};

TEST_P(FreemodePaint, APieceThatLeavesAtMostOnePaintUnlocksTheAchievement) {
    const PaintLeftRow& row = GetParam();
    AchievementRig t;
    t.rig.SetPaint(row.paintBefore);
    t.rig.MoveRight(START);
    t.DrawSegment(LENGTH);
    ASSERT_EQ(t.rig.SegmentCount(), 1);
    EXPECT_EQ(t.Unlocks(), row.unlocked ? 1 : 0) << "paint left " << t.rig.Paint();
    EXPECT_EQ(t.Unlocked(), row.unlocked);
}

INSTANTIATE_TEST_SUITE_P(Rows, FreemodePaint,
                         ::testing::Values(PaintLeftRow{"LeavesExactlyOne", COST + 1, true},
                                           PaintLeftRow{"LeavesOnePointZeroOne", COST + 1.01f, false},
                                           PaintLeftRow{"LeavesAHalf", COST + 0.5f, true},
                                           PaintLeftRow{"LeavesPlenty", 1000, false}),
                         RowName{});

// Every further piece drawn while the paint stays low asks again; switched off, it hears nothing.
TEST(FreemodePaint, EveryPieceOnLowPaintAsksAgainWhileTheCheckIsOn) {
    AchievementRig t;
    t.rig.SetPaint(COST + 1);
    t.rig.MoveRight(START);
    t.DrawSegment(LENGTH);
    ASSERT_EQ(t.Unlocks(), 1);

    // Thin enough for the last paint: a 1 mm stroke costs 2.5 a metre (the first segment after the
    // change still has to be longer than the old width).
    t.rig.manager->SetLineWidth(0.001f);
    t.DrawSegment(0.04f);
    ASSERT_EQ(t.rig.SegmentCount(), 2);
    EXPECT_EQ(t.Unlocks(), 2);

    t.achievement->SetEnabled(false);
    t.DrawSegment(0.04f);
    ASSERT_EQ(t.rig.SegmentCount(), 3);
    EXPECT_EQ(t.Unlocks(), 2);
}

}  // namespace
}  // namespace ballpoint
