/*
 * Rewrites two text labels every frame from static queries on the headset runtime; a label whose
 * reference is empty is skipped, and nothing is kept between frames.
 */
#include "handtracking/CheckHandTracking.h"

#include <string>

#include "engine/content/Registration.h"
#include "engine/render/TextLabel.h"
#include "engine/xr/HeadsetRuntime.h"
#include "handtracking/HandTrackingSystem.h"

namespace ballpoint {

namespace {
const ComponentRegistration<CheckHandTracking> REGISTRATION("CheckHandTracking");
}  // namespace

void CheckHandTracking::Describe(Describer<CheckHandTracking>& describer) {
    describer.Field("htSystem", &CheckHandTracking::htSystem)
        .Field("text1", &CheckHandTracking::text1)
        .Field("text2", &CheckHandTracking::text2);
}

void CheckHandTracking::OnEveryFrame() {
    if (TextLabel* label = text1.Get()) label->SetText(VERSION_PREFIX + HeadsetRuntime::Version());
    if (TextLabel* label = text2.Get()) {
        // The prefix is a plain character pointer, so it becomes a std::string before + can join
        // it to the name.
        label->SetText(std::string(ACTIVE_CONTROLLER_PREFIX) + RuntimeControllerName(HeadsetRuntime::GetActiveController()));
    }
}

}  // namespace ballpoint
