/*
 * Decides what drives the player's input and adds it to the engine as one XR module.
 * AddInputModule picks a single backend by precedence and hands its ownership to that module. The
 * render module has to be added first, since the window and its input are found through it. The
 * replay and the frame time are worked out earlier, while the engine's clock is being set up; a
 * recording can start only afterwards, because it looks up the module added here.
 */
#include "app/InputSetup.h"

#include "app/HeadsetSetup.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/OpenXRBackend.h"
#include "engine/xr/RecordingStart.h"
#include "engine/xr/ReplayBackend.h"
#include "engine/xr/XRLaunch.h"
#include "engine/xr/XRModule.h"

namespace ballpoint {

namespace {

constexpr float STANDING_PITCH = 30;

}  // namespace

Result<std::unique_ptr<ReplayBackend>> OpenRequestedReplay(const LaunchOptions& options) {
    if (!options.replayInput) return std::unique_ptr<ReplayBackend>();
    return XRLaunch::OpenReplay(*options.replayInput);
}

std::optional<float> LaunchFrameTime(const LaunchOptions& options, const ReplayBackend* replay) {
    // A replay's common frame time beats --fixed-dt: a recording made at 0.02 and launched with
    // --fixed-dt 0.01 still runs at 0.02. A replay of varying lengths falls through to the option.
    if (replay && replay->CommonFrameTime()) return replay->CommonFrameTime();
    return options.fixedDeltaTime;
}

DesktopInputState DesktopInputFromWindow(const WindowInput& window) {
    DesktopInputState input;
    // The window's keys and the emulator's are matched by name, so their numeric values need not
    // agree.
    for (std::size_t k = 0; k < static_cast<std::size_t>(DesktopKey::Count); ++k) {
        const auto key = static_cast<DesktopKey>(k);
        input.SetHeld(key, window.IsHeld(KeyFromName(DesktopKeyName(key))));
    }
    input.SetHeld(DesktopMouseButton::Left, window.IsHeld(MouseButton::Left));
    input.SetHeld(DesktopMouseButton::Right, window.IsHeld(MouseButton::Right));
    input.SetHeld(DesktopMouseButton::Middle, window.IsHeld(MouseButton::Middle));
    input.mouse = window.mouseNormalized;
    // A window without a size would divide by zero, so the aspect then keeps its default; 1280 by
    // 720 gives about 1.78.
    if (window.windowWidth > 0 && window.windowHeight > 0) {
        input.aspect = static_cast<float>(window.windowWidth) / static_cast<float>(window.windowHeight);
    }
    input.wheelDelta = window.wheelDelta.y;
    input.focused = window.focused;
    return input;
}

void AddInputModule(Engine& engine, const LaunchOptions& options, std::unique_ptr<ReplayBackend> replay,
                    std::unique_ptr<OpenXRBackend> headset) {
    std::unique_ptr<XRBackend> backend;
    // Noted before the move below empties `headset`. Moving the pointer leaves the object at its
    // address, so ConnectHeadset can still reach it once the module owns it.
    OpenXRBackend* connected = headset.get();
    if (replay) {
        replay->quitWhenFinished = true;
        if (!replay->CommonFrameTime() && !options.fixedDeltaTime) {
            // Frames of varying length replay at their recorded lengths.
            const ReplayBackend* frames = replay.get();
            // The raw pointer outlasts the moves below, which pass on ownership without relocating
            // the replay.
            engine.SetFrameTimeSource([frames] { return frames->NextFrameTime(); });
        }
        backend = std::move(replay);
    } else if (headset) {
        backend = std::move(headset);
    } else if (RenderModule* render = Engine::FindModule<RenderModule>();
               render && render->BackendKind() == RenderBackendKind::Window && options.xr != XRChoice::Simulated) {
        auto emulator = std::make_unique<DesktopEmulatorBackend>();
        // A callback rather than a copy, so that the emulator reads the window's state when it
        // asks and not as it was at setup.
        emulator->SetInputSource([render] { return DesktopInputFromWindow(render->Input()); });
        emulator->ResetViewOnSceneLoads(engine.Scenes());
        backend = std::move(emulator);
    } else {
        // Nobody at the keys: the emulated player stands where a player starts, looking at what each
        // scene opens on, with the view in focus, so that a headless run or a screenshot sees what a
        // player would.
        DesktopEmulatorSettings pose;
        pose.startPitch = STANDING_PITCH;
        auto standing = std::make_unique<DesktopEmulatorBackend>(pose);
        DesktopInputState still;
        still.focused = true;
        // Set once instead of through a source: nothing here changes this input during the run.
        standing->SetInput(still);
        standing->ResetViewOnSceneLoads(engine.Scenes());
        backend = std::move(standing);
    }
    XRModule& module = engine.AddModule(std::make_unique<XRModule>(std::move(backend)));
    if (connected) ConnectHeadset(engine, module, *connected);
}

void AddInputModule(Engine& engine, const LaunchOptions& options, std::unique_ptr<ReplayBackend> replay) {
    AddInputModule(engine, options, std::move(replay), nullptr);
}

Result<void> StartRequestedRecording(Engine& engine, const LaunchOptions& options) {
    if (!options.recordInput) return {};
    XRModule* module = Engine::FindModule<XRModule>();
    // Reached when no input module has been added before this call.
    if (!module) return Error{"--record: there is no input to record"};
    return XRLaunch::StartRecording(*module, *options.recordInput, RecordingStart::Here(engine));
}

}  // namespace ballpoint
