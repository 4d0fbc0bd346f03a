#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ballpoint {

class Engine;

// Where a recorded game began: the scene that was loaded when its first frame was recorded, and
// the fingerprint of the content it ran on (ContentFingerprint; 0 for a game without content
// files). A replay reproduces the recorded game only from the same place on the same content.
struct RecordingStart {
    std::string scene;
    std::uint64_t contentFingerprint = 0;

    // Where that engine's game is now: its active scene and its content module's fingerprint.
    static RecordingStart Here(Engine& engine);

    // One sentence saying how `here` differs from this start, or nothing when it does not.
    std::optional<std::string> DifferenceFrom(const RecordingStart& here) const;

    friend bool operator==(const RecordingStart&, const RecordingStart&) = default;
};

}  // namespace ballpoint
