#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace ballpoint {

class ReplayBackend;
struct RecordingStart;
class XRModule;

// What the executable's XR options do.
class XRLaunch {
public:
    // `--record FILE`: from the next frame on, every frame's input and frame time go to FILE,
    // after `start` (where the game is now, RecordingStart::Here); the file is finished when the
    // module dies (or StopRecording).
    static Result<void> StartRecording(XRModule& module, const std::filesystem::path& file,
                                       const RecordingStart& start);
    // `--replay FILE`: the backend to give the XRModule instead of any other; it asks the engine
    // to quit after the last recorded frame.
    static Result<std::unique_ptr<ReplayBackend>> OpenReplay(const std::filesystem::path& file);
    // The desktop emulator's keys, for `--help` and the on-screen panel.
    static std::string DesktopEmulatorHelpText();
};

}  // namespace ballpoint
