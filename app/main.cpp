/*
 * Takes the program from its command line to its exit status. Run answers the modes that only
 * print or check, then opens the inputs, adds the engine's modules in an order they depend on,
 * loads the start scene and runs frames until a limit, a quit or a signal. Failures come back as
 * results and become one line on standard error with a status: 2 for a launch that cannot be met
 * as asked, 1 for most others. Some failures are held back until after shutdown, so that the run
 * still ends in order.
 */
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>

#include "app/CommandLine.h"
#include "app/DesktopOverlay.h"
#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "app/HeadsetSetup.h"
#include "app/InputSetup.h"
#include "app/Presentation.h"
#include "app/RunReport.h"
#include "app/StartScene.h"
#include "app/StressDrawing.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/services/ServicesModule.h"
#include "engine/services/ServicesPrinting.h"
#include "engine/settings/SettingsModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "engine/xr/OpenXRBackend.h"
#include "engine/xr/ReplayBackend.h"
#include "engine/xr/XRLaunch.h"
#include "engine/xr/XRModule.h"

using namespace ballpoint;

namespace {

// Written by the signal handler and read by the frame loop.
std::atomic<bool> _interrupted{false};

// Does no more than set the flag, since little else is allowed in a signal handler. The loop sees
// it before the next frame and leaves, so shutdown still runs.
void OnInterrupt(int) { _interrupted = true; }

// The status of a run that stopped on something it could not handle (sysexits' "internal error").
constexpr int INTERNAL_ERROR_STATUS = 70;

// Every message names outside things (files, keys); escaped, none can forge a line of its own.
int Fail(const std::string& message, int status = 1) {
    std::fprintf(stderr, "ballpoint: %s\n", EscapeControlCharacters(message).c_str());
    return status;
}

std::filesystem::path ServicesDefinitionsFile() { return std::filesystem::path("platform") / "services.json"; }

int CheckContent(const std::filesystem::path& contentRoot) {
    const RequiredContentFile services{
        ServicesDefinitionsFile().generic_string(),
        [](const std::filesystem::path& file, const std::string& displayName) -> Result<void> {
            // Loading is the check: the definitions are dropped and only the error is passed on.
            if (auto loaded = ServicesDefinitions::LoadFile(file, displayName); !loaded) return Error{loaded.ErrorMessage()};
            return {};
        }};
    return RunContentCheck(contentRoot, std::cout, {services});
}

// Screenshots asked for after the last frame that ran would silently never be written.
int ReportMissedScreenshots(const LaunchOptions& options, std::int64_t lastFrame) {
    int status = 0;
    for (const ScreenshotAtFrame& shot : options.screenshotsAt) {
        // After a last frame of 100, a shot for frame 120 is reported and one for frame 100 is
        // not. Each missed shot gets its own line, and one is enough to make the status 1.
        if (shot.frame > lastFrame) {
            status = Fail("--screenshot-at " + std::to_string(shot.frame) + ": the run ended after frame " +
                          std::to_string(lastFrame) + "; " + shot.path + " was not written");
        }
    }
    return status;
}

int Run(int argc, char** argv) {
    // Skips argv[0], the program's own name.
    const auto options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) return Fail(options.ErrorMessage(), 2);
    if (options->showHelp) {
        std::fputs(UsageText().c_str(), stdout);
        std::fputs(("\n" + XRLaunch::DesktopEmulatorHelpText()).c_str(), stdout);
        return 0;
    }

    const auto dataFolder = options->dataDirectory ? std::filesystem::path(*options->dataDirectory)
                                                   : SettingsStore::DefaultDataFolder();
    const auto contentRoot = options->contentDirectory ? std::filesystem::path(*options->contentDirectory)
                                                       : std::filesystem::path(BALLPOINT_DEFAULT_CONTENT_DIR);
    // These modes return before the build list is read and the engine is built, so the printing
    // ones work without the content.
    if (options->printLeaderboard) return PrintLeaderboard(dataFolder, *options->printLeaderboard, std::cout, std::cerr);
    if (options->printAchievements) return PrintAchievements(dataFolder, std::cout, std::cerr);
    if (options->checkContent) return CheckContent(contentRoot);
    auto buildList = ContentLibrary(contentRoot).ReadBuildList();
    if (!buildList) return Fail(buildList.ErrorMessage());
    if (options->startScene) {
        // A usage error, said before anything starts.
        if (auto named = ChooseStartScene(options.Value(), nullptr, buildList.Value()); !named) {
            return Fail(named.ErrorMessage(), 2);
        }
    }

    ServicesOptions servicesOptions;
    servicesOptions.dataFolder = dataFolder;
    // An unknown mode is a usage error, so it too is caught before the engine exists.
    if (options->servicesFailure) {
        auto mode = ParseServicesFailureMode(*options->servicesFailure);
        if (!mode) return Fail(mode.ErrorMessage(), 2);
        servicesOptions.failureMode = mode.Value();
    }
    auto servicesDefinitions = ServicesDefinitions::LoadFile(contentRoot / ServicesDefinitionsFile());
    if (!servicesDefinitions) return Fail(servicesDefinitions.ErrorMessage());

    // Added only now, so the modes and usage errors above end without opening this log.
    Log::AddSink(std::make_unique<FileLogSink>(Log::DefaultStateFolder() / "ballpoint.log"));

    auto replay = OpenRequestedReplay(options.Value());
    if (!replay) return Fail(replay.ErrorMessage());
    // The same choice as above, now with the replay: when --scene is absent, the recorded scene
    // counts before the first of the build list.
    const auto startScene = ChooseStartScene(options.Value(), replay.Value().get(), buildList.Value());
    if (!startScene) return Fail(startScene.ErrorMessage());

    EngineSettings settings;
    settings.clock = ClockMode::Real;
    // A known frame time means simulated time in equal steps, whatever the machine's speed. A
    // replay of varying lengths has none here; AddInputModule later gives the engine its source of
    // frame lengths.
    if (const auto frameTime = LaunchFrameTime(options.Value(), replay.Value().get())) {
        settings.clock = ClockMode::Simulated;
        settings.frameTime = *frameTime;
    } else if (replay.Value()) {
        settings.clock = ClockMode::Simulated;  // frame lengths come from the recording
    }
    std::string unsaved;  // outlives the engine, whose settings module may still write it when destroyed
    Engine engine(settings);

    auto store = SettingsStore::OpenInFolder(dataFolder);
    if (!store) return Fail(store.ErrorMessage());
    // The callback only keeps the reason, because a failed save can come as late as shutdown; it
    // is reported after that.
    engine.AddModule(std::make_unique<SettingsModule>(std::move(store).Value(),
                                                      [&unsaved](const std::string& reason) { unsaved = reason; }));
    engine.AddModule(std::make_unique<TweenModule>());
    if (auto presented = AddPresentationModules(engine, options.Value()); !presented) return Fail(presented.ErrorMessage());
    // After the tweens, so that answers are delivered once the frame's tweens have run.
    engine.AddModule(std::make_unique<ServicesModule>(std::move(servicesDefinitions).Value(), servicesOptions));
    // On the renderer's GL context, so after it.
    auto headset = OpenRequestedHeadset(engine, options.Value());
    if (!headset) {
        std::fprintf(stderr, "ballpoint: %s\n", headset.ErrorMessage().c_str());
        return 2;
    }
    // Has to be read before the headset is moved into AddInputModule. A headless one does not
    // count, so the pacer below still limits the run.
    const bool pacedByHeadset = headset.Value() && !headset.Value()->IsHeadless();
    // After rendering, so that the desktop emulator reads this frame's window input.
    AddInputModule(engine, options.Value(), std::move(replay).Value(), std::move(headset).Value());

    engine.AddModule(std::make_unique<PhysicsModule>());
    if (auto content = ContentModule::Install(engine, contentRoot); !content) return Fail(content.ErrorMessage());
    // Made before the start scene loads, so that this first load is printed too.
    const RunReport report(engine);
    if (auto started = engine.Scenes().LoadNow(startScene.Value()); !started) return Fail(started.ErrorMessage());
    // The pieces need the drawing manager and level of the loaded scene, so this cannot come
    // before LoadNow.
    if (options->stressPieces) std::printf("stress: %d pieces drawn\n", FillWithPieces(*options->stressPieces));
    if (auto recording = StartRequestedRecording(engine, options.Value()); !recording) {
        return Fail(recording.ErrorMessage());
    }
    FrameStats stats;
    // Holds for the emulator driven by the window and for the one standing still; a replay or a
    // headset gets no overlay.
    if (auto* xr = engine.FindModule<XRModule>(); xr && xr->BackendAs<DesktopEmulatorBackend>()) {
        DesktopOverlay::Install(*xr->BackendAs<DesktopEmulatorBackend>(), *engine.FindModule<RenderModule>());
    }

    // Until here a signal ends the process in the default way; from here on it ends the frame
    // loop.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    const RenderModule* render = Engine::FindModule<RenderModule>();
    double frameRateCap = 0;
    // A headset paces its own frames.
    if (settings.clock == ClockMode::Real && !pacedByHeadset) {
        const bool window = render && render->BackendKind() == RenderBackendKind::Window;
        // A window is capped from its refresh rate. Without one the cap comes from the frame time:
        // 0.02 seconds gives 50 frames per second.
        frameRateCap = window ? FramePacer::WindowCap(render->RefreshRate()) : 1.0 / settings.frameTime;
    }
    FramePacer pacer(frameRateCap);
    // Without --frames the loop has no limit of its own; --frames 0 runs no frame at all.
    for (long frame = 0; !options->frames || frame < *options->frames; ++frame) {
        if (engine.QuitRequested() || _interrupted) break;
        const auto frameStart = std::chrono::steady_clock::now();
        engine.RunFrame();
        if (options->stats) {
            // Measures RunFrame alone, leaving out screenshots and the pacer's wait.
            stats.FrameDone(engine, std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
        }
        if (auto shots = SaveRequestedScreenshots(engine, options.Value(), false); !shots) return Fail(shots.ErrorMessage());
        pacer.Wait();
    }
    // The result is kept rather than acted on, so that a failed picture does not skip the
    // statistics or the shutdown.
    const auto screenshot = SaveRequestedScreenshots(engine, options.Value(), true);
    if (options->stats) {
        std::fputs(FrameStats::Describe(stats.Summarise(engine)).c_str(), stdout);
        std::fflush(stdout);
    }
    // Read while the engine is still running, for the check on missed screenshots at the end.
    const std::int64_t lastFrame = engine.Time().frameCount;
    engine.Shutdown();
    // Looked at only after Shutdown, which may be what fills it. Lost settings are reported ahead
    // of a failed screenshot, and only the first of the two is told.
    if (!unsaved.empty()) return Fail(unsaved);
    if (!screenshot) return Fail(screenshot.ErrorMessage());
    return ReportMissedScreenshots(options.Value(), lastFrame);
}

}  // namespace

// The one place where an exception that slipped past the loaders ends: one line and a status, never
// an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        return Fail(std::string("internal error: ") + error.what(), INTERNAL_ERROR_STATUS);
    } catch (...) {
        // Something thrown that is not a std::exception carries no message to print.
        return Fail("internal error of an unknown kind", INTERNAL_ERROR_STATUS);
    }
}
