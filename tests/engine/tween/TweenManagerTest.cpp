/*
 * Checks which manager the static Tweens functions use: the one last set current, which a
 * TweenModule replaces for as long as it lives. The current manager is one pointer shared by the
 * whole program, so the fixture saves it before each test and puts it back afterwards. With none
 * set, creating a tween stops the program.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"

namespace ballpoint {
namespace {

// Leaves the current manager as it found it.
class CurrentManager : public testing::Test {
protected:
    void SetUp() override { _saved = TweenManager::Current(); }
    // Runs after the test body, when the body's own managers are already destroyed.
    void TearDown() override { TweenManager::SetCurrent(_saved); }

private:
    TweenManager* _saved = nullptr;
};

TEST_F(CurrentManager, TweensFunctionsCreateOnTheCurrentManager) {
    TweenManager manager;
    TweenManager::SetCurrent(&manager);
    float alpha = 0.0f;
    int score = 10;
    bool called = false;
    const TweenHandle fade = Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1, 1.0f);
    Tweens::To(std::function<int()>([&] { return score; }), std::function<void(int)>([&](int v) { score = v; }), 20,
               1.0f);
    Tweens::Sequence().AppendCallback([&] { called = true; });
    EXPECT_EQ(manager.ActiveCount(), 3u);
    manager.Advance(0.5f, 0.5f);
    EXPECT_NEAR(alpha, 0.75f, 1e-5f);
    // Halfway, OutQuad gives 0.75: 10 + 10 * 0.75 = 17.5, which rounds to the even 18.
    EXPECT_EQ(score, 18);
    EXPECT_TRUE(called);
    EXPECT_TRUE(fade.IsActive());
}

TEST_F(CurrentManager, DestroyedManagerStopsBeingCurrent) {
    {
        TweenManager manager;
        TweenManager::SetCurrent(&manager);
    }
    EXPECT_EQ(TweenManager::Current(), nullptr);
}

TEST_F(CurrentManager, ModuleIsCurrentForItsLifetimeAndRestoresThePrevious) {
    TweenManager outer;
    TweenManager::SetCurrent(&outer);
    {
        TweenModule module;
        EXPECT_EQ(TweenManager::Current(), &module.Manager());
        float value = 0.0f;
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
        EXPECT_EQ(module.Manager().ActiveCount(), 1u);
        EXPECT_EQ(outer.ActiveCount(), 0u);
    }
    EXPECT_EQ(TweenManager::Current(), &outer);
}

using CurrentManagerDeathTest = CurrentManager;

TEST_F(CurrentManagerDeathTest, TweensWithoutACurrentManagerStopTheProgram) {
    TweenManager::SetCurrent(nullptr);
    // The statement runs in a child process, so the test program itself survives.
    EXPECT_DEATH(Tweens::Sequence(), "no current tween manager");
}

}  // namespace
}  // namespace ballpoint
