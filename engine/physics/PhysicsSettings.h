#pragma once

#include "engine/math/Vector3.h"

namespace ballpoint {

// World-wide tuning of the physics module, chosen for a world of small pieces (1-5 cm) and a ball
// a few centimetres across.
struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};
    int solverIterations = 10;

    // Colliders count as touching, for collision callbacks, within this distance.
    float contactOffset = 0.001f;
    // Contacts are prepared this far ahead so that a small, fast body stops at the surface
    // instead of sinking in and being pushed out (which kicks it up at seams).
    // Objects' broad-phase boxes grow by it too, so it also sets how many pairs a body keeps.
    float speculativeDistance = 0.01f;
    // A body resting on a surface ignores look-ahead contacts on the edges of boxes whose face lies
    // within this angle (degrees) of that surface, so that it rolls over the seams between pieces
    // instead of catching on the next one's edge.
    float seamAngle = 10.0f;
    // Combined friction and bounciness of every touching pair.
    float friction = 0.6f;
    float bounciness = 0.0f;

    // Box margins: a fraction of the box's smallest half extent, never more than maximumMargin.
    // Bullet rounds a box's edges by its margin, which leaves a groove where two boxes meet end
    // to end: small margins keep rows of pieces flat.
    float maximumMargin = 0.0005f;
    float marginFraction = 0.05f;
    // Margin of convex mesh hulls, which lies outside the hull.
    float convexMargin = 0.001f;
    // How far a continuous-detection sweep may sink into what it hits.
    float continuousPenetration = 0.001f;

    // A body slower than both for two seconds falls asleep until something touches or moves it.
    float sleepLinearVelocity = 0.02f;   // metres per second
    float sleepAngularVelocity = 0.05f;  // radians per second

    // What queries with QueryTriggers::UseGlobal do.
    bool queriesHitTriggers = true;
};

}  // namespace ballpoint
