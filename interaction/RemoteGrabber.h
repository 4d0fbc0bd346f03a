#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

class GrabbablesInTrigger;

// A trigger volume reaching out from the hand (a long box or cone ahead of it) that reports the
// remote grabbables inside it to a grabber's GrabbablesInTrigger. Put it on its own kinematic
// body, not under the grabber's, so that its contacts are not taken for the grabber's own reach.
class RemoteGrabber : public Component {
public:
    static void Describe(Describer<RemoteGrabber>& describer);

    Ref<GrabbablesInTrigger> ParentGrabber;

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace ballpoint
