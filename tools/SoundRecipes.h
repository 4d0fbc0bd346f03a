#pragma once

#include <string>
#include <vector>

namespace ballpoint {

// One generated sound: its file name under content/sounds and its mono samples at Synth::RATE.
struct GeneratedSound {
    std::string fileName;
    std::vector<float> samples;
};

// The game's sounds: button press and release clicks, the level-finished chime, and the ambience
// loops of the menu and of the levels (each loops without a seam).
class SoundRecipes {
public:
    static std::vector<GeneratedSound> All();
};

}  // namespace ballpoint
