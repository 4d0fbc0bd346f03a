/*
 * Plays voices through OpenAL sources that live across frames, one for each playing object. Render
 * matches this frame's voices to those sources by key, restarts a source only when its serial or
 * clip changed, and updates the other settings every time. Sources not named this frame are
 * dropped, and clip buffers are uploaded once and swept now and then. Sources must go before the
 * buffers they use, both here and at shutdown.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace ballpoint {

namespace {

// Generation 2 and index 5 give (2 << 32) | 5, so an object that reuses an index under a new
// generation gets a voice of its own.
std::uint64_t Key(ObjectId id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }

}  // namespace

struct OpenAlAudioBackend::Buffer {
    ALuint handle = 0;
    std::weak_ptr<const AudioClip> clip;
    // OpenAL refuses to delete a buffer that is still attached to a source, so the voices using it
    // must be gone first.
    ~Buffer() { alDeleteBuffers(1, &handle); }
};

struct OpenAlAudioBackend::Voice {
    ALuint source = 0;
    std::uint64_t playSerial = 0;
    std::uint64_t clipId = 0;
    std::uint64_t seenFrame = 0;
    ~Voice() {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
};

// The order matters: sources release their buffers, and both need the context, which must not be
// current when it is destroyed; the device closes last. The null checks cover a backend that
// Create gave up on halfway.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    _voices.clear();
    _buffers.clear();
    alcMakeContextCurrent(nullptr);
    if (_context) alcDestroyContext(static_cast<ALCcontext*>(_context));
    if (_device) alcCloseDevice(static_cast<ALCdevice*>(_device));
}

Result<std::unique_ptr<OpenAlAudioBackend>> OpenAlAudioBackend::Create() {
    std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend());
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return Error{"No sound device could be opened"};
    // Stored at once, so that a later early return closes the device through the destructor.
    backend->_device = device;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) return Error{"The sound device refused a playback context"};
    backend->_context = context;
    if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER)) backend->_deviceName = name;
    // The model belongs to the current context, so it is set after that is made current. With
    // minDistance 1 and maxDistance 500, a source 4 away is heard at 1/4, and one 1000 away at
    // 1/500.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return backend;
}

unsigned OpenAlAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // The lookup leaves an empty slot for a new clip id, which the lines below fill.
    auto& slot = _buffers[clip->Id()];
    if (slot) return slot->handle;
    slot = std::make_unique<Buffer>();
    slot->clip = clip;
    alGenBuffers(1, &slot->handle);
    // Positioned sound needs mono; stereo clips keep their channels and play unpositioned.
    const int channels = clip->Channels() == 2 ? 2 : 1;
    std::vector<std::int16_t> pcm;
    pcm.reserve(clip->Frames() * static_cast<std::size_t>(channels));
    for (std::size_t frame = 0; frame < clip->Frames(); ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const float value = channels == 1 ? clip->MonoSample(frame)
                                              : clip->Samples()[frame * 2 + static_cast<std::size_t>(channel)];
            // Clamping first keeps loud samples from wrapping round: 1.5 becomes 32767, -1 becomes
            // -32767 and 0.5 becomes 16384.
            pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)));
        }
    }
    // OpenAL copies the samples, so pcm may go out of scope afterwards.
    alBufferData(slot->handle, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->SampleRate());
    return slot->handle;
}

void OpenAlAudioBackend::Render(const std::vector<AudioVoice>& voices, const AudioListenerState& listener, float) {
    // OpenAL calls act on whichever context is current, so ours is selected again each frame.
    alcMakeContextCurrent(static_cast<ALCcontext*>(_context));
    ++_frames;
    alListenerf(AL_GAIN, listener.volume);
    alListener3f(AL_POSITION, listener.position.x, listener.position.y, -listener.position.z);
    const Vector3 forward = listener.rotation * Vector3::Forward();
    const Vector3 up = listener.rotation * Vector3::Up();
    // OpenAL takes the facing direction first, then up. A forward of (0, 0, 1) turns into (0, 0,
    // -1), its default facing.
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);

    for (const AudioVoice& voice : voices) {
        // A skipped voice is not marked as seen, so a source it already had is removed below.
        if (!voice.clip) continue;
        auto& slot = _voices[Key(voice.source)];
        if (!slot) {
            slot = std::make_unique<Voice>();
            alGenSources(1, &slot->source);
        }
        Voice& playing = *slot;
        playing.seenFrame = _frames;
        const ALuint source = playing.source;
        // Between restarts OpenAL keeps its own playback position; voice.time is used only here,
        // as setting it every frame would make the sound jump. The stop comes first because a
        // playing source does not accept another buffer.
        if (playing.playSerial != voice.playSerial || playing.clipId != voice.clip->Id()) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(voice.clip)));
            alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(voice.time));
            alSourcePlay(source);
            playing.playSerial = voice.playSerial;
            playing.clipId = voice.clip->Id();
        }
        const bool positioned = voice.spatialBlend >= 0.5f;
        alSourcei(source, AL_SOURCE_RELATIVE, positioned ? AL_FALSE : AL_TRUE);
        if (positioned) {
            alSource3f(source, AL_POSITION, voice.position.x, voice.position.y, -voice.position.z);
        } else {
            // Relative to the listener, the origin is the listener itself, so distance takes
            // nothing off.
            alSource3f(source, AL_POSITION, 0, 0, 0);
        }
        alSourcef(source, AL_REFERENCE_DISTANCE, voice.minDistance);
        alSourcef(source, AL_MAX_DISTANCE, voice.maxDistance);
        alSourcef(source, AL_GAIN, voice.volume);
        // A pitch of 0 or below plays at 0.01, and one of 8 at 4.
        alSourcef(source, AL_PITCH, std::clamp(voice.pitch, 0.01f, 4.0f));
        alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    }
    // Voices absent this frame are stopped and deleted by their destructor. This runs before the
    // buffer sweep, so that a buffer they held can go in the same frame.
    std::erase_if(_voices, [this](const auto& entry) { return entry.second->seenFrame != _frames; });
    if (_frames % 120 == 0) {
        std::erase_if(_buffers, [this](const auto& entry) {
            if (!entry.second->clip.expired()) return false;
            // A buffer stays while a remaining voice still has its clip id, even if the clip has
            // expired.
            for (const auto& [key, voice] : _voices) {
                if (voice->clipId == entry.first) return false;
            }
            return true;
        });
    }
}

}  // namespace ballpoint
