/*
 * Loads scenes that use the render components and checks what arrives in them, what is written
 * back, and how faulty assets are reported. The fixture fills a content folder with a palette
 * texture, a mesh, a material and a clip, and one library reads them all. Scene text names assets
 * by path or by primitive name; the library turns those into shared objects, so several checks
 * compare pointers and not contents. The error table reuses the same fixture and adds damaged
 * files to it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneFileWriter.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathPrint.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/HandModel.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RectTransform.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/ContentTestScenes.h"

namespace ballpoint {
namespace {

// OBJ faces count vertices from 1, so "f 1 2 3" uses all three vertices and gives exactly one
// triangle.
const char* TRIANGLE_OBJ = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// A content folder with the render assets the scenes below name.
class RenderContent : public ::testing::Test {
protected:
    RenderContent() {
        WriteTestAssets(folder);
        // Two pixels of different colours: (0, 0) keeps the blue fill and (1, 0) turns green. A
        // later read of (1, 0) therefore tells the real picture from a plain fill or a mirrored
        // row.
        Texture palette(2, 1, Color{0, 0, 1, 1});
        palette.SetPixel(1, 0, Color{0, 1, 0, 1});
        // The PNG is saved straight to a path and not through folder.Write, so its directory is
        // made first.
        std::filesystem::create_directories(folder.Root() / "textures");
        EXPECT_TRUE(palette.SavePng(folder.Root() / "textures/palette.png"));
        folder.Write("meshes/triangle.obj", TRIANGLE_OBJ);
        // The two colours use the two written forms, a number list and a hex string, and differ in
        // value, so that mixing up the properties would show. The material also names the palette,
        // which makes loading it pull in a second asset.
        folder.Write("materials/Red.json", R"({"type": "Material", "fields": {"name": "Red", "shader": "Unlit",
            "colors": {"_MainColor": [1, 0, 0, 1], "_Color": "#00ff00"}, "mainTexture": "textures/palette.png",
            "mainTextureScale": [2, 3]}})");
        // The last key is at 0.5 seconds, and the clip's length is expected to follow from it.
        folder.Write("animations/Wave.json", R"({"type": "AnimationClip", "fields": {"name": "Wave", "loop": false,
            "tracks": [{"path": "Pen", "property": "LocalEulerAngles", "keys": [
                {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]}]}})");
    }

    // Takes one or more JSON objects separated by commas and puts them into the "objects" list. A
    // failed load is recorded as a test failure but does not end the calling test.
    void Load(const std::string& objects, Scene& scene) {
        auto loaded = library.LoadSceneText("{\"objects\": [" + objects + "]}", "content/scenes/Render.json", scene);
        EXPECT_TRUE(loaded) << loaded.ErrorMessage();
    }

    // The path must name an object that holds a T. The checks use EXPECT because ASSERT needs a
    // function that returns void, and this one returns a reference.
    template <class T>
    T& Get(const Scene& scene, std::string_view path) {
        SceneObject* object = FindInScene(scene, path);
        EXPECT_NE(object, nullptr) << path;
        T* component = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }

    // The library is built from folder.Root(), and members are initialised in the order they are
    // declared, so the folder has to come first.
    ContentFolder folder;
    ContentLibrary library{folder.Root()};
};

// One scene holds every component under test, and one load reads it. The load is written out here
// instead of going through Load, so that ASSERT_TRUE can end the test before Get is asked for
// objects that were not made.
TEST_F(RenderContent, EveryRenderComponentReadsItsFields) {
    Scene scene("Render");
    auto loaded = library.LoadSceneText(R"({"objects": [
        {"name": "Box", "components": [{"type": "MeshRenderer", "enabled": false,
            "fields": {"mesh": "Cube", "material": "materials/Red.json"}}]},
        {"name": "Other", "components": [{"type": "MeshRenderer", "fields": {"mesh": "meshes/triangle.obj",
            "material": "materials/Red.json"}}]},
        {"name": "Tinted", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere",
            "material": "materials/Red.json", "color": [0.2, 0.4, 0.6, 1]}}]},
        {"name": "Line", "components": [{"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [0, 1, 0]],
            "startWidth": 0.02, "endColor": [1, 1, 0, 0.5], "useWorldSpace": false, "numCapVertices": 4}}]},
        {"name": "Head", "components": [{"type": "Camera", "fields": {"fieldOfView": 90, "nearClipPlane": 0.05,
            "farClipPlane": 50, "clearMode": "DepthOnly", "backgroundColor": "#000000",
            "cullingMask": ["UI", "Ball"], "depth": 2}}]},
        {"name": "Panel", "components": [{"type": "Canvas", "fields": {"sortingOrder": 3}},
            {"type": "CanvasGroup", "fields": {"alpha": 0.25, "interactable": false}}],
         "children": [
            {"name": "Icon", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.5],
                    "sizeDelta": [10, 20], "anchoredPosition": [1, 2], "pivot": [0, 1]}},
                {"type": "Image", "fields": {"color": [1, 1, 1, 0.5], "texture": "textures/palette.png"}}]},
            {"name": "Title", "components": [{"type": "TextLabel", "fields": {"text": "Level 1",
                "color": [0, 0, 0, 1], "fontSize": 12, "alignment": "Center", "wordWrapping": false}}]}]},
        {"name": "Hand", "components": [{"type": "Animator", "fields": {"controller": "Hand"}},
            {"type": "HandModel", "fields": {"side": "Left", "skinColor": [0.5, 0.5, 0.5, 1]}},
            {"type": "Animation", "fields": {"clip": "animations/Wave.json", "speed": 2,
                "playAutomatically": false}}]}
    ]})",
                                        "content/scenes/Render.json", scene);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();

    const auto& box = Get<MeshRenderer>(scene, "Box");
    const auto& other = Get<MeshRenderer>(scene, "Other");
    // A primitive name leads to the shared built-in mesh, so the pointers match; an equal copy
    // would fail here.
    EXPECT_EQ(box.GetMesh(), PrimitiveMesh::Get(PrimitiveType::Cube));
    // "enabled" is written beside "type" and not inside "fields", as it belongs to every component
    // and not to the renderer's own description.
    EXPECT_FALSE(box.IsEnabled());
    ASSERT_NE(other.GetMesh(), nullptr);
    EXPECT_EQ(other.GetMesh()->TriangleCount(), 1u);
    // One material file, one material: both renderers hold the same object.
    ASSERT_NE(box.SharedMaterial(), nullptr);
    EXPECT_EQ(box.SharedMaterial(), other.SharedMaterial());
    // This refers to the shared material itself. It is read again after the tinted renderer is
    // checked, to show that the tint did not reach it.
    const Material& red = *box.SharedMaterial();
    EXPECT_EQ(red.Name(), "Red");
    EXPECT_EQ(red.Shader(), ShaderKind::Unlit);
    EXPECT_EQ(red.GetColor(Material::MAIN_COLOR), (Color{1, 0, 0, 1}));
    // "#00ff00" has no alpha digits, so alpha comes out as 1.
    EXPECT_EQ(red.GetColor(Material::COLOR), (Color{0, 1, 0, 1}));
    // Both colour properties are set, and MainColor answers with _MainColor: red, not the green of
    // _Color.
    EXPECT_EQ(red.MainColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(red.MainTextureScale(), (Vector2{2, 3}));
    ASSERT_NE(red.MainTexture(), nullptr);
    // Green at x = 1 shows that the texture named by the material was decoded from the PNG with
    // its columns in order.
    EXPECT_EQ(red.MainTexture()->GetPixel(1, 0), (Color{0, 1, 0, 1}));

    // A colour on the renderer recolours its own instance, not the shared material.
    auto& tinted = Get<MeshRenderer>(scene, "Tinted");
    // Asked before GetMaterial is called, so that the answer depends on the load alone.
    EXPECT_TRUE(tinted.HasMaterialInstance());
    EXPECT_EQ(tinted.GetMaterial().MainColor(), (Color{0.2f, 0.4f, 0.6f, 1}));
    // All three renderers name Red.json, yet only the one with a "color" field has its own
    // instance; the shared material is still red.
    EXPECT_EQ(red.MainColor(), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(box.HasMaterialInstance());

    const auto& line = Get<LineRenderer>(scene, "Line");
    EXPECT_EQ(line.PositionCount(), 2);
    EXPECT_EQ(line.GetPosition(1), (Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(line.startWidth, 0.02f);
    EXPECT_EQ(line.endColor, (Color{1, 1, 0, 0.5f}));
    EXPECT_FALSE(line.useWorldSpace);
    EXPECT_EQ(line.numCapVertices, 4);

    const auto& camera = Get<Camera>(scene, "Head");
    EXPECT_FLOAT_EQ(camera.fieldOfView, 90);
    EXPECT_FLOAT_EQ(camera.nearClipPlane, 0.05f);
    EXPECT_FLOAT_EQ(camera.farClipPlane, 50);
    EXPECT_EQ(camera.clearMode, CameraClearMode::DepthOnly);
    // Like the green above, a six-digit hex colour is opaque: black with alpha 1.
    EXPECT_EQ(camera.backgroundColor, (Color{0, 0, 0, 1}));
    // The file lists layer names, and the field holds their combined bit mask. The expected value
    // is built from the same names, so the test does not depend on layer numbers.
    EXPECT_EQ(camera.cullingMask, Layers::GetMask({"UI", "Ball"}));
    EXPECT_FLOAT_EQ(camera.depth, 2);

    EXPECT_EQ(Get<Canvas>(scene, "Panel").sortingOrder, 3);
    EXPECT_FLOAT_EQ(Get<CanvasGroup>(scene, "Panel").alpha, 0.25f);
    EXPECT_FALSE(Get<CanvasGroup>(scene, "Panel").interactable);
    // A slash in the path steps from a parent to its child, so this finds the Icon under Panel.
    const auto& rect = Get<RectTransform>(scene, "Panel/Icon");
    EXPECT_EQ(rect.AnchorMax(), (Vector2{1, 0.5f}));
    EXPECT_EQ(rect.SizeDelta(), (Vector2{10, 20}));
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{1, 2}));
    EXPECT_EQ(rect.Pivot(), (Vector2{0, 1}));
    const auto& icon = Get<Image>(scene, "Panel/Icon");
    EXPECT_EQ(icon.color, (Color{1, 1, 1, 0.5f}));
    // The image and the material name the same PNG: one texture.
    EXPECT_EQ(icon.texture, red.MainTexture());
    const auto& title = Get<TextLabel>(scene, "Panel/Title");
    EXPECT_EQ(title.Text(), "Level 1");
    EXPECT_EQ(title.color, (Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(title.fontSize, 12);
    EXPECT_EQ(title.alignment, TextAlignment::Center);
    EXPECT_FALSE(title.wordWrapping);

    const auto& animator = Get<Animator>(scene, "Hand");
    ASSERT_TRUE(animator.HasController());
    // HasController alone would not tell which controller the name "Hand" chose; the "Flex"
    // parameter does.
    EXPECT_TRUE(animator.HasParameter("Flex"));
    EXPECT_EQ(Get<HandModel>(scene, "Hand").side, HandModelSide::Left);
    const auto& animation = Get<Animation>(scene, "Hand");
    ASSERT_NE(animation.Clip(), nullptr);
    EXPECT_FALSE(animation.Clip()->loop);
    ASSERT_EQ(animation.Clip()->tracks.size(), 1u);
    EXPECT_EQ(animation.Clip()->tracks[0].property, AnimatedProperty::LocalEulerAngles);
    // The length is a matter of the clip's keys, with the last one at 0.5. The component's speed
    // of 2 is kept apart from it and does not turn the length into 0.25.
    EXPECT_FLOAT_EQ(animation.Clip()->Length(), 0.5f);
    EXPECT_FLOAT_EQ(animation.speed, 2);
}

// Writing has to give back the reference and not the contents: a primitive by its name, a file by
// its path inside the content folder. Otherwise a saved scene would not lead to the same shared
// assets when it is read again.
TEST_F(RenderContent, AssetsWriteBackAsTheNamesAndPathsThatLoadedThem) {
    Scene scene("Render");
    Load(R"({"name": "Box", "components": [{"type": "MeshRenderer",
        "fields": {"mesh": "Capsule", "material": "materials/Red.json"}}]},
        {"name": "Other", "components": [{"type": "MeshRenderer", "fields": {"mesh": "meshes/triangle.obj"}}]})",
         scene);
    // The two indexed reads below need both objects, so the test ends here if the count differs.
    ASSERT_EQ(scene.RootObjects().size(), 2u);
    // The writer keeps the order it is given: objects[0] is Box and objects[1] is Other. The
    // MeshRenderer is the first component written for each.
    const nlohmann::json written =
        SceneFileWriter::WriteScene({scene.RootObjects()[0].get(), scene.RootObjects()[1].get()});
    const nlohmann::json& box = written["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(box["mesh"], "Capsule");
    EXPECT_EQ(box["material"], "materials/Red.json");
    // Reading a const json with [] needs the key to be there, so the null check below also relies
    // on "material" being written as an explicit null and not left out.
    const nlohmann::json& other = written["objects"][1]["components"][0]["fields"];
    EXPECT_EQ(other["mesh"], "meshes/triangle.obj");
    // The default material was made in code: it has no path to write.
    EXPECT_TRUE(other["material"].is_null());
}

// The second path becomes "textures/palette.png" once "./" and the double slash are folded, so
// both spellings share one loaded object. Without that step one file could be held twice, and
// comparing assets by pointer would no longer work.
TEST_F(RenderContent, CodeLoadsTheSameSharedObjectsByPath) {
    auto first = library.Load<Texture>("textures/palette.png");
    auto second = library.Load<Texture>("./textures//palette.png");
    ASSERT_TRUE(first) << first.ErrorMessage();
    ASSERT_TRUE(second) << second.ErrorMessage();
    EXPECT_EQ(first.Value(), second.Value());
    // The path is already loaded as a Texture. Asking for it as a Mesh must give an error and not
    // the cached object under a wrong type. The message puts "content/" before the path although
    // the caller did not write it.
    auto wrong = library.Load<Mesh>("textures/palette.png");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.ErrorMessage(), "content/textures/palette.png: is a Texture, not a Mesh");
}

struct RenderErrorRow {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    std::string name;
    std::string fields;  // of a MeshRenderer on Table/PaintBox
    std::string message;
    // The decoder's own wording, with the file's full path, follows: only the start is compared.
    bool startOnly = false;
};

// Lets GoogleTest print a row by its name when a test fails.
std::ostream& operator<<(std::ostream& out, const RenderErrorRow& row) { return out << row.name; }

// RenderContent is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class RenderContentErrors : public RenderContent, public ::testing::WithParamInterface<RenderErrorRow> {};

// The four extra files are written for every row, but an asset is read only when a field names it,
// so a row meets just the faulty file it asks for. Each row also gets a new fixture, and nothing
// is cached from the row before.
TEST_P(RenderContentErrors, StopTheLoadWithOneLineNamingThePlace) {
    folder.Write("textures/broken.png", "not a png");
    folder.Write("materials/Bad.json", R"({"type": "Material", "fields": {"colors": {"_MainColor": "red"}}})");
    folder.Write("materials/Odd.json", R"({"type": "Material", "fields": {"gloss": 1}})");
    // This material is well formed; its texture is not. The fault lies two steps from the scene,
    // and the message is expected to name the PNG, where the trouble is, and not the scene or the
    // material.
    folder.Write("materials/Hazy.json", R"({"type": "Material", "fields": {"mainTexture": "textures/broken.png"}})");
    const RenderErrorRow& row = GetParam();
    Scene scene("Broken");
    // The row's fields are put in as raw JSON, so they have to be a complete object with its
    // braces.
    auto loaded = library.LoadSceneText(R"({"objects": [{"name": "Table", "children": [{"name": "PaintBox",
        "components": [{"type": "MeshRenderer", "fields": )" + row.fields + "}]}]}]}",
                                        "content/scenes/Broken.json", scene);
    ASSERT_FALSE(loaded);
    // If the real message is shorter than the expected start, substr returns what there is, and
    // the comparison fails without throwing.
    if (row.startOnly) {
        EXPECT_EQ(loaded.ErrorMessage().substr(0, row.message.size()), row.message);
    } else {
        EXPECT_EQ(loaded.ErrorMessage(), row.message);
    }
    EXPECT_EQ(loaded.ErrorMessage().find('\n'), std::string::npos);
}

// The start of every message about a field in the scene itself: the file, the object path, then
// the component. The last three rows do not use it, because their fault is inside an asset file
// and the message starts with that file's path.
const std::string PLACE = "content/scenes/Broken.json: Table/PaintBox: component \"MeshRenderer\" ";

// The three mesh rows after a wrong name or path differ in how far the text gets. "Cubee" is no
// primitive and no path, so it is unknown; "textures/palette.png" is a path of the wrong kind;
// "meshes/absent.obj" has the right form but no file. "Level1.json" has an ending that suits a
// material, so it is refused only by the type it turns out to hold.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfRenderAssetError, RenderContentErrors,
    ::testing::Values(
        RenderErrorRow{"MissingMeshFile", R"({"mesh": "meshes/absent.obj"})",
                       PLACE + "field \"mesh\": missing asset \"meshes/absent.obj\""},
        RenderErrorRow{"UnknownPrimitive", R"({"mesh": "Cubee"})",
                       PLACE + "field \"mesh\": unknown Mesh \"Cubee\" (one of Cube, Sphere, Capsule, Cylinder, "
                               "Quad, Plane, or a .obj file inside the content folder)"},
        RenderErrorRow{"FileOfAnotherKind", R"({"mesh": "textures/palette.png"})",
                       PLACE + "field \"mesh\": bad Mesh path \"textures/palette.png\" (one of Cube, Sphere, "
                               "Capsule, Cylinder, Quad, Plane, or a .obj file inside the content folder)"},
        RenderErrorRow{"MissingMaterial", R"({"material": "materials/Absent.json"})",
                       PLACE + "field \"material\": missing asset \"materials/Absent.json\""},
        RenderErrorRow{"MaterialOfAnotherType", R"({"material": "data/levels/Level1.json"})",
                       PLACE + "field \"material\": asset \"data/levels/Level1.json\" is a LevelData, not a "
                               "Material"},
        RenderErrorRow{"BadColourInAMaterial", R"({"material": "materials/Bad.json"})",
                       "content/materials/Bad.json: Material: field \"colors._MainColor\": expected a colour "
                       "[r, g, b], [r, g, b, a] or \"#rrggbb\""},
        RenderErrorRow{"UnknownMaterialField", R"({"material": "materials/Odd.json"})",
                       "content/materials/Odd.json: Material: unknown field \"gloss\" (name, shader, colors, "
                       "mainTexture, mainTextureScale, mainTextureOffset)"},
        RenderErrorRow{"UnreadableTexture", R"({"material": "materials/Hazy.json"})",
                       "content/textures/broken.png: cannot be read as Texture: Cannot read PNG", true}),
    [](const ::testing::TestParamInfo<RenderErrorRow>& row) { return row.param.name; });

}  // namespace
}  // namespace ballpoint
