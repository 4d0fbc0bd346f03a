/*
 * Tells the content registry how to reach a scene object's own fields and a transform's local
 * pose. RegisterCoreDescriptions hands over one describing function per type, and that function
 * lists the fields through a Describer as getter and setter pairs. Prefab gets a name but no
 * describing function.
 */
#include "engine/content/FieldLimits.h"
#include "engine/content/CoreDescriptions.h"

#include "engine/content/ContentRegistry.h"
#include "engine/content/Describer.h"
#include "engine/content/Prefab.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace ballpoint {

namespace {

// An empty result means the tag is accepted; an undefined tag Foo gives: unknown tag "Foo".
std::string CheckTag(const std::string& tag) {
    return Tags::IsDefined(tag) ? std::string() : "unknown tag \"" + tag + "\"";
}

void DescribeSceneObject(TypeDescription& description) {
    Describer<SceneObject> describer(description);
    // "active" stays last: a copy under construction goes live only once everything else is set.
    describer.Property("name", &SceneObject::Name, &SceneObject::SetName)
        .Property("tag", &SceneObject::Tag, &SceneObject::SetTag, CheckTag)
        .PropertyAs("layer", &SceneObject::Layer, &SceneObject::SetLayer, LayerValueType())
        .Property("active", &SceneObject::ActiveSelf, &SceneObject::SetActive);
}

void DescribeTransform(TypeDescription& description) {
    // The cast to Transform matters: field access casts the void pointer straight back to
    // Transform, so it must not point at the Component base.
    description.SetComponentOwner([](Component& component) -> void* { return static_cast<Transform*>(&component); });
    Describer<Transform> describer(description);
    // Only position has an extra check; rotation and scale have no limit here.
    describer.Property("position", &Transform::LocalPosition, &Transform::SetLocalPosition, &FieldLimits::Position)
        .Property("rotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("scale", &Transform::LocalScale, &Transform::SetLocalScale);
}

}  // namespace

void RegisterCoreDescriptions(ContentRegistry& registry) {
    registry.Register("SceneObject", typeid(SceneObject), TypeDescription::Category::SceneObject, &DescribeSceneObject);
    registry.Register("Transform", typeid(Transform), TypeDescription::Category::Component, &DescribeTransform);
    registry.Register("Prefab", typeid(Prefab), TypeDescription::Category::Asset, nullptr);
}

}  // namespace ballpoint
