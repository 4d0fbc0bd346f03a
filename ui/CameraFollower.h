#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

template <class C>
class Describer;

// Keeps a panel floating near the player's head: once the head has travelled away (or come too
// close, or passed the panel) and then holds still, the panel glides over 3 s to the head plus its
// initial world position, easing out. The panel keeps its orientation.
class CameraFollower : public Component {
public:
    static constexpr float TOTAL_DURATION = 3.0f;
    static constexpr float HMD_MOVEMENT_THRESHOLD = 0.3f;

    float _maxDistance = 0.3f;
    float _minDistance = 0.05f;
    float _minZDistance = 0.05f;

    Vector3 CalculateIdealAnchorPosition() const;
    bool IsGliding() const { return static_cast<bool>(_glide); }

    static void Describe(Describer<CameraFollower>& describer);

protected:
    void OnCreated() override;
    void OnEveryFrame() override;

private:
    Routine LerpToHMD();

    Ref<Transform> _mainCamera;
    Vector3 _panelInitialPosition;
    RoutineHandle _glide;
    Vector3 _prevPos;
    Vector3 _lastMovedToPos;
};

}  // namespace ballpoint
