/*
 * Turns the argument list into a LaunchOptions value or a one-line error. A single pass fills the
 * fields option by option, and the first bad argument ends it, so a caller gets either complete
 * options or an error and nothing in between. Rules that tie two options together wait until the
 * pass is over, when the order in which they were typed no longer matters. The usage text is
 * separate, hand-written text: a new option needs both a branch in the parser and a line there.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace ballpoint {

namespace {

// from_chars stops at the first character it cannot use and still reports success, so the end
// position is checked too: "12x" reads 12, stops at 'x' and is refused. Empty text, leading
// blanks, a leading '+' and values too large for Number are refused as well. For floating-point
// types it accepts "inf" and "nan", which the caller has to rule out.
template <class Number>
Result<Number> ParseNumber(const std::string& option, const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return Error{option + " expects a number, got '" + text + "'"};
    return value;
}

}  // namespace

// An empty list gives the defaults. When an option is repeated the last value wins, except for
// --screenshot-at, which adds one more picture each time.
Result<LaunchOptions> ParseCommandLine(const std::vector<std::string>& arguments) {
    LaunchOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the next argument and moves i onto it, so that the loop's own ++i steps past the
        // value. The reference named argument was bound before the move and still names the
        // option, which the error messages rely on. The value is taken whatever it looks like:
        // "--data-dir --stats" uses "--stats" as the folder.
        auto value = [&]() -> Result<std::string> {
            if (i + 1 >= arguments.size()) return Error{argument + " expects a value"};
            return arguments[++i];
        };
        // Help does not end the parsing, so a bad option after --help still gives an error.
        if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--frames") {
            auto text = value();
            if (!text) return Error{text.ErrorMessage()};
            auto frames = ParseNumber<long>(argument, text.Value());
            if (!frames) return Error{frames.ErrorMessage()};
            // The parser reads a minus sign, so negative counts have to be refused here; 0 is a
            // valid count.
            if (frames.Value() < 0) return Error{"--frames expects a count of 0 or more"};
            options.frames = frames.Value();
        } else if (argument == "--data-dir") {
            auto text = value();
            if (!text) return Error{text.ErrorMessage()};
            if (text.Value().empty()) return Error{"--data-dir expects a folder"};
            options.dataDirectory = text.Value();
        } else if (argument == "--content-dir" || argument == "--services-failure" || argument == "--leaderboard" ||
                   argument == "--screenshot" || argument == "--record" || argument == "--replay" ||
                   argument == "--scene") {
            auto text = value();
            if (!text) return Error{text.ErrorMessage()};
            // These options differ only in the field they fill. Refusing empty text here means
            // that a field that is set holds at least one character.
            if (text.Value().empty()) return Error{argument + " expects a value"};
            if (argument == "--content-dir") options.contentDirectory = text.Value();
            if (argument == "--services-failure") options.servicesFailure = text.Value();
            if (argument == "--leaderboard") options.printLeaderboard = text.Value();
            if (argument == "--screenshot") options.screenshot = text.Value();
            if (argument == "--record") options.recordInput = text.Value();
            if (argument == "--replay") options.replayInput = text.Value();
            if (argument == "--scene") options.startScene = text.Value();
        } else if (argument == "--screenshot-at") {
            auto text = value();
            if (!text) return Error{text.ErrorMessage()};
            const std::string& request = text.Value();
            // The first '=' splits the request, so the path may contain more of them: "10=a=b.png"
            // is frame 10 and path "a=b.png". A request with no '=' or with nothing after it is
            // refused.
            const std::size_t equals = request.find('=');
            if (equals == std::string::npos || equals + 1 == request.size()) {
                return Error{"--screenshot-at expects FRAME=PATH, got '" + request + "'"};
            }
            auto frame = ParseNumber<long>(argument, request.substr(0, equals));
            // An empty frame, as in "=a.png", fails in ParseNumber. Its message is replaced by one
            // that quotes the whole request.
            if (!frame || frame.Value() < 1) return Error{"--screenshot-at expects a frame of 1 or more, got '" + request + "'"};
            options.screenshotsAt.push_back(ScreenshotAtFrame{frame.Value(), request.substr(equals + 1)});
        } else if (argument == "--xr") {
            auto text = value();
            if (!text) return Error{text.ErrorMessage()};
            const std::pair<const char*, XRChoice> choices[] = {{"auto", XRChoice::Auto},
                                                                {"openxr", XRChoice::OpenXR},
                                                                {"emulator", XRChoice::Emulator},
                                                                {"simulated", XRChoice::Simulated}};
            // Compares the characters, not the pointers, and case counts: "OpenXR" is refused.
            const auto found = std::find_if(std::begin(choices), std::end(choices),
                                            [&text](const auto& choice) { return text.Value() == choice.first; });
            if (found == std::end(choices)) {
                return Error{"--xr expects auto, openxr, emulator or simulated, got '" + text.Value() + "'"};
            }
            options.xr = found->second;
        } else if (argument == "--stats") {
            options.stats = true;
        } else if (argument == "--stress") {
            auto text = value();
            if (!text) return Error{text.ErrorMessage()};
            auto pieces = ParseNumber<int>(argument, text.Value());
            if (!pieces) return Error{pieces.ErrorMessage()};
            if (pieces.Value() < 1) return Error{"--stress expects a count of 1 or more pieces"};
            options.stressPieces = pieces.Value();
        } else if (argument == "--achievements") {
            options.printAchievements = true;
        } else if (argument == "--check-content") {
            options.checkContent = true;
        } else if (argument == "--fixed-dt") {
            auto text = value();
            if (!text) return Error{text.ErrorMessage()};
            auto seconds = ParseNumber<float>(argument, text.Value());
            if (!seconds) return Error{seconds.ErrorMessage()};
            // Written as !(x > 0) because every comparison with NaN is false, so this form catches
            // NaN along with zero and negative numbers. Infinity needs the second test.
            if (!(seconds.Value() > 0) || !std::isfinite(seconds.Value())) {
                return Error{"--fixed-dt expects a positive number of seconds"};
            }
            // A frame longer than the engine lets one frame last would be cut short anyway.
            if (seconds.Value() < Clock::MINIMUM_FRAME_TIME || seconds.Value() > EngineSettings{}.maximumDeltaTime) {
                // The range in this message is typed out by hand and has to follow the two limits
                // tested above.
                return Error{"--fixed-dt expects seconds from 0.0001 up to 1/3, got '" + text.Value() + "'"};
            }
            options.fixedDeltaTime = seconds.Value();
        } else {
            return Error{"unknown option '" + argument + "' (try --help)"};
        }
    }
    if (options.recordInput && options.replayInput) return Error{"--record and --replay cannot be used together"};
    // Auto is also the default, so an explicit "--xr auto" passes together with --replay.
    if (options.replayInput && options.xr != XRChoice::Auto) return Error{"--replay plays recorded input; it takes no --xr"};
    for (const ScreenshotAtFrame& shot : options.screenshotsAt) {
        // With --frames 100 a picture at frame 100 is accepted and one at 101 is refused. Since
        // picture frames start at 1, --frames 0 refuses them all; without --frames there is no
        // upper limit.
        if (options.frames && shot.frame > *options.frames) {
            return Error{"--screenshot-at " + std::to_string(shot.frame) + " is past the last frame (--frames " +
                         std::to_string(*options.frames) + ")"};
        }
    }
    if (options.startScene && options.replayInput) {
        return Error{"--scene and --replay cannot be used together (a recording starts where it was recorded)"};
    }
    // Decided after the loop because --scene may follow --stress. "--stress 50" alone starts in
    // Freemode, "--stress 50 --scene Level1" stays in Level1, and a replay keeps the scene of its
    // recording.
    if (options.stressPieces && !options.startScene && !options.replayInput) options.startScene = "Freemode";
    return options;
}

// The adjacent literals join into one string, so each line has to carry its own "\n".
std::string UsageText() {
    return "Usage: ballpoint [options]\n"
           "\n"
           "Ballpoint: draw pieces in the air, then steer the ball over them to the finish.\n"
           "\n"
           "Options:\n"
           "  --help             show this text and exit\n"
           "  --headless         run without a window, sound device or headset\n"
           "  --frames N         run N frames, then quit (0 quits at once)\n"
           "  --data-dir DIR     keep settings and saved data in DIR\n"
           "                     (default $XDG_DATA_HOME/ballpoint, else ~/.local/share/ballpoint)\n"
           "  --fixed-dt S       simulate every frame as S seconds long, 0.0001 up to 1/3 (deterministic runs)\n"
           "  --content-dir DIR  read scenes and data from DIR (default: the content folder of the build)\n"
           "  --services-failure none|unreachable|slow|fail\n"
           "                     make the built-in platform services fail that way\n"
           "  --screenshot PATH  render offscreen and write the last frame (see --frames) to a PNG file\n"
           "  --screenshot-at FRAME=PATH\n"
           "                     render offscreen and write the view after that frame (repeatable)\n"
           "  --scene NAME       start in that scene (a level, Freemode, Menu) instead of the boot scene\n"
           "  --record FILE      write every frame's input (and frame time) to FILE, and the scene it starts in\n"
           "  --replay FILE      play recorded input from FILE instead of devices, from the scene it was\n"
           "                     recorded in, then quit\n"
           "  --xr auto|openxr|emulator|simulated\n"
           "                     where input comes from: a headset through its OpenXR runtime, the\n"
           "                     desktop emulator (mouse and keys) or a rig that stands still; auto\n"
           "                     takes the headset when a runtime answers (not with --headless)\n"
           "  --stats            print frame times (median, p99, maximum), the physics step, draw calls and\n"
           "                     pieces at exit; F3 in the window shows them live\n"
           "  --stress N         start in free mode with N drawn pieces in front of the table\n"
           "  --check-content    check every file under the content folder, print what is wrong, then exit\n"
           "  --leaderboard NAME print the top ten of a leaderboard from the data folder, then exit\n"
           "  --achievements     print the achievements and their state from the data folder, then exit\n";
}

}  // namespace ballpoint
