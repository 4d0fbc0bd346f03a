#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace ballpoint {

class LevelManager;

// Free mode's achievement for using up the paint: after every piece drawn, once the paint left is
// 1 or less, "FreemodePaint" is unlocked (asked again at each further piece while it stays so;
// the services keep it unlocked).
class FreemodePaintAchievement : public Component {
public:
    static constexpr const char* ACHIEVEMENT = "FreemodePaint";
    // The paint left at or below which the achievement is earned.
    static constexpr float PAINT_LEFT = 1.0f;

    static void Describe(Describer<FreemodePaintAchievement>& describer);

    Ref<LevelManager> levelManager;

    void CheckAchievement();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Subscription _drawn;
};

}  // namespace ballpoint
