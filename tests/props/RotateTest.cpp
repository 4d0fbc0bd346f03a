#include "props/Rotate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/MathPrint.h"
#include "engine/math/Quaternion.h"
#include "tests/support/RowName.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

struct TurnRow {
    const char* name;
    float speed;
    Vector3 startEuler;
    int frames;
    float frameTime;
};
void PrintTo(const TurnRow& row, std::ostream* out) { *out << row.name; }

class Turning : public testing::TestWithParam<TurnRow> {};

// After n frames the object has turned by speed × n × frame time about its own downward axis:
// its own up stays where it was and its forward has swept that angle about it.
TEST_P(Turning, TurnsAboutItsOwnDownAxisBySpeedTimesFrameTime) {
    const TurnRow& row = GetParam();
    TestWorld world(row.frameTime, row.frameTime);
    SceneObject& object = world.Spawn("Windmill");
    object.GetTransform().SetEulerAngles(row.startEuler);
    const Quaternion start = object.GetTransform().Rotation();
    object.AddComponent<Rotate>().speed = row.speed;
    world.Step(row.frames);

    const float angle = row.speed * row.frameTime * static_cast<float>(row.frames);
    const Quaternion expected = start * Quaternion::AngleAxis(angle, Vector3::Down());
    const Transform& turned = object.GetTransform();
    EXPECT_TRUE(Vector3::Approximately(turned.Up(), start * Vector3::Up(), 1e-4f)) << turned.Up();
    EXPECT_TRUE(Vector3::Approximately(turned.Forward(), expected * Vector3::Forward(), 1e-4f))
        << turned.Forward() << " vs " << expected * Vector3::Forward();
}

INSTANTIATE_TEST_SUITE_P(Rows, Turning,
                         testing::Values(TurnRow{"DefaultSpeedUpright", 10, {0, 0, 0}, 45, 0.1f},
                                         TurnRow{"FastOnItsSide", 90, {0, 0, 90}, 10, 0.05f},
                                         TurnRow{"BackwardsTilted", -45, {30, 20, 0}, 24, 1.0f / 72.0f}),
                         RowName{});

TEST(RotateTest, SeenFromAboveItTurnsAnticlockwise) {
    TestWorld world(0.1f, 0.1f);
    SceneObject& object = world.Spawn("Marker");
    object.AddComponent<Rotate>().speed = 90;
    world.Step(10);  // a quarter turn
    // Anticlockwise from above, with x to the right and z ahead: ahead turns to the left.
    EXPECT_TRUE(Vector3::Approximately(object.GetTransform().Forward(), Vector3::Left(), 1e-4f))
        << object.GetTransform().Forward();
}

}  // namespace
}  // namespace ballpoint
