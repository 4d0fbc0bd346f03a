#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/Describer.h"
#include "engine/core/Component.h"

namespace ballpoint {

// Registers component type C under `name`, with the fields and methods of C::Describe. One line at
// namespace scope in the component's source file:
//
//     namespace { const ComponentRegistration<Slider> REGISTRATION("Slider"); }
//
// Abstract components (or ones without a default constructor) register only to be described as a
// base; content cannot add them.
template <class C>
class ComponentRegistration {
    static_assert(std::is_base_of_v<Component, C>, "components derive from Component");

public:
    explicit ComponentRegistration(std::string name) {
        ContentRegistry::Instance().Register(std::move(name), typeid(C), TypeDescription::Category::Component,
                                             &Describe);
    }

private:
    static void Describe(TypeDescription& description) {
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
            description.SetComponentFactory([]() -> std::unique_ptr<Component> { return std::make_unique<C>(); },
                                            &Owner);
        } else {
            description.SetComponentOwner(&Owner);
        }
        Describer<C> describer(description);
        if constexpr (detail::SelfDescribing<C>) C::Describe(describer);
    }
    static void* Owner(Component& component) { return static_cast<C*>(&component); }
};

// Registers data-asset type A (derived from Asset, default constructible) under `name`, with the
// fields of A::Describe. Its files say {"type": name, "fields": {...}}.
template <class A>
class AssetRegistration {
    static_assert(std::is_base_of_v<Asset, A>, "data assets derive from Asset");

public:
    explicit AssetRegistration(std::string name) {
        ContentRegistry::Instance().Register(std::move(name), typeid(A), TypeDescription::Category::Asset, &Describe);
    }

private:
    static void Describe(TypeDescription& description) {
        description.SetAssetFactory([]() -> std::shared_ptr<Asset> { return std::make_shared<A>(); }, &Owner);
        Describer<A> describer(description);
        A::Describe(describer);
    }
    static void* Owner(Asset& asset) { return static_cast<A*>(&asset); }
};

// Registers the authored names of enumeration E:
//
//     const EnumRegistration<FingerHand> HAND_NAMES("FingerHand", {{"Right", FingerHand::Right}, {"Left",
//     FingerHand::Left}});
template <class E>
class EnumRegistration {
    static_assert(std::is_enum_v<E>, "EnumRegistration is for enumerations");

public:
    EnumRegistration(std::string name, std::initializer_list<std::pair<const char*, E>> entries) {
        std::vector<EnumDescription::Entry> described;
        for (const auto& [entryName, value] : entries) {
            described.push_back({entryName, static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value))});
        }
        ContentRegistry::Instance().RegisterEnum(EnumDescription(std::move(name), typeid(E), std::move(described)));
    }
};

}  // namespace ballpoint
