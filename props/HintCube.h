#pragma once

#include <memory>

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace ballpoint {

class Collider;
class Material;

// A pulsing volume that shows where a cube must be put. It sits on a trigger collider; its
// material's "_Color" runs from flashColor, at every whole second of real time since the hint was
// enabled, to baseColor, held for the half second around every half second. When requiredCube
// itself enters the trigger the hint's object is deactivated for good; any other collider is
// ignored.
class HintCube : public Component {
public:
    static void Describe(Describer<HintCube>& describer);

    std::shared_ptr<Material> cubeMaterial;
    Color baseColor = Color::White();
    Color flashColor = Color::White();
    Ref<Collider> requiredCube;
    // Real time since start-up at the last enable, unaffected by pauses of game time.
    float startTime = 0;

protected:
    void OnEnabled() override;
    void OnEveryFrame() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ballpoint
