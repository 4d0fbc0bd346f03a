#include "app/Presentation.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"

namespace ballpoint {

namespace {

RenderBackendKind WantedRenderBackend(const LaunchOptions& options) {
    if (options.screenshot) return RenderBackendKind::Offscreen;
    return options.headless ? RenderBackendKind::Null : RenderBackendKind::Window;
}

}  // namespace

Result<void> AddPresentationModules(Engine& engine, const LaunchOptions& options) {
    RenderSettings settings;
    settings.backend = WantedRenderBackend(options);
    auto render = RenderModule::Create(settings);
    if (!render && settings.backend == RenderBackendKind::Window) {
        Log::Warning("No window (" + render.ErrorMessage() + "); running without one.");
        settings.backend = RenderBackendKind::Null;
        render = RenderModule::Create(settings);
    }
    if (!render) return Error{"cannot render: " + render.ErrorMessage()};
    engine.AddModule(std::move(render).Value());

    auto audio = AudioModule::Create(options.headless ? AudioBackendKind::Null : AudioBackendKind::OpenAl);
    if (!audio) {
        Log::Warning("No sound device (" + audio.ErrorMessage() + "); playing silently.");
        audio = AudioModule::Create(AudioBackendKind::Null);
    }
    if (!audio) return Error{"cannot start sound: " + audio.ErrorMessage()};
    engine.AddModule(std::move(audio).Value());
    return {};
}

Result<void> SaveRequestedScreenshot(Engine& engine, const LaunchOptions& options) {
    if (!options.screenshot) return {};
    RenderModule* render = engine.FindModule<RenderModule>();
    if (!render) return Error{"no renderer to take a screenshot with"};
    return render->SaveScreenshot(*options.screenshot);
}

}  // namespace ballpoint
