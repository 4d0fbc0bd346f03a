#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/FieldAccess.h"
#include "engine/content/TypeDescription.h"
#include "engine/content/ValueTypeOf.h"
#include "engine/core/Component.h"

namespace ballpoint {

// The description of an already described base (registered, or a record); ContentRegistry.cpp.
const TypeDescription* DescriptionOfBase(std::type_index type, const TypeDescription* (*describeRecord)());

// What a type's `static void Describe(Describer<T>&)` uses to list its authored fields (and, for
// components, its bindable methods), in the order they are read and written. Fields may be private
// members: Describe is a member of the type.
//
//     void Slider::Describe(Describer<Slider>& d) {
//         d.Base<Grabbable>()
//             .Field("minimum", &Slider::minimum)
//             .LayerMaskField("hitLayers", &Slider::hitLayers)
//             .Field("onSliderChange", &Slider::onSliderChange)
//             .Method("SetValue", &Slider::SetValue);
//     }
template <class C>
class Describer {
    template <class Getter>
    using PropertyType = std::remove_cvref_t<decltype((std::declval<const C&>().*std::declval<Getter>())())>;

public:
    explicit Describer(TypeDescription& description) : _description(description) {}

    // A member field; its C++ type decides how it is authored (ValueTypeOf.h). `check` may refuse
    // authored values the type alone allows.
    template <class T>
    Describer& Field(std::string name, T C::*member, std::type_identity_t<FieldCheck<T>> check = {}) {
        return Add(std::move(name),
                   std::make_unique<MemberFieldAccess<C, T>>(ValueTypeOf<T>(), member, std::move(check)));
    }

    // A field reached through a getter and a setter (scene object and transform state).
    template <class Getter, class Setter>
    Describer& Property(std::string name, Getter getter, Setter setter, FieldCheck<PropertyType<Getter>> check = {}) {
        using T = PropertyType<Getter>;
        return PropertyAs(std::move(name), getter, setter, ValueTypeOf<T>(), std::move(check));
    }
    // The same with an explicit authored form, for ints that are layers.
    template <class Getter, class Setter>
    Describer& PropertyAs(std::string name, Getter getter, Setter setter, const ValueType& as,
                          FieldCheck<PropertyType<Getter>> check = {}) {
        using T = PropertyType<Getter>;
        assert(as.CppType() == typeid(T));
        return Add(std::move(name),
                   std::make_unique<PropertyFieldAccess<C, T, Getter, Setter>>(as, getter, setter, std::move(check)));
    }

    // An int holding one layer, authored by layer name or number.
    Describer& LayerField(std::string name, int C::*member) {
        return Add(std::move(name), std::make_unique<MemberFieldAccess<C, int>>(LayerValueType(), member, nullptr));
    }
    // Layer bits, authored as a list of layer names (or numbers).
    Describer& LayerMaskField(std::string name, std::uint32_t C::*member) {
        return Add(std::move(name),
                   std::make_unique<MemberFieldAccess<C, std::uint32_t>>(LayerMaskValueType(), member, nullptr));
    }

    // A method that authored event lists may bind: no parameters, or exactly the event's.
    template <class R, class... P>
    Describer& Method(std::string name, R (C::*method)(P...)) {
        static_assert(std::is_base_of_v<Component, C>, "only components have bindable methods");
        _description.AddMethod(MethodDescription(
            std::move(name), {typeid(std::remove_cvref_t<P>)...}, [method](Component& target, void* const* arguments) {
                Call(static_cast<C&>(target), method, arguments, std::index_sequence_for<P...>{});
            }));
        return *this;
    }
    template <class R, class... P>
    Describer& Method(std::string name, R (C::*method)(P...) const) {
        static_assert(std::is_base_of_v<Component, C>, "only components have bindable methods");
        _description.AddMethod(MethodDescription(
            std::move(name), {typeid(std::remove_cvref_t<P>)...}, [method](Component& target, void* const* arguments) {
                Call(static_cast<const C&>(target), method, arguments, std::index_sequence_for<P...>{});
            }));
        return *this;
    }

    // Takes over the fields (and methods) of a described base class, in front of what follows.
    template <class B>
    Describer& Base() {
        static_assert(std::is_base_of_v<B, C> && !std::is_same_v<B, C>, "Base<B> needs a base class of the type");
        const TypeDescription* base = DescriptionOfBase(typeid(B), &RecordDescription<B>);
        assert(base && "the base class is neither registered nor self-describing");
        if (!base) return *this;
        for (const FieldDescription& field : base->Fields()) {
            _description.AddField(
                FieldDescription(field.Name(), std::make_unique<BaseFieldAccess<C, B>>(field.Access())));
        }
        for (const MethodDescription& method : base->Methods()) _description.AddMethod(method);
        return *this;
    }

    TypeDescription& Description() { return _description; }

private:
    template <class B>
    static const TypeDescription* RecordDescription() {
        if constexpr (detail::SelfDescribing<B> && !std::is_base_of_v<Component, B>) {
            return &static_cast<const RecordValueType&>(ValueTypeOf<B>()).Description();
        } else {
            return nullptr;
        }
    }

    template <class Target, class Method, std::size_t... I>
    static void Call(Target& target, Method method, void* const* arguments, std::index_sequence<I...>) {
        using Parameters = typename MethodTraits<Method>::Parameters;
        (target.*method)(*static_cast<std::remove_reference_t<std::tuple_element_t<I, Parameters>>*>(arguments[I])...);
        (void)arguments;
    }

    template <class Method>
    struct MethodTraits;
    template <class R, class... P>
    struct MethodTraits<R (C::*)(P...)> {
        using Parameters = std::tuple<P...>;
    };
    template <class R, class... P>
    struct MethodTraits<R (C::*)(P...) const> {
        using Parameters = std::tuple<P...>;
    };

    Describer& Add(std::string name, std::unique_ptr<FieldAccess> access) {
        assert(!_description.FindField(name) && "a field name is described twice");
        _description.AddField(FieldDescription(std::move(name), std::move(access)));
        return *this;
    }

    TypeDescription& _description;
};

}  // namespace ballpoint
