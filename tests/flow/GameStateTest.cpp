/*
 * Checks how scene names map to game states and that each load is announced a single time,
 * although every scene in the test creates its own GameState. The second test loads four scenes
 * and compares the announcements in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "flow/GameState.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

using ::testing::ElementsAre;
using State = GameState::State;

TEST(GameStateTest, ClassifiesSceneNamesExactly) {
    struct Case {
        const char* name;
        State state;
    };
    // Matching is exact: a different case or a trailing space is enough to miss, and whatever is
    // neither "Menu" nor "Freemode" counts as a level, even the empty name.
    const Case cases[] = {{"Menu", State::Menu},       {"Freemode", State::Freemode}, {"Level0", State::Level},
                          {"Level12", State::Level},   {"Boot", State::Level},        {"menu", State::Level},
                          {"Freemode ", State::Level}, {"", State::Level}};
    for (const Case& c : cases) EXPECT_EQ(GameState::Classify(c.name), c.state) << '"' << c.name << '"';
}

TEST(GameStateTest, EveryLoadIsAnnouncedOnceEvenWithACopyInEachScene) {
    TestWorld world;
    SceneManager& scenes = world.GetEngine().Scenes();
    scenes.SetBuildList({"Boot", "Menu", "Level3", "Freemode"});
    for (const char* name : {"Boot", "Menu", "Level3", "Freemode"}) {
        scenes.RegisterBuilder(name, [](Scene& scene) { scene.CreateObject("Game State").AddComponent<GameState>(); });
    }
    std::vector<State> announced;
    // Subscribed before the first load, so that the boot scene's announcement is recorded too.
    Subscription listening = GameState::onSceneLoaded.Subscribe([&](State state) { announced.push_back(state); });

    ASSERT_TRUE(scenes.LoadNow("Boot"));
    GameState* persistent = GameState::Instance();  // reading it makes the boot copy persistent
    ASSERT_NE(persistent, nullptr);
    for (const char* name : {"Menu", "Level3", "Freemode"}) {
        // Unlike LoadNow, this load takes effect during the following step.
        scenes.Load(name);
        world.Step();
    }
    // Four loads give four entries; a scene's extra copy announcing as well would make the list
    // longer.
    EXPECT_THAT(announced, ElementsAre(State::Level, State::Menu, State::Level, State::Freemode));
    EXPECT_EQ(GameState::Instance(), persistent);
    EXPECT_EQ(persistent->currentState, State::Freemode);
}

}  // namespace
}  // namespace ballpoint
