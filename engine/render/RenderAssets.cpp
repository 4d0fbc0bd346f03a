// How content names the render layer's assets: textures and meshes by file, primitive meshes and
// the hand animator controller by name, materials as JSON files.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/FileAssetRegistration.h"
#include "engine/content/Registration.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ObjMeshReader.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ShaderKind.h"
#include "engine/render/Texture.h"

namespace ballpoint {

namespace {

// Names the texture after its file, so "wood.png" becomes "wood". A failed load has no value to
// name and is returned with its error as it came.
Result<std::shared_ptr<Texture>> LoadTexture(const std::filesystem::path& file) {
    auto texture = Texture::LoadPng(file);
    if (texture) texture.Value()->SetName(file.stem().string());
    return texture;
}

Result<std::shared_ptr<Mesh>> LoadMesh(const std::filesystem::path& file) {
    auto mesh = ObjMeshReader::Load(file);
    if (mesh) mesh.Value()->SetName(file.stem().string());
    return mesh;
}

// Unlike the two loaders above, sets no name from the file.
Result<std::shared_ptr<Font>> LoadFont(const std::filesystem::path& file) { return Font::Load(file); }

// {"name": text, "shader": ShaderKind, "colors": {"_MainColor": colour, ...}, "mainTexture": path,
//  "mainTextureScale": [x, y], "mainTextureOffset": [x, y]}
Result<std::shared_ptr<Material>> ReadMaterial(AssetJsonSource& source) {
    // A field outside this list fails the whole material, so a misspelt name is reported instead
    // of ignored. A new field has to be added here as well as read below.
    if (!source.OnlyFields({"name", "shader", "colors", "mainTexture", "mainTextureScale", "mainTextureOffset"})) {
        return source.Failure();
    }
    // These values stand wherever Read leaves a variable as it is: a lit material without a
    // texture, at scale 1 and offset 0.
    std::string name = "Material";
    ShaderKind shader = ShaderKind::Lit;
    std::shared_ptr<Texture> texture;
    Vector2 scale = Vector2::One();
    Vector2 offset = Vector2::Zero();
    // Stops at the first field that fails. The material is built only once all of these have been
    // read.
    if (!source.Read("name", name) || !source.Read("shader", shader) || !source.Read("mainTexture", texture) ||
        !source.Read("mainTextureScale", scale) || !source.Read("mainTextureOffset", offset)) {
        return source.Failure();
    }
    auto material = std::make_shared<Material>(name, shader);
    material->SetMainTexture(std::move(texture));
    material->SetMainTextureScale(scale);
    material->SetMainTextureOffset(offset);
    if (source.Has("colors")) {
        // Has is asked first because operator[] of nlohmann::json does not report a missing key.
        const nlohmann::json& colors = source.Fields()["colors"];
        if (!colors.is_object()) {
            source.Fail("colors", "expected an object of colour properties {\"_MainColor\": [r, g, b, a]}");
            return source.Failure();
        }
        // In the file's order, which decides the drawn colour when several of the three are given.
        for (const auto& [property, value] : colors.items()) {
            // One bad colour discards the material with those already set. The path passed along,
            // such as "colors._MainColor", points the error at the entry.
            Color color;
            if (!source.ReadValue("colors." + property, value, color)) return source.Failure();
            material->SetColor(property, color);
        }
    }
    return material;
}

// The texts are spelled out apart from the enumerators, so renaming an enumerator leaves content
// files valid, while a new one needs a line here.
const EnumRegistration<ShaderKind> SHADER_NAMES("ShaderKind", {{"Lit", ShaderKind::Lit},
                                                               {"LitTransparent", ShaderKind::LitTransparent},
                                                               {"Unlit", ShaderKind::Unlit},
                                                               {"UnlitTransparent", ShaderKind::UnlitTransparent}});

// These objects exist for what their constructors do at program start. They sit in an unnamed
// namespace, so no other file can refer to them; in a static library the linker has to be told to
// keep this object file, or the names go unregistered.
const AssetFileRegistration<Texture> TEXTURE_FILES("Texture", {".png"}, &LoadTexture);
const AssetFileRegistration<Mesh> MESH_FILES("Mesh", {".obj"}, &LoadMesh);
const AssetFileRegistration<Font> FONT_FILES("Font", {".ttf", ".otf"}, &LoadFont);
const AssetJsonRegistration<Material> MATERIAL_FILES("Material", &ReadMaterial);

// Renderers naming the same primitive share its one mesh, so they batch.
std::shared_ptr<Mesh> Primitive(PrimitiveType type) { return PrimitiveMesh::Get(type); }
// The lambda puts off building the mesh until it is called. The text repeats the shape's entry in
// PrimitiveMesh's name list, which is also the name the mesh itself carries.
const BuiltinAssetRegistration<Mesh> CUBE("Mesh", "Cube", [] { return Primitive(PrimitiveType::Cube); });
const BuiltinAssetRegistration<Mesh> SPHERE("Mesh", "Sphere", [] { return Primitive(PrimitiveType::Sphere); });
const BuiltinAssetRegistration<Mesh> CAPSULE("Mesh", "Capsule", [] { return Primitive(PrimitiveType::Capsule); });
const BuiltinAssetRegistration<Mesh> CYLINDER("Mesh", "Cylinder", [] { return Primitive(PrimitiveType::Cylinder); });
const BuiltinAssetRegistration<Mesh> QUAD("Mesh", "Quad", [] { return Primitive(PrimitiveType::Quad); });
const BuiltinAssetRegistration<Mesh> PLANE("Mesh", "Plane", [] { return Primitive(PrimitiveType::Plane); });

// Also behind a lambda, so the controller is not requested while static objects are still being
// constructed.
const BuiltinAssetRegistration<AnimatorController> HAND_CONTROLLER("AnimatorController", "Hand",
                                                                   [] { return AnimatorController::Hand(); });
const BuiltinAssetRegistration<Font> DEFAULT_FONT("Font", "Default", [] { return Font::Default(); });

}  // namespace

}  // namespace ballpoint
