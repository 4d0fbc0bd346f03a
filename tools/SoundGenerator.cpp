// Writes the game's generated sounds into a folder (content/sounds in the repository):
//   ballpoint_soundgen OUTPUT_FOLDER
#include <filesystem>
#include <iostream>

#include "engine/audio/AudioClip.h"
#include "tools/SoundRecipes.h"
#include "tools/Synth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ballpoint_soundgen OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // The error_code overload does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(folder, error);
    int failures = 0;
    for (auto& sound : ballpoint::SoundRecipes::All()) {
        const std::filesystem::path path = folder / sound.fileName;
        // The samples are moved out of the recipe to spare copying a long buffer, so the loop
        // needs a non-const reference.
        const ballpoint::AudioClip clip(sound.fileName, std::move(sound.samples), 1, ballpoint::Synth::RATE);
        if (auto saved = clip.Save(path, 0.3f); !saved) {
            std::cerr << saved.ErrorMessage() << "\n";
            // A failed save is counted and the loop goes on to the next sound; one failure is
            // enough for exit code 1.
            ++failures;
            continue;
        }
        std::cout << path.string() << "  " << clip.Length() << " s\n";
    }
    return failures == 0 ? 0 : 1;
}
