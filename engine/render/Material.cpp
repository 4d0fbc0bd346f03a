/*
 * Stores surface settings and pushes changes of them to the renderers that use the material.
 * Property names become small integer ids through one table for the whole process, and each
 * material keeps its colours as a short list searched by id. Setters for shader, colours and
 * texture call Changed, which walks a list threaded through the renderers themselves, starting at
 * _firstUser.
 */
#include "engine/render/Material.h"

#include <array>
#include <deque>
#include <unordered_map>

#include "engine/render/Renderer.h"

namespace ballpoint {

namespace {

// The keys of ids are views into the strings in names. A deque leaves its elements in place as it
// grows at the end; a vector would move them and leave the views dangling.
struct PropertyTable {
    std::deque<std::string> names;
    std::unordered_map<std::string_view, int> ids;
};

PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}

// The three drawn-colour properties, in the order they win.
const std::array<int, 3>& MainColorIds() {
    static const std::array<int, 3> ids{Material::PropertyId(Material::MAIN_COLOR),
                                        Material::PropertyId(Material::BASE_COLOR), Material::PropertyId(Material::COLOR)};
    return ids;
}

}  // namespace

int Material::PropertyId(std::string_view property) {
    PropertyTable& table = Properties();
    if (const auto found = table.ids.find(property); found != table.ids.end()) return found->second;
    const int id = static_cast<int>(table.names.size());
    // The name is stored first and the key then views that stored copy, because the caller's text
    // may not outlive the call. The id is the position in names.
    table.names.emplace_back(property);
    table.ids.emplace(table.names.back(), id);
    return id;
}

// Throws std::out_of_range for an id that PropertyId never gave out.
const std::string& Material::PropertyName(int id) { return Properties().names.at(static_cast<std::size_t>(id)); }

Material::Material(std::string name, ShaderKind shader) : _name(std::move(name)), _shader(shader) {}

// _firstUser is left out on purpose: the linked renderers draw the other material, not this copy.
Material::Material(const Material& other)
    : _name(other._name),
      _shader(other._shader),
      _colors(other._colors),
      _mainTexture(other._mainTexture),
      _mainTextureScale(other._mainTextureScale),
      _mainTextureOffset(other._mainTextureOffset) {}

// Keeps this material's own renderers and tells them, since what they draw has just changed.
Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    _name = other._name;
    _shader = other._shader;
    _colors = other._colors;
    _mainTexture = other._mainTexture;
    _mainTextureScale = other._mainTextureScale;
    _mainTextureOffset = other._mainTextureOffset;
    Changed();
    return *this;
}

Material::~Material() = default;

// One instance handed to every caller, so a change made to it shows wherever it is used.
std::shared_ptr<Material> Material::Default() {
    static const auto material = std::make_shared<Material>("Default-Material", ShaderKind::Lit);
    return material;
}

std::shared_ptr<Material> Material::DefaultUnlitTransparent() {
    static const auto material = std::make_shared<Material>("Default-UI-Material", ShaderKind::UnlitTransparent);
    return material;
}

std::shared_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_shared<Material>(*this);
    copy->_name = _name + " (Instance)";
    return copy;
}

void Material::SetShader(ShaderKind shader) {
    _shader = shader;
    Changed();
}

bool Material::HasColor(int propertyId) const {
    for (const auto& [id, color] : _colors) {
        if (id == propertyId) return true;
    }
    return false;
}

Color Material::GetColor(int propertyId) const {
    for (const auto& [id, color] : _colors) {
        if (id == propertyId) return color;
    }
    return Color::Clear();
}

void Material::SetColor(int propertyId, Color color) {
    Changed();
    for (auto& [id, value] : _colors) {
        if (id == propertyId) {
            value = color;
            return;
        }
    }
    _colors.emplace_back(propertyId, color);
}

// The outer loop runs over the priorities, so "_MainColor" wins even if "_Color" was set earlier.
// The pointer leads into _colors and is invalid once a colour is added.
const Color* Material::FindMainColor() const {
    for (const int property : MainColorIds()) {
        for (const auto& [id, color] : _colors) {
            if (id == property) return &color;
        }
    }
    return nullptr;
}

Color* Material::FindMainColor() { return const_cast<Color*>(static_cast<const Material&>(*this).FindMainColor()); }

Color Material::MainColor() const {
    const Color* color = FindMainColor();
    return color ? *color : Color::White();
}

// Writes to the property that is currently drawn, since a new lower-ranking one would stay hidden
// behind it.
void Material::SetMainColor(Color color) {
    if (Color* existing = FindMainColor()) {
        *existing = color;
        Changed();
        return;
    }
    SetColor(COLOR, color);
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    _mainTexture = std::move(texture);
    Changed();
}

void Material::SetMainTextureScale(Vector2 scale) {
    _mainTextureScale = scale;
    Changed();
}

void Material::SetMainTextureOffset(Vector2 offset) {
    _mainTextureOffset = offset;
    Changed();
}

// The next link is read after the call, so MaterialChanged must not take the renderer out of this
// list.
void Material::Changed() {
    for (Renderer* user = _firstUser; user; user = user->_nextUser) user->MaterialChanged();
}

}  // namespace ballpoint
