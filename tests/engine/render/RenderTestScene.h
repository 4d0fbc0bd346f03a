#pragma once

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ShaderKind.h"

namespace ballpoint {

class Camera;
class MeshRenderer;
class RenderModule;
class TestWorld;

// Small scenes for the render tests: a camera at a point looking at another, and primitive shapes
// with a material of one colour.
Camera& SpawnCamera(Vector3 position, Vector3 lookAt, Color background = Color::Black());
MeshRenderer& SpawnShape(PrimitiveType type, Vector3 position, Color color, ShaderKind shader = ShaderKind::Unlit,
                         int layer = 0);

// Adds an offscreen GL renderer of the given size to the world's engine; null with the reason in
// `whyNot` when this machine cannot render offscreen.
RenderModule* AddOffscreenRenderer(TestWorld& world, int width, int height, std::string& whyNot);

// The path of a file in this suite's data folder.
std::string RenderTestData(const std::string& name);

}  // namespace ballpoint

// Skips the test, saying why, when offscreen rendering cannot be had here.
#define BALLPOINT_OFFSCREEN_OR_SKIP(module, world, width, height)                                       \
    std::string offscreenUnavailable;                                                                  \
    ::ballpoint::RenderModule* module = ::ballpoint::AddOffscreenRenderer(world, width, height, offscreenUnavailable); \
    if (!module) GTEST_SKIP() << "No offscreen GL on this machine: " << offscreenUnavailable
