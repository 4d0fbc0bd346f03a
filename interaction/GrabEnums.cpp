/*
 * Gives the grab enums their text names for the content layer, with one registration object per
 * enum pairing each enumerator with its own spelling. The objects are constants at namespace
 * scope, so their constructors do the work during static initialisation and no function here has
 * to be called. C++ cannot list an enum's members by itself, so an enumerator added to the header
 * needs its pair added here by hand; the compiler does not report a missing one.
 */
#include "interaction/GrabEnums.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {

// Inherit also appears in HoldType's table; the two pairs sit under different enum names and carry
// different C++ types.
const EnumRegistration<GrabButton> GRAB_BUTTON("GrabButton", {{"Grip", GrabButton::Grip},
                                                             {"Trigger", GrabButton::Trigger},
                                                             {"Inherit", GrabButton::Inherit}});
const EnumRegistration<HoldType> HOLD_TYPE("HoldType", {{"HoldDown", HoldType::HoldDown},
                                                       {"Toggle", HoldType::Toggle},
                                                       {"Inherit", HoldType::Inherit}});
const EnumRegistration<GrabType> GRAB_TYPE("GrabType", {{"Snap", GrabType::Snap}, {"Precise", GrabType::Precise}});
// Not listed by number: None is 2, PhysicsJoint 0 and Kinematic 1. Each pair names the enumerator
// itself, so moving a row changes no value, and a stored zero means PhysicsJoint rather than None.
const EnumRegistration<GrabPhysics> GRAB_PHYSICS("GrabPhysics", {{"None", GrabPhysics::None},
                                                                {"PhysicsJoint", GrabPhysics::PhysicsJoint},
                                                                {"FixedJoint", GrabPhysics::FixedJoint},
                                                                {"Velocity", GrabPhysics::Velocity},
                                                                {"Kinematic", GrabPhysics::Kinematic}});
const EnumRegistration<OtherGrabBehavior> OTHER_GRAB("OtherGrabBehavior", {{"None", OtherGrabBehavior::None},
                                                                          {"SwapHands", OtherGrabBehavior::SwapHands},
                                                                          {"DualGrab", OtherGrabBehavior::DualGrab}});
// None is 1 here, 3 for the rotation type and 2 for the drop mechanic, so a zero selects Lerp or
// Drop instead of switching the behaviour off.
const EnumRegistration<TwoHandedPositionType> TWO_POSITION("TwoHandedPositionType",
                                                           {{"Lerp", TwoHandedPositionType::Lerp},
                                                            {"None", TwoHandedPositionType::None}});
const EnumRegistration<TwoHandedRotationType> TWO_ROTATION("TwoHandedRotationType",
                                                           {{"Lerp", TwoHandedRotationType::Lerp},
                                                            {"Slerp", TwoHandedRotationType::Slerp},
                                                            {"LookAtSecondary", TwoHandedRotationType::LookAtSecondary},
                                                            {"None", TwoHandedRotationType::None}});
const EnumRegistration<TwoHandedDropMechanic> TWO_DROP("TwoHandedDropMechanic",
                                                       {{"Drop", TwoHandedDropMechanic::Drop},
                                                        {"Transfer", TwoHandedDropMechanic::Transfer},
                                                        {"None", TwoHandedDropMechanic::None}});
const EnumRegistration<TwoHandedLookDirection> TWO_LOOK("TwoHandedLookDirection",
                                                        {{"Horizontal", TwoHandedLookDirection::Horizontal},
                                                         {"Vertical", TwoHandedLookDirection::Vertical}});
// The numbers jump from Rock at 4 to PistolGrip at 50, so a row's position cannot stand in for the
// pose's value.
const EnumRegistration<HandPoseId> HAND_POSE("HandPoseId", {{"Default", HandPoseId::Default},
                                                           {"Generic", HandPoseId::Generic},
                                                           {"PingPongBall", HandPoseId::PingPongBall},
                                                           {"Controller", HandPoseId::Controller},
                                                           {"Rock", HandPoseId::Rock},
                                                           {"PistolGrip", HandPoseId::PistolGrip}});

}  // namespace

}  // namespace ballpoint
