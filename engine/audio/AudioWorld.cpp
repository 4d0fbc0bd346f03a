/*
 * Keeps the process-wide lists of sources and listeners as plain pointers it does not own, so each
 * must be removed before it is destroyed.
 */
#include "engine/audio/AudioWorld.h"

#include <algorithm>

namespace ballpoint {

AudioWorld& AudioWorld::Current() {
    static AudioWorld world;
    return world;
}

void AudioWorld::Add(AudioSource& source) {
    // Adding one twice keeps its first place in the order.
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

void AudioWorld::Remove(AudioSource& source) { std::erase(_sources, &source); }

void AudioWorld::Add(AudioListener& listener) {
    if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end()) _listeners.push_back(&listener);
}

void AudioWorld::Remove(AudioListener& listener) { std::erase(_listeners, &listener); }

}  // namespace ballpoint
