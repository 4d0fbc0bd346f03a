#include "engine/render/Material.h"

namespace ballpoint {

Material::Material(std::string name, ShaderKind shader) : _name(std::move(name)), _shader(shader) {}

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

bool Material::HasColor(std::string_view property) const {
    for (const auto& [name, color] : _colors) {
        if (name == property) return true;
    }
    return false;
}

Color Material::GetColor(std::string_view property) const {
    for (const auto& [name, color] : _colors) {
        if (name == property) return color;
    }
    return Color::Clear();
}

void Material::SetColor(std::string_view property, Color color) {
    for (auto& [name, value] : _colors) {
        if (name == property) {
            value = color;
            return;
        }
    }
    _colors.emplace_back(std::string(property), color);
}

const Color* Material::FindMainColor() const {
    for (std::string_view property : {MAIN_COLOR, BASE_COLOR, COLOR}) {
        for (const auto& [name, color] : _colors) {
            if (name == property) return &color;
        }
    }
    return nullptr;
}

Color Material::MainColor() const {
    const Color* color = FindMainColor();
    return color ? *color : Color::White();
}

void Material::SetMainColor(Color color) {
    if (const Color* existing = FindMainColor()) {
        *const_cast<Color*>(existing) = color;
        return;
    }
    SetColor(COLOR, color);
}

}  // namespace ballpoint
