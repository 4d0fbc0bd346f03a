/*
 * Holds the GLSL text for two passes: one draws depth from the light's view, the other draws the
 * coloured scene and compares against that depth. Both vertex stages read position at location 0
 * and the instance matrix at location 4, so one vertex layout can feed both.
 */
#include "engine/render/GlShaders.h"

namespace ballpoint {

// A mat4 attribute fills four locations, 4 to 7, which is why iColor sits at 8. The uv is scaled,
// then offset: 0.5 with scale 2 and offset 0.25 gives 1.25.
const char* const GlShaders::SCENE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec4 uUvScaleOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vWorld = world.xyz;
    vNormal = mat3(iModel) * aNormal;
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    vColor = aColor * iColor;
}
)";

// uLightDirection points towards the light. There is no divide by w, so the light's projection has
// to be orthographic, and the texel step comes from the map's width, so the map has to be square.
const char* const GlShaders::SCENE_FRAGMENT = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform int uShadows;
uniform float uShadowTexel;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;

// 1 where the light reaches, 0 in full shadow; soft over a few texels.
float Lighting(vec3 normal, float facing) {
    if (uShadows == 0) return 1.0;
    // Pushed off the surface along its normal, more where the light grazes it: no self-shadowing.
    vec3 offset = normal * uShadowTexel * (1.5 + 2.0 * (1.0 - facing));
    vec4 clip = uLightViewProjection * vec4(vWorld + offset, 1.0);
    vec3 map = clip.xyz * 0.5 + 0.5;
    if (map.x <= 0.0 || map.x >= 1.0 || map.y <= 0.0 || map.y >= 1.0 || map.z >= 1.0) return 1.0;
    float texelStep = 1.0 / float(textureSize(uShadowMap, 0).x);
    // Four filtered taps half a texel apart: each compares four texels, so sixteen are blended.
    float lit = 0.0;
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) lit += texture(uShadowMap, vec3(map.xy + (vec2(x, y) - 0.5) * texelStep, map.z));
    }
    return lit / 4.0;
}

void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    if (uLit != 0) {
        vec3 normal = normalize(vNormal);
        float facing = dot(normal, uLightDirection);
        float diffuse = max(facing, 0.0);
        if (diffuse > 0.0) diffuse *= Lighting(normal, diffuse);
        color.rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = color;
}
)";

const char* const GlShaders::SHADOW_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

// Empty because depth comes from the rasterised position, not from a colour output.
const char* const GlShaders::SHADOW_FRAGMENT = R"(#version 330 core
void main() {}
)";

}  // namespace ballpoint
