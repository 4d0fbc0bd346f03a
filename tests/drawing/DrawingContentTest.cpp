/*
 * Loads a scene from JSON text and checks that the authored values arrive in the components: plain
 * fields, references between objects, and paths to piece templates. PieceContent first writes both
 * template files into a temporary folder, and the library is rooted there, so the template paths
 * in SCENE are relative to that folder. The test then walks the loaded root objects and compares
 * them with the text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "drawing/DrawAndGrabManager.h"
#include "drawing/DrawAnimation.h"
#include "drawing/DrawingSphere.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Prefab.h"
#include "engine/core/Scene.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// A content folder with the two piece templates, removed afterwards.
class PieceContent {
public:
    PieceContent() : _root(std::filesystem::temp_directory_path() / "ballpoint-drawing-content-test" / "content") {
        std::filesystem::create_directories(_root / "prefabs");
        for (const char* name : {"CapsulePiece", "CubePiece"}) {
            // The stream is a temporary, so the file is flushed and closed when the statement
            // ends, before the library reads it.
            std::ofstream(_root / "prefabs" / (std::string(name) + ".json"))
                << R"({"root": {"name": ")" << name
                << R"(", "layer": "Drawing", "components": [{"type": "DrawingSphere", "fields": {"paintUsage": 2}}]}})";
        }
    }
    ~PieceContent() {
        // With an error code, a failed removal is not thrown as a filesystem error, which would
        // end the process if it left a destructor. The parent is removed because _root is the
        // "content" folder inside the test's own folder.
        std::error_code ignored;
        std::filesystem::remove_all(_root.parent_path(), ignored);
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

// The hint refers to its models before the text defines them among its children, while the manager
// refers back to a table already defined, so loading has to resolve ids in both directions.
const char* const SCENE = R"({"objects": [
  {"name": "Table", "id": "table"},
  {"name": "Hint", "components": [{"type": "DrawAnimation", "fields": {
      "handTrackingModel": {"ref": "handModel"}, "controllersModel": {"ref": "controllerModel"}}}],
   "children": [{"name": "HandModel", "id": "handModel"}, {"name": "ControllerModel", "id": "controllerModel"}]},
  {"name": "DrawManager", "components": [{"type": "DrawAndGrabManager", "fields": {
      "table": {"ref": "table"},
      "capsuleTemplate": "prefabs/CapsulePiece.json",
      "cubeTemplate": "prefabs/CubePiece.json",
      "lineWidth": 0.03, "requiredPinchStrengthToDraw": 0.7, "drawMode": true, "minDrawDistance": 0.04}}]}
]})";

TEST(DrawingContent, ScenesAuthorTheManagerItsTemplatesAndTheHint) {
    TestWorld world;
    PieceContent content;
    ContentLibrary library(content.Root());
    Scene scene("Authored");
    const auto loaded = library.LoadSceneText(SCENE, "test/Authored.json", scene);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();

    // Only the three top-level objects count, as the two models are children of the hint. The
    // indices below follow the order of the text: 0 is the table, 1 the hint, 2 the manager.
    ASSERT_EQ(scene.RootObjects().size(), 3u);
    const DrawAndGrabManager* manager = scene.RootObjects()[2]->GetComponent<DrawAndGrabManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->table.Get(), &scene.RootObjects()[0]->GetTransform());
    ASSERT_TRUE(manager->capsuleTemplate && manager->cubeTemplate);
    EXPECT_EQ(manager->capsuleTemplate->Root().Name(), "CapsulePiece");
    EXPECT_EQ(manager->cubeTemplate->Root().Name(), "CubePiece");
    EXPECT_FLOAT_EQ(manager->capsuleTemplate->Root().GetComponent<DrawingSphere>()->paintUsage, 2.0f);
    EXPECT_FLOAT_EQ(manager->lineWidth, 0.03f);
    EXPECT_FLOAT_EQ(manager->requiredPinchStrengthToDraw, 0.7f);
    EXPECT_TRUE(manager->drawMode);
    EXPECT_FLOAT_EQ(manager->minDrawDistance, 0.04f);

    const DrawAnimation* hint = scene.RootObjects()[1]->GetComponent<DrawAnimation>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->handTrackingModel->Name(), "HandModel");
    EXPECT_EQ(hint->controllersModel->Name(), "ControllerModel");
}

}  // namespace
}  // namespace ballpoint
