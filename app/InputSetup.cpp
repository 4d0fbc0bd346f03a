#include "app/InputSetup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/ReplayBackend.h"
#include "engine/xr/XRLaunch.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

Result<std::unique_ptr<ReplayBackend>> OpenRequestedReplay(const LaunchOptions& options) {
    if (!options.replayInput) return std::unique_ptr<ReplayBackend>();
    return XRLaunch::OpenReplay(*options.replayInput);
}

std::optional<float> LaunchFrameTime(const LaunchOptions& options, const ReplayBackend* replay) {
    if (replay && replay->CommonFrameTime()) return replay->CommonFrameTime();
    return options.fixedDeltaTime;
}

DesktopInputState DesktopInputFromWindow(const WindowInput& window) {
    DesktopInputState input;
    for (std::size_t k = 0; k < static_cast<std::size_t>(DesktopKey::Count); ++k) {
        const auto key = static_cast<DesktopKey>(k);
        input.SetHeld(key, window.IsHeld(KeyFromName(DesktopKeyName(key))));
    }
    input.SetHeld(DesktopMouseButton::Left, window.IsHeld(MouseButton::Left));
    input.SetHeld(DesktopMouseButton::Right, window.IsHeld(MouseButton::Right));
    input.SetHeld(DesktopMouseButton::Middle, window.IsHeld(MouseButton::Middle));
    input.mouse = window.mouseNormalized;
    input.wheelDelta = window.wheelDelta.y;
    input.focused = window.focused;
    return input;
}

Result<void> AddInputModule(Engine& engine, const LaunchOptions& options, std::unique_ptr<ReplayBackend> replay) {
    std::unique_ptr<XRBackend> backend;
    if (replay) {
        replay->quitWhenFinished = true;
        if (!replay->CommonFrameTime() && !options.fixedDeltaTime) {
            // Frames of varying length replay at their recorded lengths.
            const ReplayBackend* frames = replay.get();
            engine.SetFrameTimeSource([frames] {
                const auto& recorded = frames->Recording().frames;
                if (recorded.empty()) return 0.0f;
                const std::size_t next = std::min(frames->FramesPlayed(), recorded.size() - 1);
                return recorded[next].frameTime;
            });
        }
        backend = std::move(replay);
    } else if (RenderModule* render = Engine::FindModule<RenderModule>();
               render && render->BackendKind() == RenderBackendKind::Window) {
        auto emulator = std::make_unique<DesktopEmulatorBackend>();
        emulator->SetInputSource([render] { return DesktopInputFromWindow(render->Input()); });
        backend = std::move(emulator);
    } else {
        backend = std::make_unique<SimulatedBackend>();
    }
    XRModule& module = engine.AddModule(std::make_unique<XRModule>(std::move(backend)));
    if (options.recordInput) return XRLaunch::StartRecording(module, *options.recordInput);
    return {};
}

}  // namespace ballpoint
