/*
 * Translates the state of the scene's audio sources into a list of voices for a backend, once a
 * frame. The listener is read first, then the sources that are audible candidates are copied into
 * voices, rendered, and finally advanced. Advancing comes last because it can raise Finished,
 * whose handlers may change the set of sources.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Transform.h"

namespace ballpoint {

Result<std::unique_ptr<AudioModule>> AudioModule::Create(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Null) return std::make_unique<AudioModule>(std::make_unique<NullAudioBackend>());
    auto backend = OpenAlAudioBackend::Create();
    // The backend's own message is passed on, so the caller can report why it could not be
    // created.
    if (!backend) return Error{backend.ErrorMessage()};
    return std::make_unique<AudioModule>(std::move(backend).Value());
}

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
    // The volume is global and would otherwise carry over from an earlier module.
    AudioListener::SetVolume(1.0f);
}

AudioModule::~AudioModule() = default;

void AudioModule::AdvanceAfterFrame(Engine&, float, float unscaledDeltaTime) {
    AudioListenerState listener;
    listener.volume = AudioListener::Volume();
    // Without a listener the default position and rotation of AudioListenerState are used, and
    // sounds still play.
    if (const AudioListener* ears = AudioListener::Current()) {
        listener.position = ears->GetTransform().Position();
        listener.rotation = ears->GetTransform().Rotation();
    }
    _voices.clear();
    // A copy: a Finished handler may start, stop or destroy sources.
    const std::vector<AudioSource*> sources = AudioWorld::Current().Sources();
    for (const AudioSource* source : sources) {
        // A paused source is left out too, so to the backend it looks stopped; its kept time and
        // new serial bring it back on UnPause.
        if (!source->IsPlaying() || source->IsPaused() || !source->Clip()) continue;
        AudioVoice voice;
        voice.source = source->Id();
        voice.clip = source->Clip();
        voice.time = source->Time();
        // A muted source stays in the list with volume 0, so it keeps its place and goes on
        // advancing.
        voice.volume = source->mute ? 0.0f : source->volume;
        voice.pitch = source->pitch;
        voice.spatialBlend = source->spatialBlend;
        voice.minDistance = source->minDistance;
        voice.maxDistance = source->maxDistance;
        voice.position = source->GetTransform().Position();
        voice.loop = source->loop;
        voice.playSerial = source->PlaySerial();
        _voices.push_back(std::move(voice));
    }
    // Rendered before advancing, so a clip that ends within this frame is still handed over with
    // its starting time.
    _backend->Render(_voices, listener, unscaledDeltaTime);
    // Made before the first handler can run. If one destroys a later source, that source's Ref
    // yields null, where the plain pointer would dangle.
    std::vector<Ref<AudioSource>> alive(sources.begin(), sources.end());
    for (const Ref<AudioSource>& source : alive) {
        if (AudioSource* live = source.Get()) live->Advance(unscaledDeltaTime);
    }
}

}  // namespace ballpoint
