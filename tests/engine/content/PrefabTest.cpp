/*
 * Loads scenes that place prefabs and checks the resulting instances against the prefab file. The
 * fixture writes the test assets, and each test hands Load a scene text, then looks objects up by
 * path in the one scene the fixture owns. The tests cover private references per instance,
 * overrides, references from the scene into an instance, added components and children, and nested
 * prefabs that are loaded once and shared.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Prefab.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/math/MathPrint.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/ContentTestScenes.h"
#include "tests/engine/content/TestComponents.h"

namespace ballpoint {
namespace {

class PrefabInstances : public ::testing::Test {
protected:
    PrefabInstances() { WriteTestAssets(folder); }

    // Returns void because ASSERT_TRUE requires it. A failed load therefore ends only this helper,
    // not the test that called it.
    void Load(const std::string& text) {
        auto loaded = library.LoadSceneText(text, "content/scenes/Prefabs.json", scene);
        ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    }
    // The path must exist, since the result is a reference; a missing one is first reported by
    // name.
    SceneObject& At(std::string_view path) {
        SceneObject* found = FindInScene(scene, path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    // The folder comes before the library because the library's initialiser asks it for the root
    // path.
    ContentFolder folder;
    ContentLibrary library{folder.Root()};
    Scene scene{"Prefabs"};
};

TEST_F(PrefabInstances, AnInstanceIsACopyOfThePrefabWithItsOwnReferences) {
    Load(R"({"objects": [{"prefab": "prefabs/Piece.json"}, {"prefab": "prefabs/Piece.json"}]})");
    ASSERT_EQ(scene.RootObjects().size(), 2u);
    // Taken by index because both roots are called Piece, so a path could not tell them apart.
    SceneObject& first = *scene.RootObjects()[0];
    SceneObject& second = *scene.RootObjects()[1];
    EXPECT_EQ(first.Name(), "Piece");
    EXPECT_EQ(first.Layer(), Layers::DRAWING);
    // Each instance's probe points at its own mesh, not at the template's or the other instance's.
    EXPECT_EQ(first.GetComponent<Probe>()->partner.Get(), &first.GetTransform().GetChild(0).Owner());
    EXPECT_EQ(second.GetComponent<Probe>()->partner.Get(), &second.GetTransform().GetChild(0).Owner());
    EXPECT_FLOAT_EQ(first.GetComponent<Probe>()->value, 2);
}

TEST_F(PrefabInstances, OverridesChangeTheRootAChildAndTheirComponents) {
    // Fields beside "prefab" change the instance's root object, while "overrides" reaches
    // components and children, with Mesh naming the child. The override refers to "elsewhere",
    // which is declared only later in the file, so references must be resolved after all objects
    // exist.
    Load(R"({"objects": [{"prefab": "prefabs/Piece.json", "name": "Brick", "position": [1, 2, 3],
        "overrides": {
            "": {"components": {"Probe": {"value": 7}}},
            "Mesh": {"active": false, "scale": [2, 2, 2], "components": {"Receiver": {"partner": {"ref": "elsewhere"}}}}}},
        {"name": "Elsewhere", "id": "elsewhere"}]})");
    SceneObject& brick = At("Brick");
    EXPECT_EQ(brick.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    // The prefab's own value is 2, so 7 can only come from the override.
    EXPECT_FLOAT_EQ(brick.GetComponent<Probe>()->value, 7);
    SceneObject& mesh = At("Brick/Mesh");
    EXPECT_FALSE(mesh.ActiveSelf());
    EXPECT_EQ(mesh.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(mesh.GetComponent<Receiver>()->partner.Get(), &At("Elsewhere"));
    // Fields that no override names keep the prefab's values.
    EXPECT_EQ(brick.Layer(), Layers::DRAWING);
    // Probe had its value overridden but not its partner, which must still lead to this instance's
    // Mesh.
    EXPECT_EQ(brick.GetComponent<Probe>()->partner.Get(), &mesh);
}

TEST_F(PrefabInstances, OverridesLeaveThePrefabAndOtherInstancesAlone) {
    Load(
        R"({"objects": [{"prefab": "prefabs/Piece.json", "name": "Changed", "overrides": {"": {"components": {"Probe": {"value": 9}}}}},
                         {"prefab": "prefabs/Piece.json", "name": "Plain"}]})");
    EXPECT_FLOAT_EQ(At("Plain").GetComponent<Probe>()->value, 2);
    // Loaded after the scene, so an override of 9 written into the shared template would show up
    // here.
    auto prefab = library.LoadPrefab("prefabs/Piece.json");
    ASSERT_TRUE(prefab);
    EXPECT_FLOAT_EQ(prefab.Value()->Root().GetComponent<Probe>()->value, 2);
}

// Mesh has no id in the scene file. It is reached through the id of the instance plus a path below
// it.
TEST_F(PrefabInstances, SceneFilesReachIntoAnInstanceByPath) {
    Load(R"({"objects": [{"prefab": "prefabs/Piece.json", "id": "piece"},
        {"name": "Watcher", "components": [{"type": "EveryKind", "fields": {
            "target": {"ref": "piece", "path": "Mesh"},
            "receiver": {"ref": "piece", "path": "Mesh"},
            "onPress": [{"target": {"ref": "piece", "path": "Mesh", "component": "Receiver"}, "method": "Press"}]}}]}]})");
    // The instance gives no name and so keeps the prefab's name, Piece.
    SceneObject& mesh = At("Piece/Mesh");
    EveryKind& watcher = *At("Watcher").GetComponent<EveryKind>();
    EXPECT_EQ(watcher.target.Get(), &mesh);
    // The file gives just the object; the field's type decides that its Receiver is meant.
    EXPECT_EQ(watcher.receiver.Get(), mesh.GetComponent<Receiver>());
    watcher.onPress.Invoke();
    EXPECT_EQ(mesh.GetComponent<Receiver>()->presses, 1);
}

TEST_F(PrefabInstances, InstancesTakeExtraComponentsAndChildren) {
    Load(R"({"objects": [{"prefab": "prefabs/Piece.json",
        "components": [{"type": "EveryKind", "fields": {"label": "extra"}}],
        "children": [{"name": "Handle"}]}]})");
    SceneObject& piece = At("Piece");
    ASSERT_NE(piece.GetComponent<EveryKind>(), nullptr);
    EXPECT_EQ(piece.GetComponent<EveryKind>()->label, "extra");
    // Mesh from the prefab plus the added Handle: additions join the prefab's children and do not
    // replace them.
    EXPECT_EQ(piece.GetTransform().ChildCount(), 2);
    EXPECT_NE(FindInScene(scene, "Piece/Handle"), nullptr);
}

TEST_F(PrefabInstances, PrefabsNestAndAreLoadedOnce) {
    // Written before Load, because loading the scene is what makes the library open this file.
    folder.Write("prefabs/Pair.json", R"({"root": {"name": "Pair", "children": [
        {"prefab": "prefabs/Piece.json", "name": "Left"}, {"prefab": "prefabs/Piece.json", "name": "Right"}]}})");
    Load(R"({"objects": [{"prefab": "prefabs/Pair.json"}, {"prefab": "prefabs/Pair.json"}]})");
    EXPECT_NE(FindInScene(scene, "Pair/Left/Mesh"), nullptr);
    EXPECT_NE(FindInScene(scene, "Pair/Right/Mesh"), nullptr);
    // Two Pairs with two Pieces each make four Piece instances, yet only two assets are counted:
    // Pair and Piece.
    EXPECT_EQ(library.LoadedAssetCount(), 2u);
    auto first = library.LoadPrefab("prefabs/Pair.json");
    // The extra "." segment must lead to the same loaded asset, not to a second one under another
    // key.
    auto second = library.LoadPrefab("prefabs/./Pair.json");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.Value(), second.Value());
}

}  // namespace
}  // namespace ballpoint
