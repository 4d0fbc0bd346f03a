#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace ballpoint {

// A picture of the view to take after a given frame (1 is the first frame).
struct ScreenshotAtFrame {
    long frame = 0;
    std::string path;
};

// Where the XR input comes from: a headset through OpenXR when a runtime answers, else the
// desktop emulator (auto); OpenXR or nothing; the emulator; a simulated rig that stands still.
enum class XRChoice { Auto, OpenXR, Emulator, Simulated };

// What the executable was asked to do.
struct LaunchOptions {
    bool showHelp = false;
    bool headless = false;
    std::optional<long> frames;        // run this many frames, then quit
    std::optional<std::string> dataDirectory;
    std::optional<float> fixedDeltaTime;
    std::optional<std::string> contentDirectory;
    std::optional<std::string> servicesFailure;  // checked by the services layer
    std::optional<std::string> printLeaderboard;  // print this leaderboard's top ten, then exit
    bool printAchievements = false;
    bool checkContent = false;  // validate every content file, then exit
    std::optional<std::string> screenshot;  // render offscreen and write the last frame here
    std::vector<ScreenshotAtFrame> screenshotsAt;
    std::optional<std::string> recordInput;  // write every frame's input here
    std::optional<std::string> replayInput;  // play this recorded input instead of devices
    std::optional<std::string> startScene;   // start in this scene instead of the boot scene
    XRChoice xr = XRChoice::Auto;
    bool stats = false;                      // print frame statistics at exit; F3 shows them live
    std::optional<int> stressPieces;         // start with this many drawn pieces (in free mode unless --scene)
};

// Parses the arguments after the program name. A bad option gives a one-line error.
Result<LaunchOptions> ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string UsageText();

}  // namespace ballpoint
