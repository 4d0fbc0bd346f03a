/*
 * Checks how sound files reach scenes through the content library and the content check. The
 * fixture makes a content folder with one real sound and one broken one, then the tests load scene
 * text that names them. They cover the fields of a source and the sharing of a clip, the message
 * for each kind of bad clip, and the folder-wide check, which finds the broken sound even though
 * no scene names it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/ContentTestScenes.h"

namespace ballpoint {
namespace {

class AudioContent : public ::testing::Test {
protected:
    AudioContent() {
        // AudioClip::Save writes straight to the path given, so the folder is made here first;
        // ContentFolder::Write would make it by itself.
        std::filesystem::create_directories(folder.Root() / "sounds");
        // 441 frames at 44100 Hz are 10 ms of sound, and the sharing test looks for that frame
        // count after the load.
        const AudioClip click("click", std::vector<float>(441, 0.25f), 1, 44100);
        EXPECT_TRUE(click.Save(folder.Root() / "sounds/click.wav"));
        folder.Write("sounds/broken.wav", "RIFF but not really");
    }

    // Takes the scene's objects as comma-separated JSON and wraps them in the outer object. The
    // path is only a name for error messages; no such file is written.
    Result<void> Load(const std::string& objects, Scene& scene) {
        return library.LoadSceneText("{\"objects\": [" + objects + "]}", "content/scenes/Audio.json", scene);
    }

    ContentFolder folder;
    // Declared after folder because members are initialised in order and the library needs the
    // folder's root.
    ContentLibrary library{folder.Root()};
};

TEST_F(AudioContent, SourcesNamingOneFileShareOneClip) {
    Scene scene("Audio");
    auto loaded = Load(R"({"name": "Button", "components": [{"type": "AudioSource", "fields": {
            "clip": "sounds/click.wav", "volume": 0.5, "pitch": 1.5, "spatialBlend": 1, "loop": true,
            "playOnAwake": true}}]},
        {"name": "Other", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/click.wav"}}]},
        {"name": "Head", "components": [{"type": "AudioListener"}]})",
                       scene);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    const auto& button = *FindInScene(scene, "Button")->GetComponent<AudioSource>();
    const auto& other = *FindInScene(scene, "Other")->GetComponent<AudioSource>();
    ASSERT_NE(button.Clip(), nullptr);
    // Compares the pointers, not the samples: both sources must hold the very same clip.
    EXPECT_EQ(button.Clip(), other.Clip());
    EXPECT_EQ(button.Clip()->Frames(), 441u);
    EXPECT_FLOAT_EQ(button.volume, 0.5f);
    EXPECT_FLOAT_EQ(button.pitch, 1.5f);
    EXPECT_FLOAT_EQ(button.spatialBlend, 1);
    EXPECT_TRUE(button.loop);
    EXPECT_TRUE(button.playOnAwake);
    // Other names only its clip, so its loop flag shows the default, unaffected by the values that
    // Button sets.
    EXPECT_FALSE(other.loop);
    EXPECT_NE(FindInScene(scene, "Head")->GetComponent<AudioListener>(), nullptr);
}

TEST_F(AudioContent, ABadClipStopsTheLoadNamingThePlace) {
    struct Row {
        const char* clip;
        std::string message;
    };
    const std::string place = "content/scenes/Audio.json: Button: component \"AudioSource\" field \"clip\": ";
    // A missing file or a bad extension is reported at the field in the scene that names it. A
    // file that exists but cannot be decoded is reported under its own path instead.
    const Row rows[] = {
        {"sounds/absent.wav", place + "missing asset \"sounds/absent.wav\""},
        {"sounds/click.mp3", place + "bad AudioClip path \"sounds/click.mp3\" (a .wav, .ogg or .flac file inside "
                                     "the content folder)"},
        {"sounds/broken.wav", "content/sounds/broken.wav: cannot be read as AudioClip: Cannot read sound '"},
    };
    for (const Row& row : rows) {
        Scene scene("Audio");
        auto loaded = Load(std::string(R"({"name": "Button", "components": [{"type": "AudioSource", "fields": {"clip": ")") +
                               row.clip + "\"}}]}",
                           scene);
        ASSERT_FALSE(loaded) << row.clip;
        // Only the start is compared, because the broken sound's message goes on with the full
        // path, which differs from run to run.
        EXPECT_EQ(loaded.ErrorMessage().substr(0, row.message.size()), row.message);
    }
}

TEST_F(AudioContent, TheContentCheckLoadsEverySoundFile) {
    folder.Write("build.json", R"({"scenes": ["Boot"]})");
    folder.Write("scenes/Boot.json", R"({"objects": []})");
    std::ostringstream out;
    // The one scene is empty, so the error can come only from loading the sound files themselves.
    // The exact count of 1 also shows that click.wav passed.
    EXPECT_EQ(RunContentCheck(folder.Root(), out), 1);
    EXPECT_NE(out.str().find("content/sounds/broken.wav: cannot be read as AudioClip"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find(" 1 error\n"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace ballpoint
