/*
 * Checks that content types are found by name and by C++ type, that a name can be registered only
 * once, and that asset paths are made canonical or refused. The registry is one instance for the
 * whole process, filled by registration objects, so these tests read entries made elsewhere and
 * every entry stays for the tests that follow. The inheritance test loads a scene instead of
 * asking the registry, because that drives field reading and method binding together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/content/AssetPath.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/ContentTestScenes.h"
#include "tests/engine/content/TestComponents.h"

namespace ballpoint {
namespace {

TEST(ContentRegistry, DescriptionsAreFoundByNameAndByType) {
    ContentRegistry& registry = ContentRegistry::Instance();
    const TypeDescription* receiver = registry.FindComponent("Receiver");
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(registry.Find(typeid(Receiver)), receiver);
    EXPECT_NE(receiver->FindMethod("Change"), nullptr);
    EXPECT_EQ(registry.FindAssetType("LevelData"), registry.Find(typeid(LevelData)));
    EXPECT_EQ(registry.FindComponent("LevelData"), nullptr);
    // A superset match, because the registry is shared by the whole test program and may hold
    // other components too.
    EXPECT_THAT(registry.ComponentNames(), ::testing::IsSupersetOf({"EveryKind", "Probe", "Receiver", "Transform"}));
}

TEST(ContentRegistry, ADerivedComponentInheritsTheFieldsAndMethodsOfItsBase) {
    ContentFolder folder;
    ContentLibrary library(folder.Root());
    Scene scene("Derived");
    // "Poke" and "baseValue" are described on TestBase alone, so this text loads only if lookups
    // on TestDerived reach its base. The reference works by the component's id, not by an object
    // name.
    auto loaded = library.LoadSceneText(R"({"objects": [{"name": "Thing", "components": [
        {"type": "TestDerived", "id": "derived", "fields": {"baseValue": 2.5, "extra": "more"}},
        {"type": "EveryKind", "fields": {"onPress": [{"target": {"ref": "derived"}, "method": "Poke"}]}}]}]})",
                                        "content/scenes/Derived.json", scene);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    SceneObject& thing = *FindInScene(scene, "Thing");
    const TestDerived& derived = *thing.GetComponent<TestDerived>();
    EXPECT_FLOAT_EQ(derived.baseValue, 2.5f);
    EXPECT_EQ(derived.extra, "more");
    thing.GetComponent<EveryKind>()->onPress.Invoke();
    EXPECT_EQ(derived.calls, 1);
}

class Twice : public Component {};

TEST(ContentRegistry, ASecondRegistrationOfANameIsRefused) {
    LogCapture log;
    // The constructor does the registering. The name is taken, so neither the new type nor the old
    // entry may change: Twice stays unknown and "Receiver" still leads to the Receiver class.
    const ComponentRegistration<Twice> again("Receiver");
    EXPECT_TRUE(log.Contains("Content type 'Receiver' is registered twice; the second registration is ignored."));
    EXPECT_EQ(ContentRegistry::Instance().Find(typeid(Twice)), nullptr);
    EXPECT_EQ(ContentRegistry::Instance().FindComponent("Receiver")->Type(), typeid(Receiver));
}

struct PathRow {
    const char* written;
    std::optional<std::string> canonical;
};

class AssetPaths : public ::testing::TestWithParam<PathRow> {};

TEST_P(AssetPaths, AreMadeCanonicalOrRefused) {
    EXPECT_EQ(NormalizeAssetPath(GetParam().written), GetParam().canonical) << GetParam().written;
}

// "." segments and doubled slashes are folded away. A ".." is refused outright, even in
// "data/../secret.json", which would still end inside the root. Absolute paths, backslashes, the
// .txt ending, a bare ".json" and an empty path give nullopt.
INSTANTIATE_TEST_SUITE_P(Table, AssetPaths,
                         ::testing::Values(PathRow{"data/levels/Level1.json", "data/levels/Level1.json"},
                                           PathRow{"./data//levels/./Level1.json", "data/levels/Level1.json"},
                                           PathRow{"data/../secret.json", std::nullopt},
                                           PathRow{"/etc/passwd.json", std::nullopt},
                                           PathRow{"data\\levels\\Level1.json", std::nullopt},
                                           PathRow{"data/levels/Level1.txt", std::nullopt},
                                           PathRow{".json", std::nullopt}, PathRow{"", std::nullopt}));

}  // namespace
}  // namespace ballpoint
