/*
 * Captures the scene and content a game is running on, and words the difference between two such
 * captures. ReplayBackend compares a recording's start with Here and logs the text as a warning.
 */
#include "engine/xr/RecordingStart.h"

#include <cstdio>

#include "engine/content/ContentFingerprint.h"
#include "engine/content/ContentModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ballpoint {

namespace {

// Sixteen digits plus the terminator fill the 17 chars; 42 gives "000000000000002a".
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

RecordingStart RecordingStart::Here(Engine& engine) {
    RecordingStart here;
    here.scene = engine.Scenes().ActiveSceneName();
    // With no content module, or when fingerprinting fails, the fingerprint stays 0 and is
    // compared as such.
    if (ContentModule* content = Engine::FindModule<ContentModule>()) {
        auto fingerprint = ContentFingerprint::Of(content->Library().Root());
        if (fingerprint) {
            here.contentFingerprint = fingerprint.Value();
        } else {
            Log::Error(fingerprint.ErrorMessage());
        }
    }
    return here;
}

std::optional<std::string> RecordingStart::DifferenceFrom(const RecordingStart& here) const {
    const bool otherScene = scene != here.scene;
    const bool otherContent = contentFingerprint != here.contentFingerprint;
    // Only differing parts are named, for example "recorded in scene 'A', but this game is in
    // scene 'B'".
    if (!otherScene && !otherContent) return std::nullopt;
    std::string text = "recorded in scene '" + scene + "'";
    if (otherContent) text += " on content " + Hex(contentFingerprint);
    text += ", but this game is";
    if (otherScene) text += " in scene '" + here.scene + "'";
    if (otherScene && otherContent) text += " and";
    if (otherContent) text += " on content " + Hex(here.contentFingerprint);
    return text;
}

}  // namespace ballpoint
