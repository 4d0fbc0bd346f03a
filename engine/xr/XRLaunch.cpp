/*
 * Turns the record and replay options into working objects: a recorder handed over to the module,
 * or a backend returned to the caller. When a file can't be created or opened, its message is
 * passed on as an Error, and a recording already running stays in place.
 */
#include "engine/xr/XRLaunch.h"

#include "engine/xr/DesktopKeyMap.h"
#include "engine/xr/InputRecorder.h"
#include "engine/xr/ReplayBackend.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

Result<void> XRLaunch::StartRecording(XRModule& module, const std::filesystem::path& file,
                                      const RecordingStart& start) {
    auto recorder = InputRecorder::Create(file, start);
    if (!recorder) return Error{recorder.ErrorMessage()};
    module.StartRecording(std::move(recorder).Value());
    return {};
}

Result<std::unique_ptr<ReplayBackend>> XRLaunch::OpenReplay(const std::filesystem::path& file) {
    auto replay = ReplayBackend::Open(file);
    if (!replay) return Error{replay.ErrorMessage()};
    replay.Value()->quitWhenFinished = true;
    return std::move(replay).Value();
}

std::string XRLaunch::DesktopEmulatorHelpText() { return DesktopKeyMap::HelpText(); }

}  // namespace ballpoint
