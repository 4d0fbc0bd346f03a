#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Result.h"
#include "engine/render/EyeView.h"
#include "engine/render/FramePlan.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WindowInput.h"

namespace ballpoint {

class FramePlanner;
class Texture;

// The rendering layer in the frame: reads the window's keyboard and mouse in the input phase and,
// in the render phase, plans the frame from every active camera, renderer and canvas and hands it
// to the backend (null, offscreen or window), or, with a headset, draws it once per eye. Closing the window asks the engine to quit; the
// window gaining or losing focus is passed on as application focus.
class RenderModule final : public EngineModule {
public:
    // Opens the backend the settings ask for; fails when it cannot be had (no display for a
    // window, no EGL for offscreen), with the reason.
    static Result<std::unique_ptr<RenderModule>> Create(const RenderSettings& settings);
    // With a backend made elsewhere.
    RenderModule(std::unique_ptr<RenderBackend> backend, const RenderSettings& settings);
    ~RenderModule() override;

    void PollInput(Engine& engine) override;
    void Render(Engine& engine) override;

    RenderBackendKind BackendKind() const { return _backend->Kind(); }
    RenderBackend& Backend() { return *_backend; }
    int Width() const { return _backend->Width(); }
    int Height() const { return _backend->Height(); }
    // The display's refresh rate in hertz; 0 when unknown.
    float RefreshRate() const { return _backend->RefreshRate(); }

    // The keyboard and mouse of this frame.
    const WindowInput& Input() const { return _input; }
    // Without a window: the state the following frames report (tests, recorded runs).
    void InjectInput(const WindowInput& input) { _input = input; }

    // Where the last frame's time went on this thread: planning it (our code alone), and handing it
    // to the backend (our GL calls, and whatever work the driver does inside them).
    struct FrameTimings {
        double planMilliseconds = 0;
        double drawMilliseconds = 0;
    };
    const FrameTimings& LastTimings() const { return _timings; }

    // The last frame as planned: passes, batches and instances.
    const FramePlan& LastFrame() const { return _plan; }
    int FramesRendered() const { return _framesRendered; }

    void SetLighting(const SceneLighting& lighting) { _settings.lighting = lighting; }

    // A headset's eyes: asked in every render phase for the eyes to draw this frame (none: draw
    // the window as usual). When there are eyes, each is drawn into its texture and the window
    // shows the first one.
    using EyeSource = std::function<void(std::vector<EyeView>& eyes)>;
    void SetEyeSource(EyeSource source) { _eyeSource = std::move(source); }
    // Eyes drawn last frame (0 without a headset).
    std::size_t EyesRendered() const { return _eyesRendered; }

    // The last frame's image (row 0 at the bottom). Fails on the null backend and before the
    // first frame.
    Result<std::shared_ptr<Texture>> ReadPixels();
    // Writes the last frame's image to a PNG file, opaque. Needs the offscreen or window backend
    // and at least one rendered frame.
    Result<void> SaveScreenshot(const std::filesystem::path& path);

private:
    std::unique_ptr<RenderBackend> _backend;
    std::unique_ptr<FramePlanner> _planner;
    RenderSettings _settings;
    FramePlan _plan;
    WindowInput _input;
    FrameTimings _timings;
    EyeSource _eyeSource;
    std::vector<EyeView> _eyes;
    std::size_t _eyesRendered = 0;
    int _framesRendered = 0;
    bool _focusKnown = false;
};

}  // namespace ballpoint
