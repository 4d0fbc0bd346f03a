#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace ballpoint {

template <class C>
class Describer;
class AudioClip;
class AudioSource;

// The toolkit's small services: one-shot sounds at a point in space, and debug messages to the log
// and, with a holder, onto a panel in the scene.
//
// One per scene, created on demand as "VRUtils"; a second copy removes only its component.
class VRUtils : public Component {
public:
    static constexpr InstanceRule RULE = InstanceRule::PerSceneCreatedOnDemand("VRUtils");
    static VRUtils* Instance() { return SingleInstance<VRUtils>::Get(RULE); }

    static constexpr const char* TEMP_AUDIO_NAME = "SpatialAudio - Temp";
    static constexpr const char* DEBUG_TEXT_NAME = "Debug Text";
    static constexpr float DEBUG_FONT_SIZE = 32.0f;

    static void Describe(Describer<VRUtils>& d);

    Color DebugTextColor = Color::White();
    // Parent of on-screen debug lines; empty = log only.
    Ref<Transform> DebugTextHolder;
    float MaxTextEntries = 10;

    // Plays the clip once on a temporary object at pos, which is destroyed after the clip's length
    // (game seconds, whatever the pitch). The source follows the sounds volume from then on, but
    // starts at `volume`. Null without a clip.
    AudioSource* PlaySpatialClipAt(std::shared_ptr<AudioClip> clip, Vector3 pos, float volume,
                                   float spatialBlend = 1, float randomizePitch = 0);

    // The time scale, plus a uniform random offset in -r..r when r is not 0.
    float getRandomizedPitch(float randomPitch);

    // To the engine log; with a holder also as a text line there, keeping at most MaxTextEntries.
    void Log(std::string_view msg);

protected:
    void OnCreated() override;
};

}  // namespace ballpoint
