/*
 * Runs rendering for a frame over one backend, picked in Create or passed in. PollInput turns
 * window events into _input, quit requests and focus notices. Render has the planner fill _plan
 * and the backend draw it, once per eye when the eye source supplies eyes and otherwise once at
 * the backend's own size. _plan is a single object refilled by each planning pass, so after a
 * frame with eyes it holds the last eye's plan. The two read-back methods take their image from
 * the backend, not from _plan.
 */
#include "engine/render/RenderModule.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/render/EglOffscreenContext.h"
#include "engine/render/FramePlanner.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GlfwWindowContext.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"

namespace ballpoint {

Result<std::unique_ptr<RenderModule>> RenderModule::Create(const RenderSettings& settings) {
    std::unique_ptr<RenderBackend> backend;
    switch (settings.backend) {
        case RenderBackendKind::Null:
            backend = std::make_unique<NullRenderBackend>(settings.width, settings.height);
            break;
        case RenderBackendKind::Offscreen: {
            // The context comes first because the GL backend takes it over by move. A failure of
            // either step ends Create with that step's own message, and no module is made.
            auto context = EglOffscreenContext::Create();
            if (!context) return Error{context.ErrorMessage()};
            auto gl = GlRenderBackend::Create(std::move(context).Value(), settings.width, settings.height, settings.msaaSamples);
            if (!gl) return Error{gl.ErrorMessage()};
            backend = std::move(gl).Value();
            break;
        }
        case RenderBackendKind::Window: {
            auto context = GlfwWindowContext::Create(settings.width, settings.height, settings.windowTitle, settings.vsync);
            if (!context) return Error{context.ErrorMessage()};
            auto gl = GlRenderBackend::Create(std::move(context).Value(), settings.width, settings.height, settings.msaaSamples);
            if (!gl) return Error{gl.ErrorMessage()};
            backend = std::move(gl).Value();
            break;
        }
    }
    return std::make_unique<RenderModule>(std::move(backend), settings);
}

RenderModule::RenderModule(std::unique_ptr<RenderBackend> backend, const RenderSettings& settings)
    : _backend(std::move(backend)), _planner(std::make_unique<FramePlanner>()), _settings(settings) {}

RenderModule::~RenderModule() {
    // The plan holds meshes and textures; let them go before the backend's GL copies.
    _plan = {};
}

void RenderModule::PollInput(Engine& engine) {
    // With the other backends _input is left alone, so a state set through InjectInput stays until
    // the next injection.
    if (_backend->Kind() != RenderBackendKind::Window) return;
    // Read before PollEvents, which is handed _input to update; afterwards the old focus state
    // would be gone.
    const bool wasFocused = _input.focused;
    if (_backend->PollEvents(_input)) engine.RequestQuit();
    // The first poll only records the focus, since there is no earlier window state to compare
    // with. From the second poll on, each flip is passed on once.
    if (_focusKnown && wasFocused != _input.focused) engine.NotifyApplicationFocus(_input.focused);
    _focusKnown = true;
}

void RenderModule::Render(Engine&) {
    const auto start = std::chrono::steady_clock::now();
    _eyes.clear();
    if (_eyeSource) _eyeSource(_eyes);
    _eyesRendered = 0;
    double planMilliseconds = 0;
    for (const EyeView& eye : _eyes) {
        const auto eyeStart = std::chrono::steady_clock::now();
        // The planner gets a pointer into _eyes, so the vector must not change until
        // SetEye(nullptr) below. That reset also keeps the next window frame from being planned
        // for an old eye.
        _planner->SetEye(&eye);
        _planner->Plan(RenderWorld::Current(), eye.width, eye.height, _settings.lighting, _plan);
        planMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - eyeStart).count();
        // An eye whose draw fails is left out of the count, but the loop goes on with the next one
        // and the frame still counts as rendered.
        if (_backend->DrawToTexture(_plan, eye.texture, eye.width, eye.height)) ++_eyesRendered;
    }
    _planner->SetEye(nullptr);
    if (!_eyes.empty()) {
        _backend->ShowTexture(_eyes.front().texture, _eyes.front().width, _eyes.front().height);
        const auto drawn = std::chrono::steady_clock::now();
        _timings.planMilliseconds = planMilliseconds;
        // Everything that was not planning counts as drawing here, including the call to the eye
        // source and ShowTexture. With 10 ms in total and two plans of 3 ms, this gives 4 ms.
        _timings.drawMilliseconds = std::chrono::duration<double, std::milli>(drawn - start).count() - planMilliseconds;
        ++_framesRendered;
        return;
    }
    // Reached only without eyes. The planning time below runs from the start of Render, so it
    // includes asking the eye source.
    _planner->Plan(RenderWorld::Current(), _backend->Width(), _backend->Height(), _settings.lighting, _plan);
    const auto planned = std::chrono::steady_clock::now();
    _backend->Draw(_plan);
    const auto drawn = std::chrono::steady_clock::now();
    _timings.planMilliseconds = std::chrono::duration<double, std::milli>(planned - start).count();
    _timings.drawMilliseconds = std::chrono::duration<double, std::milli>(drawn - planned).count();
    ++_framesRendered;
}

Result<std::shared_ptr<Texture>> RenderModule::ReadPixels() {
    auto image = _backend->ReadPixels();
    if (!image) return Error{image.ErrorMessage()};
    auto texture = std::make_shared<Texture>(image->width, image->height);
    texture->SetName("Frame");
    texture->MutableTexels() = std::move(image->rgba);
    return texture;
}

Result<void> RenderModule::SaveScreenshot(const std::filesystem::path& path) {
    auto image = _backend->ReadPixels();
    if (!image) return Error{"Cannot save a screenshot to '" + path.string() + "': " + image.ErrorMessage()};
    // Alpha is every fourth byte, starting at index 3: for two pixels, bytes 3 and 7 become 255.
    // The colour bytes stay as read.
    for (std::size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
    if (path.has_parent_path()) {
        std::error_code ignored;
        // An error here is not returned, and the folder may already exist; the caller gets the
        // result of the write below.
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    return PngCodec::Write(path, image.Value());
}

}  // namespace ballpoint
