#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/ShaderKind.h"

namespace ballpoint {

class Renderer;
class Texture;

// Surface settings shared by renderers: a shader choice, named colour properties and a main
// texture. The game's colour properties are "_MainColor" (paint, pieces), "_BaseColor" (cracking
// cubes) and "_Color" (hints); the colour drawn is the first of those three the material has
// (white when it has none), tinting the main texture. Materials are shared through shared_ptr;
// a renderer makes its own copy on first access to GetMaterial, so recolouring one piece never
// recolours another.
//
// Properties are kept by id (one per name, for the whole process), so that reading the drawn
// colour compares no text. The renderers that draw a material hear of every change to it.
class Material {
public:
    static constexpr std::string_view MAIN_COLOR = "_MainColor";
    static constexpr std::string_view BASE_COLOR = "_BaseColor";
    static constexpr std::string_view COLOR = "_Color";

    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
    // A copy has the same settings and no renderers yet.
    Material(const Material& other);
    Material& operator=(const Material& other);
    ~Material();

    // The id of a property name, the same for every material; made on first use.
    static int PropertyId(std::string_view property);
    static const std::string& PropertyName(int id);

    // The white lit material of renderers that were given none.
    static std::shared_ptr<Material> Default();
    // The white transparent unlit material of lines and user interface without one.
    static std::shared_ptr<Material> DefaultUnlitTransparent();

    // A copy with " (Instance)" appended to the name.
    std::shared_ptr<Material> Instantiate() const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    ShaderKind Shader() const { return _shader; }
    void SetShader(ShaderKind shader);

    bool HasColor(std::string_view property) const { return HasColor(PropertyId(property)); }
    bool HasColor(int propertyId) const;
    // A property the material lacks reads as clear (0, 0, 0, 0).
    Color GetColor(std::string_view property) const { return GetColor(PropertyId(property)); }
    Color GetColor(int propertyId) const;
    // Adds the property when it is missing.
    void SetColor(std::string_view property, Color color) { SetColor(PropertyId(property), color); }
    void SetColor(int propertyId, Color color);
    // Property ids with their colours, in the order they were first set.
    const std::vector<std::pair<int, Color>>& Colors() const { return _colors; }

    // The drawn colour (see above); setting it writes that same property, or "_Color" if none.
    Color MainColor() const;
    void SetMainColor(Color color);

    const std::shared_ptr<Texture>& MainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> texture);
    Vector2 MainTextureScale() const { return _mainTextureScale; }
    void SetMainTextureScale(Vector2 scale);
    Vector2 MainTextureOffset() const { return _mainTextureOffset; }
    void SetMainTextureOffset(Vector2 offset);

private:
    friend class Renderer;

    Color* FindMainColor();
    const Color* FindMainColor() const;
    // Tells the renderers drawing it.
    void Changed();

    std::string _name;
    ShaderKind _shader;
    std::vector<std::pair<int, Color>> _colors;
    std::shared_ptr<Texture> _mainTexture;
    Vector2 _mainTextureScale = Vector2::One();
    Vector2 _mainTextureOffset = Vector2::Zero();
    // The registered renderers drawing it, linked through the renderers.
    Renderer* _firstUser = nullptr;
};

}  // namespace ballpoint
