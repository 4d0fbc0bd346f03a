#pragma once

namespace ballpoint {

// How a material is drawn. Lit shades by the scene light; the transparent kinds blend by alpha,
// are drawn after the opaque ones from back to front, and do not write depth.
enum class ShaderKind {
    Lit,
    LitTransparent,   // fading solids (cracking cubes)
    Unlit,
    UnlitTransparent  // user interface, text and lines
};

constexpr bool IsTransparent(ShaderKind kind) {
    return kind == ShaderKind::LitTransparent || kind == ShaderKind::UnlitTransparent;
}
constexpr bool IsLit(ShaderKind kind) { return kind == ShaderKind::Lit || kind == ShaderKind::LitTransparent; }

}  // namespace ballpoint
