/*
 * Sets up what the player sees and hears, then writes the pictures a launch asks for. Rendering is
 * added before sound, and each falls back to a null backend where the launch can go on without the
 * real one. Screenshots are saved through the render module found in the engine, so setup has to
 * succeed first.
 */
#include "app/Presentation.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"

#include <cstdio>

namespace ballpoint {

namespace {

RenderBackendKind WantedRenderBackend(const LaunchOptions& options) {
    // Screenshots win over --headless: with both, pictures are drawn offscreen while the sound
    // stays null.
    if (options.screenshot || !options.screenshotsAt.empty()) return RenderBackendKind::Offscreen;
    return options.headless ? RenderBackendKind::Null : RenderBackendKind::Window;
}

}  // namespace

Result<void> AddPresentationModules(Engine& engine, const LaunchOptions& options) {
    RenderSettings settings;
    settings.backend = WantedRenderBackend(options);
    auto render = RenderModule::Create(settings);
    // Only a window may be replaced by the null backend. A failed offscreen renderer ends in the
    // error below, as the launch wants pictures from it.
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

Result<void> SaveRequestedScreenshots(Engine& engine, const LaunchOptions& options, bool lastFrame) {
    std::vector<std::string> paths;
    if (lastFrame && options.screenshot) paths.push_back(*options.screenshot);
    for (const ScreenshotAtFrame& shot : options.screenshotsAt) {
        if (shot.frame == engine.Time().frameCount) paths.push_back(shot.path);
    }
    // Leaves before the renderer is looked up, so frames without a screenshot need none.
    if (paths.empty()) return {};
    RenderModule* render = Engine::FindModule<RenderModule>();
    if (!render) return Error{"no renderer to take a screenshot with"};
    for (const std::string& path : paths) {
        // The first failure ends the loop, and the paths after it are not written.
        if (auto saved = render->SaveScreenshot(path); !saved) return saved;
        std::printf("screenshot: %s\n", path.c_str());
    }
    return {};
}

}  // namespace ballpoint
