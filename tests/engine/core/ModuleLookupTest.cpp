/*
 * Checks that a module lookup answers for the engine that exists now and never from an earlier
 * one. The single test moves from no engine, to one without the module, to one with it, to a
 * second engine; the order matters, because each lookup might leave a cached answer behind for the
 * next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"

namespace ballpoint {
namespace {

class Counter : public EngineModule {
public:
    int polls = 0;
    void PollInput(Engine&) override { ++polls; }
};

class LoudCounter final : public Counter {};

TEST(ModuleLookupTest, FindsTheCurrentEnginesModuleAndNeverOneOfAnEarlierEngine) {
    EXPECT_EQ(Engine::FindModule<Counter>(), nullptr) << "no engine";
    {
        Engine engine;
        EXPECT_EQ(Engine::FindModule<Counter>(), nullptr) << "no such module yet";
        Counter& counter = engine.AddModule(std::make_unique<Counter>());
        EXPECT_EQ(Engine::FindModule<Counter>(), &counter) << "found after a miss was cached";
        engine.RunFrame();
        EXPECT_EQ(Engine::FindModule<Counter>()->polls, 1);
    }
    // The first engine ended with its scope, so a remembered pointer would dangle here.
    EXPECT_EQ(Engine::FindModule<Counter>(), nullptr);
    Engine next;
    EXPECT_EQ(Engine::FindModule<Counter>(), nullptr) << "a new engine, perhaps at the same address";
    LoudCounter& derived = next.AddModule(std::make_unique<LoudCounter>());
    EXPECT_EQ(Engine::FindModule<Counter>(), &derived) << "a derived module answers for its base";
    EXPECT_EQ(Engine::FindModule<LoudCounter>(), &derived);
}

}  // namespace
}  // namespace ballpoint
