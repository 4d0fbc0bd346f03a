/*
 * Pulses a hint's material on real time, counted from the last enable, and deactivates the hint's
 * object once the required collider arrives.
 */
#include "props/HintCube.h"

#include "engine/content/Registration.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"

namespace ballpoint {

namespace {
const ComponentRegistration<HintCube> REGISTRATION("HintCube");
}  // namespace

void HintCube::Describe(Describer<HintCube>& describer) {
    describer.Field("cubeMaterial", &HintCube::cubeMaterial)
        .Field("baseColor", &HintCube::baseColor)
        .Field("flashColor", &HintCube::flashColor)
        .Field("requiredCube", &HintCube::requiredCube);
}

void HintCube::OnEnabled() { startTime = Time::RealTimeSinceStartup(); }

void HintCube::OnEveryFrame() {
    if (!cubeMaterial) return;
    // One cosine turn per second: s is 1 at 0 s, 0 at 0.25 s and -1 at 0.5 s. Lerp holds baseColor
    // while s is negative.
    const float s = Mathf::Cos((Time::RealTimeSinceStartup() - startTime) * Mathf::PI * 2);
    cubeMaterial->SetColor(Material::COLOR, Color::Lerp(baseColor, flashColor, s));
}

void HintCube::OnTriggerEnter(Collider& other) {
    if (&other == requiredCube.Get()) Owner().SetActive(false);
}

}  // namespace ballpoint
