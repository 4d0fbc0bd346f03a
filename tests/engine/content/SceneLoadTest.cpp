/*
 * Follows scenes from the build list through the engine's scene manager to live objects, and
 * checks that a content error leaves the running scene alone. Installing the content module reads
 * build.json and gives the manager its scene names; after that, LoadNow swaps the scene at once,
 * while Load waits for the end of the frame. Tests that load by name must install the module
 * first. The build list's own errors are tested on a bare library, without an engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ContentModule.h"
#include "engine/core/SceneQuery.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/ContentTestScenes.h"
#include "tests/engine/content/TestComponents.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;

class SceneLoading : public ::testing::Test {
protected:
    SceneLoading() {
        WriteTestAssets(folder);
        // "Broken" belongs in the list although its scene cannot be loaded: the list needs the
        // file to exist, and the contents are read only when the scene is loaded.
        folder.Write("build.json", R"({"scenes": ["Start", "Arena", "Broken"]})");
        // Logo refers to "camera" before the object with that id appears, so references can be
        // filled in only after all objects are known.
        folder.Write("scenes/Start.json", R"({"objects": [
            {"name": "Logo", "components": [{"type": "Probe", "fields": {"partner": {"ref": "camera"}, "value": 6}}]},
            {"name": "Camera", "id": "camera", "tag": "MainCamera"}]})");
        // The name given here replaces the prefab's own, so the test looks for "Ball".
        folder.Write("scenes/Arena.json", R"({"objects": [{"prefab": "prefabs/Piece.json", "name": "Ball"}]})");
        folder.Write("scenes/Broken.json", R"({"objects": [{"name": "Table", "components": [{"type": "Nope"}]}]})");
    }

    SceneManager& Scenes() { return world.GetEngine().Scenes(); }

    ContentFolder folder;
    // Declared after the folder and so destroyed before it: the content files outlast the engine
    // that reads them.
    TestWorld world;
};

TEST_F(SceneLoading, TheBuildListComesFromBuildJsonAndItsFirstSceneBoots) {
    auto installed = ContentModule::Install(world.GetEngine(), folder.Root());
    ASSERT_TRUE(installed) << installed.ErrorMessage();
    EXPECT_EQ(Engine::FindModule<ContentModule>(), installed.Value());
    EXPECT_THAT(Scenes().BuildList(), ElementsAre("Start", "Arena", "Broken"));

    auto booted = Scenes().LoadNow(Scenes().BuildList().front());
    ASSERT_TRUE(booted) << booted.ErrorMessage();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Start");
    const Probe* probe = FindFirst<Probe>();
    ASSERT_NE(probe, nullptr);
    // Fields were read before the scene went live.
    EXPECT_EQ(probe->created, 1);
    // The reference points forward in the file, yet it was already set when OnCreated ran.
    EXPECT_TRUE(probe->partnerSetAtCreation);
    EXPECT_FLOAT_EQ(probe->valueAtCreation, 6);
    EXPECT_EQ(probe->partner.Get(), SceneObject::FindWithTag("MainCamera"));
}

TEST_F(SceneLoading, ALoadAtTheEndOfTheFrameReplacesTheScene) {
    ASSERT_TRUE(ContentModule::Install(world.GetEngine(), folder.Root()));
    ASSERT_TRUE(Scenes().LoadNow("Start"));
    // Success here means only that the request was accepted. The active scene changes during Step.
    ASSERT_TRUE(Scenes().Load("Arena"));
    world.Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Arena");
    EXPECT_EQ(SceneObject::Find("Logo"), nullptr);
    SceneObject* ball = SceneObject::Find("Ball");
    ASSERT_NE(ball, nullptr);
    // The creation hook ran once for the object in the scene; making it from a prefab adds no
    // second call.
    EXPECT_EQ(ball->GetComponent<Probe>()->created, 1);
}

TEST_F(SceneLoading, AContentErrorStopsTheLoadAndKeepsTheScene) {
    ASSERT_TRUE(ContentModule::Install(world.GetEngine(), folder.Root()));
    ASSERT_TRUE(Scenes().LoadNow("Start"));
    auto broken = Scenes().LoadNow("Broken");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.ErrorMessage(), "content/scenes/Broken.json: Table: component \"Nope\": unknown component type");
    EXPECT_EQ(Scenes().ActiveSceneName(), "Start");
    EXPECT_NE(SceneObject::Find("Logo"), nullptr);

    // The same scene asked for with Load is accepted, since its file is not read yet. The error
    // appears during Step, when no caller is left to take a result, so it goes to the log.
    ASSERT_TRUE(Scenes().Load("Broken"));
    world.Step();
    EXPECT_TRUE(world.Log().Contains("content/scenes/Broken.json: Table: component \"Nope\": unknown component type"));
    EXPECT_EQ(Scenes().ActiveSceneName(), "Start");
}

TEST_F(SceneLoading, ASceneThatIsLoadedAlreadyIsNotReadInto) {
    ContentLibrary library(folder.Root());
    // The test world starts with a scene that is live already. Objects read into it would miss the
    // rule that fields are set before creation hooks run, so the library refuses and adds nothing.
    Scene* active = Scenes().ActiveScene();
    ASSERT_TRUE(active->IsLoaded());
    auto refused = library.LoadScene("Start", *active);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.ErrorMessage(), "content/scenes/Start.json: cannot be read into a scene that is loaded already");
    EXPECT_EQ(SceneObject::Find("Logo"), nullptr);
}

struct BuildListRow {
    const char* name;
    const char* buildJson;  // nullptr: no build.json at all
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const BuildListRow& row) { return out << row.name; }

class BadBuildLists : public ::testing::TestWithParam<BuildListRow> {};

TEST_P(BadBuildLists, AreRefusedWithTheReason) {
    const BuildListRow& row = GetParam();
    ContentFolder folder;
    // Start exists in every row, which leaves build.json as the only possible cause of an error.
    folder.Write("scenes/Start.json", R"({"objects": []})");
    if (row.buildJson) folder.Write("build.json", row.buildJson);
    ContentLibrary library(folder.Root());
    auto list = library.ReadBuildList();
    ASSERT_FALSE(list);
    EXPECT_EQ(list.ErrorMessage(), row.message);
}

// Positions in the messages count from 0, so the second entry is scenes[1]. "../Start" is refused
// for not being a plain name, and not as a missing file.
const BuildListRow BUILD_LIST_ROWS[] = {
    {"Missing", nullptr, "content/build.json: cannot be read"},
    {"NotAList", R"({"scenes": "Start"})", "content/build.json: expected {\"scenes\": [scene names...]}"},
    {"Empty", R"({"scenes": []})", "content/build.json: the build list is empty; its first scene is the boot scene"},
    {"SceneWithoutFile", R"({"scenes": ["Start", "Menu"]})",
     "content/build.json: scenes[1]: scene \"Menu\" has no file scenes/Menu.json"},
    {"ListedTwice", R"({"scenes": ["Start", "Start"]})",
     "content/build.json: scenes[1]: scene \"Start\" is listed twice"},
    {"NotAPlainName", R"({"scenes": ["../Start"]})", "content/build.json: scenes[0]: expected a scene name"},
};

std::string RowName(const ::testing::TestParamInfo<BuildListRow>& row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(BuildList, BadBuildLists, ::testing::ValuesIn(BUILD_LIST_ROWS), RowName);

}  // namespace
}  // namespace ballpoint
