#pragma once

#include <vector>

namespace ballpoint {

class AudioListener;
class AudioSource;

// The audio sources and listeners that are active and enabled, registered by themselves, in the
// order they were enabled. One per process, like the engine.
class AudioWorld {
public:
    static AudioWorld& Current();

    const std::vector<AudioSource*>& Sources() const { return _sources; }
    const std::vector<AudioListener*>& Listeners() const { return _listeners; }

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);

private:
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
};

}  // namespace ballpoint
