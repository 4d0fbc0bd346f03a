/*
 * Checks how the scene manager replaces scenes: at once, at the end of a frame, or prepared in the
 * background and held back. The fixture registers builders for three scenes, each making a root
 * with a recorder and a marker, and a source that always fails. Hooks and "loaded" notices go to
 * the same journal, so the tests can compare their order. Others look objects up by name or type
 * to see what a load removed, kept or still hides.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneQuery.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;

class Marker : public Component {};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        SceneManager& scenes = Scenes();
        // "Broken" is listed but gets no builder below, so loading it falls through to the source
        // and returns that error.
        scenes.SetBuildList({"Boot", "Menu", "Level1", "Broken"});
        for (const char* name : {"Boot", "Menu", "Level1"}) {
            // The name is captured by value, since the loop variable is gone by the time a builder
            // runs.
            scenes.RegisterBuilder(name, [this, name](Scene& scene) {
                SceneObject& root = scene.CreateObject(std::string(name) + " root");
                root.AddComponent<HookRecorder>(journal, name);
                root.AddComponent<Marker>();
            });
        }
        scenes.SetSource([](const std::string& name, Scene&) -> Result<void> {
            return Error{"content/scenes/" + name + ".json: unreadable"};
        });
        loaded = scenes.SceneLoaded().Subscribe([this](const Scene& scene) { journal.push_back("loaded " + scene.Name()); });
    }

    SceneManager& Scenes() { return world.GetEngine().Scenes(); }

    std::vector<std::string> journal;  // outlives the world, whose shutdown still reports hooks
    TestWorld world;
    Subscription loaded;
};

TEST_F(SceneTest, LoadReplacesTheScenesAtTheEndOfTheFrame) {
    ASSERT_TRUE(Scenes().LoadNow("Boot"));
    world.Step();
    journal.clear();
    EXPECT_TRUE(Scenes().Load("Menu"));
    // Load only files a request. Boot stays active and gets one more full frame before it is torn
    // down; then Menu is created, and the loaded notice comes last.
    EXPECT_EQ(Scenes().ActiveSceneName(), "Boot");
    world.Step();
    EXPECT_THAT(journal, ElementsAre("Boot.PhysicsStep", "Boot.EveryFrame", "Boot.AfterEveryFrame", "Boot.Disabled",
                                     "Boot.Destroyed", "Menu.Created", "Menu.Enabled", "loaded Menu"));
    EXPECT_EQ(Scenes().ActiveSceneName(), "Menu");
    EXPECT_EQ(SceneObject::Find("Boot root"), nullptr);
    EXPECT_NE(SceneObject::Find("Menu root"), nullptr);
}

TEST_F(SceneTest, TheLastRequestOfAFrameWins) {
    EXPECT_TRUE(Scenes().Load("Menu"));
    EXPECT_TRUE(Scenes().Load("Level1"));
    world.Step();
    // The replaced request for Menu leaves no trace: its scene is never made live or announced.
    EXPECT_THAT(journal, ElementsAre("Level1.Created", "Level1.Enabled", "loaded Level1"));
}

TEST_F(SceneTest, UnknownOrBrokenScenesAreRefusedWithTheirReason) {
    // A name outside the build list is refused by Load itself and logged. "Broken" is listed, so
    // it fails only when it is loaded, and the reason comes back in the result.
    EXPECT_FALSE(Scenes().Load("Nowhere"));
    EXPECT_TRUE(world.Log().Contains("Scene 'Nowhere' is not in the build list."));
    auto broken = Scenes().LoadNow("Broken");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.ErrorMessage(), "content/scenes/Broken.json: unreadable");
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsAndAreStillFound) {
    ASSERT_TRUE(Scenes().LoadNow("Boot"));
    SceneObject& keeper = world.Spawn("keeper");
    SceneObject& child = world.Spawn("child", &keeper.GetTransform());
    child.AddComponent<Marker>();
    Ref<SceneObject> childRef = child;
    child.KeepAcrossSceneLoads();  // keeps the whole hierarchy from its root
    Scenes().Load("Menu");
    world.Step();
    EXPECT_TRUE(childRef);
    EXPECT_EQ(SceneObject::Find("keeper"), &keeper);
    // These are the kept child's marker and the one on Menu's root; Boot's went with its scene.
    // The new scene's marker is found before the kept one.
    EXPECT_EQ(FindAll<Marker>().size(), 2u);
    EXPECT_EQ(FindFirst<Marker>()->Owner().Name(), "Menu root");
}

TEST_F(SceneTest, HeldBackAsyncLoadWaitsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(Scenes().LoadNow("Boot"));
    journal.clear();
    auto load = Scenes().LoadAsync("Menu");
    // Set before the first step, because the load can complete within a step once activation is
    // allowed.
    load->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(load->Progress(), 0.0f);
    world.Step();
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    // However many frames pass, progress stays at 0.9 while activation is held back.
    world.Step(10);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(Scenes().ActiveSceneName(), "Boot");
    // The prepared scene's objects run no hooks and cannot be found.
    EXPECT_EQ(SceneObject::Find("Menu root"), nullptr);
    for (const auto& line : journal) EXPECT_EQ(line.rfind("Menu", 0), std::string::npos) << line;

    load->SetAllowSceneActivation(true);
    // The scene is already prepared, so a single step after the release completes the load.
    world.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Menu");
    EXPECT_EQ(journal.back(), "loaded Menu");
}

TEST_F(SceneTest, ObjectsMadeWhileBuildingGoToTheNewScene) {
    // Takes the place of the Level1 builder from the fixture. It ignores the scene it is handed
    // and names none when creating the object, which must still land in the scene being built.
    Scenes().RegisterBuilder("Level1", [](Scene&) { SceneObject::Create("made by builder"); });
    ASSERT_TRUE(Scenes().LoadNow("Level1"));
    SceneObject* made = SceneObject::Find("made by builder");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetScene()->Name(), "Level1");
}

}  // namespace
}  // namespace ballpoint
