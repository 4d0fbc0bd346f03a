#pragma once

#include <string>
#include <type_traits>

#include "engine/content/ValueType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ballpoint {

class Object;

// A Ref<SceneObject>, Ref<Transform> or Ref<SomeComponent> field. Inside a file it names a local
// id; a copy made by Instantiate points at the copy's own objects when the target was copied too.
class ReferenceValueType : public ValueType {
public:
    bool HoldsReferences() const override { return true; }

    virtual Object* Get(const void* reference) const = 0;
    // Stores `target` (or empties the reference for nullptr); false when the target is not of the
    // referenced type, leaving the reference as it was.
    virtual bool Set(void* reference, Object* target) const = 0;
    // What a reference that names a scene object means: the object itself, or its first component
    // of the referenced type (nullptr when it has none).
    virtual Object* PickOn(SceneObject& object) const = 0;
    // "scene object", or the name under which the component type is registered: for messages.
    virtual std::string TargetName() const = 0;

protected:
    using ValueType::ValueType;
};

// The registered name of a component type, or `fallback` when it is not registered.
std::string RegisteredNameOr(std::type_index type, const char* fallback);

template <class T>
class ReferenceValueTypeOf final : public ReferenceValueType {
    static constexpr bool IS_OBJECT = std::is_same_v<T, SceneObject>;
    static_assert(IS_OBJECT || std::is_base_of_v<Component, T>, "references point at scene objects or components");

public:
    ReferenceValueTypeOf()
        : ReferenceValueType(IS_OBJECT ? ValueKind::ObjectReference : ValueKind::ComponentReference, typeid(Ref<T>)) {}

    void Assign(void* target, const void* source) const override {
        *static_cast<Ref<T>*>(target) = *static_cast<const Ref<T>*>(source);
    }
    Object* Get(const void* reference) const override { return static_cast<const Ref<T>*>(reference)->Get(); }
    bool Set(void* reference, Object* target) const override {
        auto& ref = *static_cast<Ref<T>*>(reference);
        if (!target) {
            ref.Reset();
            return true;
        }
        T* typed = dynamic_cast<T*>(target);
        if (!typed) return false;
        ref = Ref<T>(typed);
        return true;
    }
    Object* PickOn(SceneObject& object) const override {
        if constexpr (IS_OBJECT) {
            return &object;
        } else {
            return object.GetComponent<T>();
        }
    }
    std::string TargetName() const override {
        if constexpr (IS_OBJECT) {
            return "scene object";
        } else {
            return RegisteredNameOr(typeid(T), "component");
        }
    }
};

}  // namespace ballpoint
