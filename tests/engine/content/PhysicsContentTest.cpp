/*
 * Checks how physics components are read from scene text, in two parts. The first loads a single
 * scene holding several kinds of body, collider and joint, then compares their getters with the
 * authored values, including some fields left at their defaults. The second runs a table of bad
 * components through the same loader and compares the whole error message, from file and object
 * path to field and reason.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathPrint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/ContentTestScenes.h"

namespace ballpoint {
namespace {

// Finds the component of type T on the object at the path. The null check on object lets a wrong
// path be reported as a test failure before the component lookup; the path and component must both
// exist for the returned reference to be usable.
template <class T>
T& Get(const Scene& scene, std::string_view path) {
    SceneObject* object = FindInScene(scene, path);
    EXPECT_NE(object, nullptr) << path;
    T* component = object ? object->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << path;
    return *component;
}

TEST(PhysicsContent, EveryPhysicsComponentReadsItsFields) {
    // The scene below names no asset files, so the folder needs no test assets written into it. It
    // still has to be created before the library that uses its root.
    ContentFolder folder;
    ContentLibrary library(folder.Root());
    Scene scene("Physics");
    auto loaded = library.LoadSceneText(R"({"objects": [
        {"name": "Ball", "id": "ball", "components": [
            {"type": "RigidBody", "fields": {"mass": 0.2, "drag": 0.5, "angularDrag": 1, "useGravity": false,
                "isKinematic": true, "interpolation": "Interpolate", "collisionDetectionMode": "ContinuousDynamic",
                "constraints": ["FreezePositionY", "FreezeRotation"]}},
            {"type": "SphereCollider", "fields": {"radius": 0.03, "center": [0, 0.01, 0]}}]},
        {"name": "Finish", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.2, 0.05, 0.3], "center": [0, 1, 0]}}]},
        {"name": "Piece", "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.01, "height": 0.1, "direction": "Z"}},
            {"type": "MeshCollider", "enabled": false, "fields": {"convex": true}}]},
        {"name": "Knob", "components": [{"type": "RigidBody"},
            {"type": "ConfigurableJoint", "fields": {"connectedBody": {"ref": "ball"}, "xMotion": "Limited",
                "angularYMotion": "Locked", "linearLimit": {"limit": 0.1}, "xDrive": {"positionSpring": 50},
                "rotationDriveMode": "Slerp", "anchor": [0, 0.5, 0], "autoConfigureConnectedAnchor": false}},
            {"type": "FixedJoint", "fields": {"enableCollision": true}}]},
        {"name": "Player", "components": [
            {"type": "CharacterCapsule", "fields": {"height": 1.6, "radius": 0.2, "center": [0, 0.8, 0],
                "skinWidth": 0.01, "stepOffset": 0.1, "slopeLimit": 30}}]}
    ]})",
                                        "content/scenes/Physics.json", scene);
    // Everything below looks up loaded objects, so there is no point in going on after a failed
    // load.
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();

    // Kept as a reference because the joint check further down compares its address.
    const auto& body = Get<RigidBody>(scene, "Ball");
    EXPECT_FLOAT_EQ(body.Mass(), 0.2f);
    EXPECT_FLOAT_EQ(body.Drag(), 0.5f);
    EXPECT_FLOAT_EQ(body.AngularDrag(), 1);
    EXPECT_FALSE(body.UseGravity());
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.Interpolation(), RigidBodyInterpolation::Interpolate);
    EXPECT_EQ(body.CollisionDetection(), CollisionDetectionMode::ContinuousDynamic);
    // The JSON lists the constraints by name, and the reader must combine them into one set of
    // flags.
    EXPECT_EQ(body.Constraints(), RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotation);
    const auto& sphere = Get<SphereCollider>(scene, "Ball");
    EXPECT_FLOAT_EQ(sphere.Radius(), 0.03f);
    EXPECT_EQ(sphere.Center(), (Vector3{0, 0.01f, 0}));
    // The file does not mention isTrigger for the sphere, so this checks the default; the box
    // below sets it to true.
    EXPECT_FALSE(sphere.IsTrigger());

    const auto& box = Get<BoxCollider>(scene, "Finish");
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_EQ(box.Size(), (Vector3{0.2f, 0.05f, 0.3f}));
    EXPECT_EQ(box.Center(), (Vector3{0, 1, 0}));

    const auto& capsule = Get<CapsuleCollider>(scene, "Piece");
    EXPECT_FLOAT_EQ(capsule.Radius(), 0.01f);
    EXPECT_FLOAT_EQ(capsule.Height(), 0.1f);
    // The axis is authored by name, like the other enums in this scene.
    EXPECT_EQ(capsule.Direction(), CapsuleAxis::Z);
    EXPECT_TRUE(Get<MeshCollider>(scene, "Piece").Convex());
    // In the JSON, enabled stands beside fields and not inside it, since it belongs to the
    // component in general. The collider is still created and readable while disabled.
    EXPECT_FALSE(Get<MeshCollider>(scene, "Piece").IsEnabled());

    // Knob carries a RigidBody without a fields entry and two joints, so this also shows that
    // fields may be left out and that both joints load side by side.
    const auto& joint = Get<ConfigurableJoint>(scene, "Knob");
    // The reference names the object id "ball", while the field wants a body, so the loader has to
    // pick the RigidBody on that object.
    EXPECT_EQ(joint.ConnectedBody(), &body);
    EXPECT_EQ(joint.XMotion(), JointMotion::Limited);
    // Not in the file: an axis left out stays Free, even though x beside it is Limited.
    EXPECT_EQ(joint.YMotion(), JointMotion::Free);
    EXPECT_EQ(joint.AngularYMotion(), JointMotion::Locked);
    // The limit, like the drive on the next line, is a nested JSON object whose members are read
    // one by one.
    EXPECT_FLOAT_EQ(joint.LinearLimit().limit, 0.1f);
    EXPECT_FLOAT_EQ(joint.XDrive().positionSpring, 50);
    EXPECT_EQ(joint.RotationDrive(), RotationDriveMode::Slerp);
    EXPECT_EQ(joint.Anchor(), (Vector3{0, 0.5f, 0}));
    EXPECT_FALSE(joint.AutoConfigureConnectedAnchor());
    EXPECT_TRUE(Get<FixedJoint>(scene, "Knob").EnableCollision());
    // No connectedBody is given here, so it must be null and must not pick up the body of the
    // other joint on Knob.
    EXPECT_EQ(Get<FixedJoint>(scene, "Knob").ConnectedBody(), nullptr);

    const auto& player = Get<CharacterCapsule>(scene, "Player");
    EXPECT_FLOAT_EQ(player.Height(), 1.6f);
    EXPECT_FLOAT_EQ(player.Radius(), 0.2f);
    EXPECT_EQ(player.Center(), (Vector3{0, 0.8f, 0}));
    EXPECT_FLOAT_EQ(player.SkinWidth(), 0.01f);
    EXPECT_FLOAT_EQ(player.StepOffset(), 0.1f);
    EXPECT_FLOAT_EQ(player.SlopeLimit(), 30);
}

// One bad component and the complaint it must cause.
struct PhysicsErrorRow {
    std::string name;
    // Complete JSON text of a single component, pasted into the components array.
    std::string component;  // on Table/Top
    // Only the part after the file and object path, which the test puts in front itself.
    std::string message;
};

// Lets GoogleTest show the row's name when a case fails.
std::ostream& operator<<(std::ostream& out, const PhysicsErrorRow& row) { return out << row.name; }

class PhysicsContentErrors : public ::testing::TestWithParam<PhysicsErrorRow> {};

TEST_P(PhysicsContentErrors, StopTheLoadWithOneLineNamingThePlace) {
    ContentFolder folder;
    ContentLibrary library(folder.Root());
    Scene scene("Broken");
    // The component sits on a nested object so that the error has to give a path of two names,
    // Table/Top.
    auto loaded = library.LoadSceneText(R"({"objects": [{"name": "Table", "children": [{"name": "Top",
        "components": [)" + GetParam().component + "]}]}]}",
                                        "content/scenes/Broken.json", scene);
    // The message is meaningful only after a failure, so a load that succeeds ends the test here.
    ASSERT_FALSE(loaded);
    // Compares the complete text, so a second error or a trailing newline would fail as well.
    EXPECT_EQ(loaded.ErrorMessage(), "content/scenes/Broken.json: Table/Top: " + GetParam().message);
}

// Each row isolates one rule. A mass of 0 is the excluded lower bound itself. 3e38 still fits into
// a float, whose maximum is about 3.4e38, so only the upper limit of 100000 can reject it. The
// constraint error names the list index, here [0]. In the last row "self" is the id of the
// FixedJoint, so the id is known but refers to the wrong type.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfPhysicsError, PhysicsContentErrors,
    ::testing::Values(
        PhysicsErrorRow{"NegativeBoxSize", R"({"type": "BoxCollider", "fields": {"size": [1, -1, 1]}})",
                        "component \"BoxCollider\" field \"size\": must not be negative"},
        PhysicsErrorRow{"MasslessBody", R"({"type": "RigidBody", "fields": {"mass": 0}})",
                        "component \"RigidBody\" field \"mass\": must be above 0"},
        PhysicsErrorRow{"BodyOfTheFloatRange", R"({"type": "RigidBody", "fields": {"mass": 3e38}})",
                        "component \"RigidBody\" field \"mass\": must be at most 100000 kg"},
        PhysicsErrorRow{"UnknownConstraint", R"({"type": "RigidBody", "fields": {"constraints": ["FreezeY"]}})",
                        "component \"RigidBody\" field \"constraints[0]\": unknown value \"FreezeY\" of "
                        "RigidBodyConstraints (one of None, FreezePositionX, FreezePositionY, FreezePositionZ, "
                        "FreezeRotationX, FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, "
                        "FreezeAll)"},
        PhysicsErrorRow{"JointToAnObjectWithoutABody",
                        R"({"type": "FixedJoint", "id": "self", "fields": {"connectedBody": {"ref": "self"}}})",
                        "component \"FixedJoint\" field \"connectedBody\": id \"self\" is not a RigidBody"}),
    [](const ::testing::TestParamInfo<PhysicsErrorRow>& row) { return row.param.name; });

}  // namespace
}  // namespace ballpoint
