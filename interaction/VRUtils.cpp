/*
 * Plays one-shot sounds on temporary objects and writes messages to the log and an optional text
 * panel. Each sound gets its own object, which carries the routine that later destroys it, so
 * nothing here keeps track of playing sounds. Panel lines are children of the holder, and the
 * holder's child count is the only record of how many there are.
 */
#include "interaction/VRUtils.h"

#include <random>

#include "audio/SoundElement.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RectTransform.h"
#include "engine/render/TextLabel.h"

namespace ballpoint {

namespace {

const ComponentRegistration<VRUtils> REGISTRATION("VRUtils");

// Fixed seed: recorded runs replay the same pitches.
std::mt19937& PitchRandom() {
    // One generator serves every instance and lives as long as the program, so a new VRUtils
    // continues the sequence instead of restarting it.
    static std::mt19937 random(0x5eed);
    return random;
}

// Runs on the temporary object's own audio source, so the object ends even when this VRUtils is
// gone first (a scene load, a copy removed).
Routine DestroyAfter(Ref<SceneObject> object, float seconds) {
    co_await WaitSeconds{seconds};
    // The object may have been destroyed during the wait; the reference is then empty and nothing
    // is left to do.
    if (SceneObject* temp = object.Get()) Destroy(*temp);
}

}  // namespace

void VRUtils::Describe(Describer<VRUtils>& d) {
    d.Field("DebugTextColor", &VRUtils::DebugTextColor)
        .Field("DebugTextHolder", &VRUtils::DebugTextHolder)
        .Field("MaxTextEntries", &VRUtils::MaxTextEntries);
}

void VRUtils::OnCreated() { SingleInstance<VRUtils>::ClaimAtCreation(*this, RULE); }

AudioSource* VRUtils::PlaySpatialClipAt(std::shared_ptr<AudioClip> clip, Vector3 pos, float volume, float spatialBlend,
                                        float randomizePitch) {
    if (!clip) return nullptr;
    SceneObject& temp = SceneObject::Create(TEMP_AUDIO_NAME);
    temp.GetTransform().SetPosition(pos);

    // Read before the clip is moved into the source, after which the pointer is empty.
    const float seconds = clip->Length();
    AudioSource& source = temp.AddComponent<AudioSource>();
    source.SetClip(std::move(clip));
    temp.AddComponent<SoundElement>();

    source.spatialize = true;
    source.pitch = getRandomizedPitch(randomizePitch);
    source.spatialBlend = spatialBlend;
    source.volume = volume;
    source.Play();

    source.StartRoutine(DestroyAfter(&temp, seconds));
    return &source;
}

float VRUtils::getRandomizedPitch(float randomPitch) {
    // No number is drawn here, so sounds without random pitch do not shift the sequence for the
    // others.
    if (randomPitch == 0) return Time::TimeScale();
    std::uniform_real_distribution<float> offset(-randomPitch, randomPitch);
    // With an offset of 0.1 and a time scale of 0.5 the pitch falls between 0.4 and 0.6. The
    // argument must not be negative, or the distribution's bounds would be reversed.
    return offset(PitchRandom()) + Time::TimeScale();
}

void VRUtils::Log(std::string_view msg) {
    ballpoint::Log::Info(msg);
    Transform* holder = DebugTextHolder.Get();
    if (!holder) return;

    SceneObject& line = SceneObject::Create(DEBUG_TEXT_NAME, holder);
    Transform& pose = line.GetTransform();
    pose.SetLocalPosition(Vector3::Zero());
    pose.SetLocalScale(Vector3::One());
    pose.SetLocalRotation(Quaternion::Identity());
    line.AddComponent<RectTransform>();

    TextLabel& text = line.AddComponent<TextLabel>();
    text.SetText(std::string(msg));
    text.wordWrapping = true;
    text.color = DebugTextColor;
    text.fontSize = DEBUG_FONT_SIZE;
    text.raycastTarget = false;

    // Counts all children of the holder, not just lines made here. At a limit of 10, the eleventh
    // child causes child 0 to be removed.
    if (static_cast<float>(holder->ChildCount()) > MaxTextEntries) DestroyImmediate(holder->GetChild(0).Owner());
}

}  // namespace ballpoint
