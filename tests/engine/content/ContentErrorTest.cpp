/*
 * Checks that a content mistake stops a scene load with a single-line message that names the file
 * and the place in it. Rows builds a table of faulty scenes with their expected messages, and the
 * fixture adds the assets that those scenes refer to, two of them faulty on purpose. For each row
 * the test writes the scene to disk, loads it by name and compares the message. Two separate tests
 * cover objects nested too deeply and a scene file that does not exist.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/ContentTestScenes.h"
#include "tests/engine/content/TestComponents.h"

namespace ballpoint {
namespace {

using ::testing::StartsWith;

// One faulty scene and the message it must give. The name becomes part of the test's name, so it
// must be unique in the table and hold only characters that GoogleTest accepts there.
struct ErrorRow {
    std::string name;
    std::string scene;
    std::string message;
    // The parser's own wording follows the place; only the start is compared.
    bool startOnly = false;
};

// GoogleTest prints a parameter through this operator; without it a failing row would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const ErrorRow& row) { return out << row.name; }

// Must match the path that the parameterised test writes its scene to.
const std::string FILE_NAME = "content/scenes/Broken.json: ";

// A table holding a paint box whose first component gets the row's fields.
ErrorRow PaintBox(std::string name, const std::string& fields, const std::string& message) {
    // The ids give the rows something to point at: "table" and "box" are objects, "receiver" and
    // "probe" are components. The expected message gets a space after the component's name unless
    // it starts with a colon. So "field \"small\": ..." becomes "component \"EveryKind\" field
    // \"small\": ...", while ": unknown field ..." follows the name directly.
    return {std::move(name),
            R"({"objects": [{"name": "Table", "id": "table", "children": [
                {"name": "PaintBox", "id": "box", "components": [
                    {"type": "EveryKind", "fields": )" +
                fields + R"(},
                    {"type": "Receiver", "id": "receiver"}, {"type": "Probe", "id": "probe"}]}]}]})",
            FILE_NAME + "Table/PaintBox: component \"EveryKind\"" + (message.starts_with(':') ? "" : " ") + message};
}

// Most messages start with the scene file and the object's path. Faults inside another file, as in
// ErrorInsideAnAsset and PrefabContainingItself, start with that file instead, so the first of
// these borrows only the scene text from PaintBox. In OverrideOfAMissingChild the object has no
// name of its own in the scene, and the message uses the prefab root's name, Piece.
std::vector<ErrorRow> Rows() {
    return {
        {"UnparsableJson", "{\"objects\": [\n  {\"name\": \"Table\",,}]}",
         FILE_NAME + "not valid JSON: parse error at line 2, column 20", true},
        {"NumberBeyondAnyRange", R"({"objects": [{"name": "Far", "position": [1e999, 0, 0]}]})",
         FILE_NAME + "not valid JSON: number overflow parsing '1e999'"},
        {"PositionOfTheFloatRange", R"({"objects": [{"name": "Far", "position": [0, 0, -3e38]}]})",
         FILE_NAME + "Far: field \"position\": must be from -10000 to 10000 m on each axis"},
        {"NotASceneFile", "[1, 2]", FILE_NAME + "a scene file is an object {\"objects\": [...]}"},
        {"UnknownComponent", R"({"objects": [{"name": "Table", "components": [{"type": "Paintbox"}]}]})",
         FILE_NAME + "Table: component \"Paintbox\": unknown component type"},
        {"TransformAsAComponent", R"({"objects": [{"name": "Table", "components": [{"type": "Transform"}]}]})",
         FILE_NAME + "Table: component \"Transform\": every object has its transform; give position, rotation and "
                     "scale on the object"},
        PaintBox("UnknownComponentField", R"({"colour": [1, 0, 0]})", ": unknown field \"colour\" of EveryKind"),
        {"UnknownObjectField", R"({"objects": [{"name": "Table", "colour": [1, 0, 0]}]})",
         FILE_NAME + "Table: unknown field \"colour\" of a scene object"},
        PaintBox("WrongType", R"({"tint": "red"})",
                 "field \"tint\": expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\""),
        PaintBox("WrongTypeDeepInAList", R"({"records": [{"count": 1}, {"count": 2.5}]})",
                 "field \"records[1].count\": expected a whole number from -2147483648 to 2147483647"),
        PaintBox("NumberOutOfRange", R"({"small": 300})", "field \"small\": expected a whole number from 0 to 255"),
        PaintBox("UnknownEnumValue", R"({"mode": "Medium"})",
                 "field \"mode\": unknown value \"Medium\" of TestMode (one of Off, Slow, Fast)"),
        {"UnknownLayer", R"({"objects": [{"name": "Table", "layer": "Water"}]})",
         FILE_NAME + "Table: field \"layer\": unknown layer \"Water\""},
        {"UnknownTag", R"({"objects": [{"name": "Table", "tag": "Enemy"}]})",
         FILE_NAME + "Table: field \"tag\": unknown tag \"Enemy\""},
        PaintBox("DanglingId", R"({"target": {"ref": "nowhere"}})",
                 "field \"target\": no object or component with id \"nowhere\""),
        {"DuplicateId", R"({"objects": [{"name": "First", "id": "a"}, {"name": "Second", "id": "a"}]})",
         FILE_NAME + "Second: duplicate id \"a\""},
        PaintBox("ReferenceOfAnotherType", R"({"receiver": {"ref": "probe"}})",
                 "field \"receiver\": id \"probe\" is not a Receiver"),
        PaintBox("ObjectWithoutTheComponent", R"({"receiver": {"ref": "table"}})",
                 "field \"receiver\": object \"Table\" has no Receiver"),
        PaintBox("MissingAsset", R"({"levelData": "data/levels/Level9.json"})",
                 "field \"levelData\": missing asset \"data/levels/Level9.json\""),
        PaintBox("AssetOfAnotherType", R"({"levelData": "data/poses/Grab.json"})",
                 "field \"levelData\": asset \"data/poses/Grab.json\" is a FingersPose, not a LevelData"),
        PaintBox("AssetPathLeavingTheFolder", R"({"levelData": "../secrets.json"})",
                 "field \"levelData\": bad asset path \"../secrets.json\" (a .json file inside the content folder)"),
        {"ErrorInsideAnAsset", PaintBox("", R"({"levelData": "data/levels/Bad.json"})", "").scene,
         "content/data/levels/Bad.json: LevelData: field \"level\": expected a whole number from -2147483648 to "
         "2147483647"},
        PaintBox("BindingToAnUnknownMethod", R"({"onPress": [{"target": {"ref": "receiver"}, "method": "Explode"}]})",
                 "field \"onPress[0]\": component \"Receiver\" has no bindable method \"Explode\""),
        PaintBox("BindingToAMethodOfOtherArguments",
                 R"({"onChange": [{"target": {"ref": "receiver"}, "method": "Reset"}]})",
                 "field \"onChange[0]\": method \"Reset\" takes (Vector2) but the event gives (float)"),
        PaintBox("BindingToAnObject", R"({"onPress": [{"target": {"ref": "table"}, "method": "Press"}]})",
                 "field \"onPress[0]\": id \"table\" is a scene object; name the component with \"component\""),
        {"MissingPrefab", R"({"objects": [{"name": "Table", "prefab": "prefabs/Nope.json"}]})",
         FILE_NAME + "Table: field \"prefab\": missing asset \"prefabs/Nope.json\""},
        {"PrefabContainingItself", R"({"objects": [{"prefab": "prefabs/Loop.json"}]})",
         "content/prefabs/Loop.json: the prefab contains itself"},
        {"OverrideOfAMissingChild",
         R"({"objects": [{"prefab": "prefabs/Piece.json", "overrides": {"Handle": {"active": false}}}]})",
         FILE_NAME + "Piece: no object \"Handle\" in prefab \"prefabs/Piece.json\" to override"},
    };
}

class ContentErrors : public ::testing::TestWithParam<ErrorRow> {
protected:
    // Adds the files that rows need beyond the shared assets: a level whose number is a text, and
    // a prefab that has itself as a child. Both stay harmless to the other rows, since an asset is
    // reported only when a scene refers to it.
    ContentErrors() {
        WriteTestAssets(folder);
        folder.Write("data/levels/Bad.json",
                     R"({"type": "LevelData", "fields": {"sceneName": "Bad", "level": "one"}})");
        folder.Write("prefabs/Loop.json",
                     R"({"root": {"name": "Loop", "children": [{"prefab": "prefabs/Loop.json"}]}})");
    }

    ContentFolder folder;
    // Must come after folder, whose root it is given while the members are initialised in order.
    ContentLibrary library{folder.Root()};
};

TEST_P(ContentErrors, StopTheLoadWithOneLineNamingThePlace) {
    const ErrorRow& row = GetParam();
    // The name passed to LoadScene below is the file's name without folder and extension.
    folder.Write("scenes/Broken.json", row.scene);
    Scene scene("Broken");
    auto loaded = library.LoadScene("Broken", scene);
    ASSERT_FALSE(loaded);
    // Full equality is the rule, so a changed word in a message fails its row; startOnly is for
    // text that the JSON parser words itself.
    if (row.startOnly) {
        EXPECT_THAT(loaded.ErrorMessage(), StartsWith(row.message));
    } else {
        EXPECT_EQ(loaded.ErrorMessage(), row.message);
    }
    // Checked apart from the comparison above, since a prefix match would not notice a line break
    // later in the parser's text.
    EXPECT_EQ(loaded.ErrorMessage().find('\n'), std::string::npos);
}

std::string RowName(const ::testing::TestParamInfo<ErrorRow>& row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(EachKindOfContentError, ContentErrors, ::testing::ValuesIn(Rows()), RowName);

TEST(ContentErrorLimits, ObjectsNestedTooDeeplyStopTheLoad) {
    ContentFolder folder;
    std::string nested = "{\"name\": \"Leaf\"}";
    // Each pass wraps the object in one more parent, so the leaf ends up 151 levels deep, well
    // past the limit of 100. The JSON itself is valid, so only the depth can stop the load.
    for (int i = 0; i < 150; ++i) nested = "{\"name\": \"N\", \"children\": [" + nested + "]}";
    folder.Write("scenes/Deep.json", "{\"objects\": [" + nested + "]}");
    ContentLibrary library(folder.Root());
    Scene scene("Deep");
    auto loaded = library.LoadScene("Deep", scene);
    ASSERT_FALSE(loaded);
    // Matches a part only, as the message may also name the place, which would be a very long path
    // here.
    EXPECT_THAT(loaded.ErrorMessage(), ::testing::HasSubstr("scene objects nest deeper than 100 levels"));
}

TEST(ContentErrorLimits, AFileThatCannotBeReadIsNamed) {
    ContentFolder folder;
    ContentLibrary library(folder.Root());
    Scene scene("Nowhere");
    // The folder exists but holds no files, so the load fails at reading, before any parsing.
    auto loaded = library.LoadScene("Nowhere", scene);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.ErrorMessage(), "content/scenes/Nowhere.json: cannot be read");
}

}  // namespace
}  // namespace ballpoint
