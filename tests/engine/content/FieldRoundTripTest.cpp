/*
 * Runs one test body over a table of field kinds. Each row's JSON value is spliced into a small
 * scene, loaded, checked in memory, written back to JSON, loaded again into a second scene and
 * checked once more. The same check runs against both scenes, so it has to look objects up in the
 * scene it is handed. Written values are compared with a tolerance, and the two writes are
 * compared with each other, which also covers the generated ids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneFileWriter.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/math/MathPrint.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/ContentTestScenes.h"
#include "tests/engine/content/TestComponents.h"

namespace ballpoint {
namespace {

using Json = nlohmann::json;

// Numbers within a small tolerance, everything else exactly.
bool Near(const Json& a, const Json& b) {
    // This test comes before the type comparison because the JSON library gives 1 and 1.0
    // different types. The tolerance absorbs float rounding and shortened decimals: 128/255 is
    // 0.5019607..., which still matches 0.50196 in a row.
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-4;
    // Equal sizes are what let the loops below walk only one side: with the same number of keys
    // and each key of a found in b, b cannot hold an extra one.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!Near(a[i], b[i])) return false;
        }
        return true;
    }
    if (a.is_object()) {
        for (const auto& [key, value] : a.items()) {
            // The const operator[] requires the key to exist, so contains has to come first.
            if (!b.contains(key) || !Near(value, b[key])) return false;
        }
        return true;
    }
    // Strings, booleans and nulls end up here, as does anything else that is neither a number nor
    // a container.
    return a == b;
}

// One field kind and its expected behaviour. The name becomes part of the test name, so it must be
// unique and made of letters, digits or underscores.
struct RoundTripRow {
    const char* name;
    const char* field;
    // JSON text that is pasted in as it stands, so a string value has to bring its own quotes.
    const char* authored;
    // How the value is written back; empty for references, whose ids the writer numbers anew.
    const char* canonical;
    // Called once per load, each time with the component and the scene it belongs to.
    std::function<void(EveryKind&, const Scene&)> check;
};

// GoogleTest prints a failing parameter through this operator; without it the output would be a
// dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const RoundTripRow& row) { return out << row.name; }

// The path must name an existing object, because a reference is returned. An ASSERT macro cannot
// be used here, since it needs a function returning void.
SceneObject& At(const Scene& scene, std::string_view path) {
    SceneObject* found = FindInScene(scene, path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
}

// Builds the scene around one field: "count" and "-7" give "fields": {"count": -7}. The rows
// depend on the ids holder, receiver, other and child and on the path Other/Child, and the test
// body depends on EveryKind being the first component of the first object.
std::string SceneWith(const std::string& field, const std::string& authored) {
    return R"({"objects": [
        {"id": "holder", "name": "Holder", "components": [
            {"type": "EveryKind", "id": "every", "fields": {")" +
           field + "\": " + authored + R"(}},
            {"type": "Receiver", "id": "receiver"}]},
        {"id": "other", "name": "Other", "children": [{"id": "child", "name": "Child"}]}]})";
}

class FieldRoundTrip : public ::testing::TestWithParam<RoundTripRow> {
protected:
    // The body runs after both members are built, so the asset files appear once the library
    // already has its root folder, but before a test loads anything.
    FieldRoundTrip() { WriteTestAssets(folder); }

    // Parses the text directly; the path argument only says which file the text stands for. The
    // returned reference points into the scene, so the scene must outlive it.
    EveryKind& Load(std::string_view text, Scene& scene) {
        auto loaded = library.LoadSceneText(text, "content/scenes/RoundTrip.json", scene);
        EXPECT_TRUE(loaded) << loaded.ErrorMessage();
        return *At(scene, "Holder").GetComponent<EveryKind>();
    }

    // Collects the roots as plain pointers in scene order, while the scene keeps ownership. The
    // order matters because the test reads the holder back as objects[0].
    static Json Written(const Scene& scene) {
        std::vector<const SceneObject*> roots;
        for (const auto& root : scene.RootObjects()) roots.push_back(root.get());
        return SceneFileWriter::WriteScene(roots);
    }

    // Must stay above library, whose initialiser calls folder.Root(); members are initialised in
    // declaration order.
    ContentFolder folder;
    ContentLibrary library{folder.Root()};
};

TEST_P(FieldRoundTrip, ReadWriteReadKeepsTheValue) {
    const RoundTripRow& row = GetParam();
    Scene first("First");
    EveryKind& loaded = Load(SceneWith(row.field, row.authored), first);
    row.check(loaded, first);

    const Json written = Written(first);
    // The holder is the first object and EveryKind its first component, as laid out by SceneWith.
    const Json& fields = written["objects"][0]["components"][0]["fields"];
    if (*row.canonical) {
        EXPECT_TRUE(Near(fields[row.field], Json::parse(row.canonical))) << fields[row.field].dump();
    }

    Scene second("Second");
    // Loads the writer's own output, so whatever form it chose, renumbered ids included, must be
    // readable again.
    EveryKind& reloaded = Load(written.dump(), second);
    row.check(reloaded, second);
    // A second write must reproduce the first. Strings are compared exactly, so the writer has to
    // number ids the same way for the same scene. For reference rows this is the only check on the
    // written form.
    EXPECT_TRUE(Near(Written(second), written)) << Written(second).dump() << "\n" << written.dump();
}

// Where the third and fourth texts differ, the reader accepts several forms and the writer settles
// on one. The stored enum value 1 comes back as "Slow", an angle of -90 as -90 + 360 = 270, and
// the mask 5, which is 1 + 4, as the names of two layers.
const RoundTripRow ROWS[] = {
    {"Bool", "flag", "true", "true", [](EveryKind& c, const Scene&) { EXPECT_TRUE(c.flag); }},
    {"Integer", "count", "-7", "-7", [](EveryKind& c, const Scene&) { EXPECT_EQ(c.count, -7); }},
    {"WideInteger", "big", "9000000000", "9000000000",
     [](EveryKind& c, const Scene&) { EXPECT_EQ(c.big, 9000000000); }},
    {"NarrowInteger", "small", "200", "200", [](EveryKind& c, const Scene&) { EXPECT_EQ(c.small, 200); }},
    {"Float", "speed", "1.5", "1.5", [](EveryKind& c, const Scene&) { EXPECT_FLOAT_EQ(c.speed, 1.5f); }},
    {"Double", "precise", "0.1", "0.1", [](EveryKind& c, const Scene&) { EXPECT_DOUBLE_EQ(c.precise, 0.1); }},
    {"Text", "label", "\"Hello, table\"", "\"Hello, table\"",
     [](EveryKind& c, const Scene&) { EXPECT_EQ(c.label, "Hello, table"); }},
    {"EnumByName", "mode", "\"Fast\"", "\"Fast\"",
     [](EveryKind& c, const Scene&) { EXPECT_EQ(c.mode, TestMode::Fast); }},
    {"EnumByStoredValue", "mode", "1", "\"Slow\"",
     [](EveryKind& c, const Scene&) { EXPECT_EQ(c.mode, TestMode::Slow); }},
    {"Vector2", "flat", "[1, -2]", "[1, -2]",
     [](EveryKind& c, const Scene&) {
         // The extra parentheses keep the macro from splitting the braced value at its comma.
         EXPECT_EQ(c.flat, (Vector2{1, -2}));
     }},
    {"Vector3", "point", "[1, 2, 3.5]", "[1, 2, 3.5]",
     [](EveryKind& c, const Scene&) {
         EXPECT_EQ(c.point, (Vector3{1, 2, 3.5f}));
     }},
    {"Vector4", "plane", "[1, 2, 3, 4]", "[1, 2, 3, 4]",
     [](EveryKind& c, const Scene&) {
         EXPECT_EQ(c.plane, (Vector4{1, 2, 3, 4}));
     }},
    {"RotationAsEulerAngles", "turn", "[10, 20, 30]", "[10, 20, 30]",
     [](EveryKind& c, const Scene&) { EXPECT_TRUE(Quaternion::Approximately(c.turn, Quaternion::Euler(10, 20, 30))); }},
    {"NegativeEulerAnglesReadBackInRange", "turn", "[0, -90, 0]", "[0, 270, 0]",
     [](EveryKind& c, const Scene&) { EXPECT_TRUE(Quaternion::Approximately(c.turn, Quaternion::Euler(0, 270, 0))); }},
    {"ColourWithoutAlpha", "tint", "[1, 0.5, 0]", "[1, 0.5, 0, 1]",
     [](EveryKind& c, const Scene&) {
         EXPECT_EQ(c.tint, (Color{1, 0.5f, 0, 1}));
     }},
    {"ColourWithAlpha", "tint", "[0, 0, 1, 0.25]", "[0, 0, 1, 0.25]",
     [](EveryKind& c, const Scene&) {
         EXPECT_EQ(c.tint, (Color{0, 0, 1, 0.25f}));
     }},
    {"ColourAsHex", "tint", "\"#ff000080\"", "[1, 0, 0, 0.50196]",
     [](EveryKind& c, const Scene&) {
         // The pairs ff, 00, 00 and 80 are 255, 0, 0 and 128, each divided by 255, so alpha is
         // 128/255.
         EXPECT_TRUE(Color::Approximately(c.tint, Color{1, 0, 0, 128 / 255.0f}));
     }},
    {"LayerByName", "layer", "\"Drawing\"", "\"Drawing\"",
     [](EveryKind& c, const Scene&) { EXPECT_EQ(c.layer, Layers::DRAWING); }},
    {"UnnamedLayerByNumber", "layer", "30", "30", [](EveryKind& c, const Scene&) { EXPECT_EQ(c.layer, 30); }},
    {"LayerMaskByNames", "hits", "[\"Ball\", \"Drawing\"]", "[\"Ball\", \"Drawing\"]",
     [](EveryKind& c, const Scene&) {
         EXPECT_EQ(c.hits, Layers::GetMask({"Ball", "Drawing"}));
     }},
    {"LayerMaskAsNumber", "hits", "5", "[\"Default\", \"Ignore Raycast\"]",
     [](EveryKind& c, const Scene&) { EXPECT_EQ(c.hits, 5u); }},
    {"ListOfNumbers", "weights", "[0.5, 1.5, -2]", "[0.5, 1.5, -2]",
     [](EveryKind& c, const Scene&) {
         EXPECT_EQ(c.weights, (std::vector<float>{0.5f, 1.5f, -2}));
     }},
    {"EmptyList", "names", "[]", "[]", [](EveryKind& c, const Scene&) { EXPECT_TRUE(c.names.empty()); }},
    {"ListOfTexts", "names", "[\"a\", \"b\"]", "[\"a\", \"b\"]",
     [](EveryKind& c, const Scene&) {
         EXPECT_EQ(c.names, (std::vector<std::string>{"a", "b"}));
     }},
    {"Record", "record", R"({"count": 3, "target": {"ref": "other"}})", "",
     [](EveryKind& c, const Scene& s) {
         EXPECT_EQ(c.record.count, 3);
         // Looking the object up through s makes the second pass compare with the second scene's
         // Other, not the first's.
         EXPECT_EQ(c.record.target.Get(), &At(s, "Other"));
     }},
    {"ListOfRecords", "records", R"([{"count": 1}, {"count": 2, "target": {"ref": "child"}}])", "",
     [](EveryKind& c, const Scene& s) {
         // Guards the indexing below. A failed ASSERT leaves only this lambda; the test body
         // carries on with the write and the reload.
         ASSERT_EQ(c.records.size(), 2u);
         EXPECT_EQ(c.records[0].count, 1);
         // The first record names no target, which must read as an empty reference.
         EXPECT_FALSE(c.records[0].target);
         EXPECT_EQ(c.records[1].target.Get(), &At(s, "Other/Child"));
     }},
    {"ObjectReference", "target", R"({"ref": "other"})", "",
     [](EveryKind& c, const Scene& s) { EXPECT_EQ(c.target.Get(), &At(s, "Other")); }},
    {"ObjectReferenceByPath", "target", R"({"ref": "other", "path": "Child"})", "",
     [](EveryKind& c, const Scene& s) { EXPECT_EQ(c.target.Get(), &At(s, "Other/Child")); }},
    {"NullReference", "target", "null", "null", [](EveryKind& c, const Scene&) { EXPECT_FALSE(c.target); }},
    {"ReferenceToItsOwnObject", "target", R"({"ref": "holder"})", "",
     [](EveryKind& c, const Scene&) { EXPECT_EQ(c.target.Get(), &c.Owner()); }},
    {"TransformReferenceByObjectId", "anchor", R"({"ref": "child"})", "",
     [](EveryKind& c, const Scene& s) { EXPECT_EQ(c.anchor.Get(), &At(s, "Other/Child").GetTransform()); }},
    {"ComponentReferenceById", "receiver", R"({"ref": "receiver"})", "",
     [](EveryKind& c, const Scene& s) { EXPECT_EQ(c.receiver.Get(), At(s, "Holder").GetComponent<Receiver>()); }},
    {"ComponentReferenceByObjectId", "receiver", R"({"ref": "holder"})", "",
     [](EveryKind& c, const Scene& s) { EXPECT_EQ(c.receiver.Get(), At(s, "Holder").GetComponent<Receiver>()); }},
    {"ListOfReferences", "targets", R"([{"ref": "other"}, null, {"ref": "child"}])", "",
     [](EveryKind& c, const Scene& s) {
         // The null entry keeps its place in the list, so child stays at index 2.
         ASSERT_EQ(c.targets.size(), 3u);
         EXPECT_EQ(c.targets[0].Get(), &At(s, "Other"));
         EXPECT_FALSE(c.targets[1]);
         EXPECT_EQ(c.targets[2].Get(), &At(s, "Other/Child"));
     }},
    {"DataAsset", "levelData", "\"data/levels/Level1.json\"", "\"data/levels/Level1.json\"",
     [](EveryKind& c, const Scene&) {
         ASSERT_TRUE(c.levelData);
         EXPECT_EQ(c.levelData->sceneName, "Level1");
     }},
    {"DataAssetPathIsMadeCanonical", "pose", "\"./data//poses/Grab.json\"", "\"data/poses/Grab.json\"",
     [](EveryKind& c, const Scene&) {
         // The authored path has a "." segment and a doubled slash; both are gone from the written
         // one.
         ASSERT_TRUE(c.pose);
         EXPECT_EQ(c.pose->hand, FingerHand::Left);
     }},
    {"PrefabAsset", "piece", "\"prefabs/Piece.json\"", "\"prefabs/Piece.json\"",
     [](EveryKind& c, const Scene&) {
         ASSERT_TRUE(c.piece);
         EXPECT_EQ(c.piece->Root().Name(), "Piece");
     }},
    {"NoAsset", "levelData", "null", "null", [](EveryKind& c, const Scene&) { EXPECT_FALSE(c.levelData); }},
    {"EventListWithoutArguments", "onPress", R"([{"target": {"ref": "receiver"}, "method": "Press"}])", "",
     [](EveryKind& c, const Scene&) {
         // Each load creates its own Receiver, so the count is 1 in both passes.
         c.onPress.Invoke();
         EXPECT_EQ(c.Owner().GetComponent<Receiver>()->presses, 1);
     }},
    {"EventListWithAnArgument", "onChange",
     R"([{"target": {"ref": "holder", "component": "Receiver"}, "method": "Change"},
         {"target": {"ref": "receiver"}, "method": "Press"}])",
     "",
     [](EveryKind& c, const Scene&) {
         // One call reaches two listeners: Change receives the 2.5, while Press takes no argument
         // and is simply called. The first target is found by object id plus component type, the
         // second by the component's own id.
         c.onChange.Invoke(2.5f);
         const Receiver& receiver = *c.Owner().GetComponent<Receiver>();
         EXPECT_EQ(receiver.changes, (std::vector<float>{2.5f}));
         EXPECT_EQ(receiver.presses, 1);
     }},
};

// Gives readable names such as EveryFieldKind/FieldRoundTrip.ReadWriteReadKeepsTheValue/Bool
// instead of a running index.
std::string RowName(const ::testing::TestParamInfo<RoundTripRow>& row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(EveryFieldKind, FieldRoundTrip, ::testing::ValuesIn(ROWS), RowName);

}  // namespace
}  // namespace ballpoint
