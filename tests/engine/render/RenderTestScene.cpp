/*
 * Builds the objects that render tests look at and gives a test world an offscreen renderer. A
 * spawn helper creates a scene object, places it, adds one component and returns a reference to
 * that component for further changes. The renderer helper reports a failed creation through a null
 * result and a text, so the calling test can decide to skip.
 */
#include "tests/engine/render/RenderTestScene.h"

#include <cstdlib>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {

Camera& SpawnCamera(Vector3 position, Vector3 lookAt, Color background) {
    SceneObject& object = SceneObject::Create("Camera");
    object.GetTransform().SetPosition(position);
    // The direction to look in depends on where the object stands, so the position is set first.
    object.GetTransform().LookAt(lookAt);
    Camera& camera = object.AddComponent<Camera>();
    camera.backgroundColor = background;
    return camera;
}

MeshRenderer& SpawnShape(PrimitiveType type, Vector3 position, Color color, ShaderKind shader, int layer) {
    SceneObject& object = SceneObject::Create(std::string(PrimitiveMesh::Name(type)));
    object.SetLayer(layer);
    object.GetTransform().SetPosition(position);
    auto material = std::make_shared<Material>("Test", shader);
    material->SetColor(Material::MAIN_COLOR, color);
    return object.AddComponent<MeshRenderer>(PrimitiveMesh::Get(type), material);
}

RenderModule* AddOffscreenRenderer(TestWorld& world, int width, int height, std::string& whyNot) {
    RenderSettings settings;
    settings.backend = RenderBackendKind::Offscreen;
    settings.width = width;
    settings.height = height;
    auto module = RenderModule::Create(settings);
    if (!module) {
        whyNot = module.ErrorMessage();
        return nullptr;
    }
    // The module moves into the engine, so the returned pointer is only borrowed.
    return &world.GetEngine().AddModule(std::move(module).Value());
}

std::string RenderTestData(const std::string& name) {
    // Without the variable the path is relative to the working directory.
    const char* root = std::getenv("BALLPOINT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/engine/render/data/" + name;
}

}  // namespace ballpoint
