/*
 * Maps a C++ field type to its ValueType at compile time. ValueTypeOf walks a chain of if
 * constexpr tests, helped by small traits that recognise wrappers and expose what they hold, and
 * returns a reference to a static instance shared by all callers for that type. An unsupported
 * type stops the build instead of failing when content is read.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/AssetReferenceValueType.h"
#include "engine/content/EnumValueType.h"
#include "engine/content/EventListValueType.h"
#include "engine/content/FileAssetReferenceValueType.h"
#include "engine/content/ListValueType.h"
#include "engine/content/NumberValueType.h"
#include "engine/content/RecordValueType.h"
#include "engine/content/ReferenceValueType.h"
#include "engine/content/ValueType.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace ballpoint {

// Declared but not defined here, because the concept below needs just a reference to it.
template <class C>
class Describer;

// The fixed-type kinds, one instance each.
const ValueType& BoolValueType();
const ValueType& TextValueType();
const ValueType& Vector2ValueType();
const ValueType& Vector3ValueType();
const ValueType& Vector4ValueType();
const ValueType& RotationValueType();
const ValueType& ColourValueType();
// An int holding a layer number, authored as a layer name or number (Describer::LayerField).
const ValueType& LayerValueType();
// A std::uint32_t of layer bits, authored as a list of layer names (Describer::LayerMaskField).
const ValueType& LayerMaskValueType();

namespace detail {

// False for a general T; the specialization matches a std::vector with the default allocator and
// exposes its element type. The traits below follow the same pattern.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsEventList : std::false_type {};
// Carries the argument types of the event over to its value type, where they can be compared with
// a listener method's parameters.
template <class... Args>
struct IsEventList<EventList<Args...>> : std::true_type {
    using Type = EventListValueTypeOf<Args...>;
};

template <class T>
concept SelfDescribing = requires(Describer<T>& describer) {
    // Satisfied when this call compiles, so a type opts in by offering Describe without inheriting
    // from anything.
    T::Describe(describer);
};

// Depends on T so that the static_assert using it is judged when a type reaches that branch, not
// when the template is parsed.
template <class T>
inline constexpr bool ALWAYS_FALSE = false;

}  // namespace detail

// A declaration is enough until ValueTypeOf is instantiated for a record; the include at the end
// of the header supplies the definition.
template <class T>
class RecordValueTypeOf;

// The value type of a C++ field type. Which C++ types can be authored, and how, is decided here.
template <class T>
const ValueType& ValueTypeOf() {
    // Must stand before the integral test, since std::is_integral_v<bool> is true and a bool would
    // otherwise be authored as a number.
    if constexpr (std::is_same_v<T, bool>) {
        return BoolValueType();
    } else if constexpr (std::is_integral_v<T>) {
        static const IntegerValueTypeOf<T> type;
        return type;
    } else if constexpr (std::is_floating_point_v<T>) {
        static const FloatValueTypeOf<T> type;
        return type;
    } else if constexpr (std::is_enum_v<T>) {
        static const EnumValueTypeOf<T> type;
        return type;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return TextValueType();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return Vector2ValueType();
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return Vector3ValueType();
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return Vector4ValueType();
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return RotationValueType();
    } else if constexpr (std::is_same_v<T, Color>) {
        return ColourValueType();
    } else if constexpr (detail::IsVector<T>::value) {
        // The element's type is obtained first, so nesting resolves from the inside out: a vector
        // of vectors of int asks for the int type, then the inner list, then the outer one.
        static const ListValueTypeOf<typename detail::IsVector<T>::Element> type(
            ValueTypeOf<typename detail::IsVector<T>::Element>());
        return type;
    } else if constexpr (detail::IsRef<T>::value) {
        static const ReferenceValueTypeOf<typename detail::IsRef<T>::Target> type;
        return type;
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        using Target = typename detail::IsSharedPtr<T>::Target;
        // Shared pointers split by what they point to: classes derived from Asset take one
        // reference form, other targets the file asset form.
        if constexpr (std::is_base_of_v<Asset, Target>) {
            static const AssetReferenceValueTypeOf<Target> type;
            return type;
        } else {
            // Textures, meshes, sounds, materials: FileAssetRegistry knows how they are named.
            static const FileAssetReferenceValueTypeOf<Target> type;
            return type;
        }
    } else if constexpr (detail::IsEventList<T>::value) {
        static const typename detail::IsEventList<T>::Type type;
        return type;
    } else if constexpr (detail::SelfDescribing<T>) {
        // Tried last, so a type matched by an earlier branch keeps that form even if it also has
        // Describe.
        static const RecordValueTypeOf<T> type;
        return type;
    } else {
        static_assert(detail::ALWAYS_FALSE<T>, "this C++ type cannot be an authored field");
    }
}

}  // namespace ballpoint

#include "engine/content/RecordValueTypeOf.h"
