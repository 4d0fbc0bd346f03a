#pragma once

namespace ballpoint {

// The GLSL sources of the GL backend. The scene program draws every batch; lit batches are shaded
// by the directional light, dimmed where the shadow map says the light is blocked. The shadow
// program writes only the depth of lit solids as the light sees them.
struct GlShaders {
    static const char* const SCENE_VERTEX;
    static const char* const SCENE_FRAGMENT;
    static const char* const SHADOW_VERTEX;
    static const char* const SHADOW_FRAGMENT;
};

}  // namespace ballpoint
