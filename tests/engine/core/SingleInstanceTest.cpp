/*
 * Spawns copies of manager components in a test world and checks which of them survive under each
 * single-instance rule. A template turns an integer into a rule, so each rule gets a component
 * type of its own and with it a separate SingleInstance specialisation. Adding a copy runs the
 * claim and leaves its verdict in a flag; a refused copy disappears only once the world steps.
 * Loading a scene then shows whether the stored instance outlives its scene or the slot is free
 * again.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SingleInstance.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// One manager class per rule, each following the pattern game managers use.
template <int FORM>
class Manager : public Component {
public:
    // Any FORM other than 0 to 3 ends at the last branch, so Manager<4> is the on-demand rule.
    static constexpr InstanceRule RULE = FORM == 0   ? InstanceRule::Persistent()
                                         : FORM == 1 ? InstanceRule::PersistentMarkedAtCreation()
                                         : FORM == 2 ? InstanceRule::PerScene(true)
                                         : FORM == 3 ? InstanceRule::PerScene(false)
                                                     : InstanceRule::PerSceneCreatedOnDemand("OnDemand");
    static Manager* Instance() { return SingleInstance<Manager>::Get(RULE); }
    bool duplicate = false;

protected:
    // The claim's result is kept because the refused component still exists until the next step,
    // and tests can read the flag in between.
    void OnCreated() override { duplicate = SingleInstance<Manager>::ClaimAtCreation(*this, RULE); }
};

using Persistent = Manager<0>;
using MarkedAtCreation = Manager<1>;
using SceneWhole = Manager<2>;
using SceneComponent = Manager<3>;
using OnDemand = Manager<4>;

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() {
        // Both builders are empty, so a manager found after a load either survived it or was made
        // by the test.
        world.GetEngine().Scenes().SetBuildList({"A", "B"});
        world.GetEngine().Scenes().RegisterBuilder("A", [](Scene&) {});
        world.GetEngine().Scenes().RegisterBuilder("B", [](Scene&) {});
    }
    void LoadScene(const std::string& name) {
        world.GetEngine().Scenes().Load(name);
        world.Step();
    }
    template <class T>
    T& Copy(const std::string& name) {
        // Marker goes on first to give the object a second component; by it a test can tell
        // removal of the duplicate alone from removal of its whole object.
        SceneObject& object = world.Spawn(name);
        object.AddComponent<Marker>();
        return object.AddComponent<T>();
    }
    class Marker : public Component {};

    TestWorld world;
};

TEST_F(SingleInstanceTest, PersistentFormIsFoundOnReadAndSurvivesLoads) {
    Persistent& first = Copy<Persistent>("first");
    EXPECT_FALSE(first.duplicate);
    EXPECT_EQ(SingleInstance<Persistent>::Peek(), nullptr);  // not stored at creation
    EXPECT_EQ(Persistent::Instance(), &first);
    LoadScene("A");
    EXPECT_EQ(Persistent::Instance(), &first);

    // Each scene may carry a copy; once one is persistent, the others remove their objects.
    Ref<SceneObject> second = Copy<Persistent>("second").Owner();
    EXPECT_TRUE(second->GetComponent<Persistent>()->duplicate);
    world.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Persistent::Instance(), &first);
}

TEST_F(SingleInstanceTest, MarkedAtCreationFormMarksItselfPersistent) {
    MarkedAtCreation& first = Copy<MarkedAtCreation>("first");
    EXPECT_EQ(SingleInstance<MarkedAtCreation>::Peek(), &first);
    // Only Peek has been used so far, so survival here can't be owed to an earlier Instance()
    // call.
    LoadScene("A");
    EXPECT_EQ(MarkedAtCreation::Instance(), &first);
    Ref<SceneObject> copy = Copy<MarkedAtCreation>("copy").Owner();
    world.Step();
    EXPECT_FALSE(copy);
}

TEST_F(SingleInstanceTest, SceneFormIsStoredAtCreationAndDiesWithItsScene) {
    SceneWhole& first = Copy<SceneWhole>("first");
    EXPECT_EQ(SingleInstance<SceneWhole>::Peek(), &first);
    Ref<SceneObject> wholeCopy = Copy<SceneWhole>("whole copy").Owner();
    SceneComponent& kept = Copy<SceneComponent>("component first");
    // A plain reference is enough here, since under this rule the object stays and just its
    // component is removed.
    SceneObject& componentCopy = Copy<SceneComponent>("component copy").Owner();
    world.Step();
    EXPECT_FALSE(wholeCopy);                                  // its whole object went
    EXPECT_EQ(componentCopy.GetComponent<SceneComponent>(), nullptr);  // only the duplicate went
    EXPECT_NE(componentCopy.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(SceneComponent::Instance(), &kept);

    // The load must also empty the slot: Instance() gives null, and the next copy is accepted as a
    // first one.
    LoadScene("A");
    EXPECT_EQ(SceneWhole::Instance(), nullptr);
    SceneWhole& next = Copy<SceneWhole>("next");
    EXPECT_FALSE(next.duplicate);
    EXPECT_EQ(SceneWhole::Instance(), &next);
}

TEST_F(SingleInstanceTest, OnDemandFormCreatesItsObject) {
    OnDemand* made = OnDemand::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner().Name(), "OnDemand");
    // The object made inside Instance() runs its own claim while being created, and must not be
    // taken for a duplicate of itself.
    EXPECT_FALSE(made->duplicate);
    EXPECT_EQ(OnDemand::Instance(), made);
    LoadScene("B");
    OnDemand* again = OnDemand::Instance();
    ASSERT_NE(again, nullptr);
    // Checks the owning scene rather than the address, which a new object could happen to reuse.
    EXPECT_EQ(again->Owner().GetScene()->Name(), "B");
}

}  // namespace
}  // namespace ballpoint
