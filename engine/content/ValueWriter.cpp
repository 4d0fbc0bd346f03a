/*
 * Turns described engine values into JSON. WriteFields walks a type's field descriptions and
 * passes each field to Write, which picks a branch by the value type's kind, casts the untyped
 * pointer to match and builds the JSON; lists and records recurse through the same two methods.
 * References to objects go through the id callback given at construction, whose null answer means
 * that the target has no id to write. The writer changes no state of its own, so one instance can
 * serve many calls.
 */
#include "engine/content/ValueWriter.h"

#include "engine/content/AssetReferenceValueType.h"
#include "engine/content/EnumDescription.h"
#include "engine/content/EnumValueType.h"
#include "engine/content/EventListValueType.h"
#include "engine/content/ListValueType.h"
#include "engine/content/NumberValueType.h"
#include "engine/content/RecordValueType.h"
#include "engine/content/ReferenceValueType.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace ballpoint {

namespace {

using Json = nlohmann::json;

// A layer without a name falls back to its number, so it still appears in the output: an unnamed
// layer 9 gives 9, a named one gives its name as a string.
Json LayerJson(int layer) {
    const std::string_view name = Layers::LayerToName(layer);
    if (name.empty()) return layer;
    return std::string(name);
}

}  // namespace

Json ValueWriter::WriteFields(const TypeDescription& description, const void* owner) const {
    Json fields = Json::object();
    for (const FieldDescription& field : description.Fields()) {
        // The JSON is built inside the callback, while View lends the pointer, and holds copies
        // rather than pointers into the owner. Keys are the field names, so two fields with one
        // name would leave only the later value.
        field.Access().View(owner, [&](const void* value) { fields[field.Name()] = Write(field.Type(), value); });
    }
    return fields;
}

// The casts are unchecked: value must point to exactly the type that the kind stands for, or the
// read is undefined.
Json ValueWriter::Write(const ValueType& type, const void* value) const {
    switch (type.Kind()) {
        case ValueKind::Bool:
            return *static_cast<const bool*>(value);
        case ValueKind::Integer:
            return static_cast<const IntegerValueType&>(type).Get(value);
        case ValueKind::Float:
            return static_cast<const FloatValueType&>(type).Get(value);
        case ValueKind::Text:
            return *static_cast<const std::string*>(value);
        case ValueKind::Enum: {
            const auto& enumeration = static_cast<const EnumValueType&>(type);
            const std::int64_t number = enumeration.Get(value);
            const EnumDescription* names = enumeration.Description();
            // The name is used when the enum has a description that knows the number. Otherwise
            // the number itself is written, so 5 without a name stays 5.
            if (const std::string* name = names ? names->NameOf(number) : nullptr) return *name;
            return number;
        }
        case ValueKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(value);
            return Json::array({v.x, v.y});
        }
        case ValueKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(value);
            return Json::array({v.x, v.y, v.z});
        }
        case ValueKind::Vector4: {
            const auto& v = *static_cast<const Vector4*>(value);
            return Json::array({v.x, v.y, v.z, v.w});
        }
        case ValueKind::Rotation: {
            // Rotations are held as quaternions but written as three Euler angles, so the array
            // has three entries, unlike the four of a Vector4.
            const Vector3 euler = static_cast<const Quaternion*>(value)->EulerAngles();
            return Json::array({euler.x, euler.y, euler.z});
        }
        case ValueKind::Colour: {
            const auto& c = *static_cast<const Color*>(value);
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case ValueKind::Layer:
            return LayerJson(*static_cast<const int*>(value));
        case ValueKind::LayerMask: {
            const std::uint32_t mask = *static_cast<const std::uint32_t*>(value);
            Json layers = Json::array();
            // Layers come out in rising order, with names and bare numbers mixed where some have
            // no name. A zero mask gives an empty array, not null.
            for (int layer = 0; layer < 32; ++layer) {
                if (mask & Layers::MaskOf(layer)) layers.push_back(LayerJson(layer));
            }
            return layers;
        }
        case ValueKind::List: {
            const auto& list = static_cast<const ListValueType&>(type);
            Json elements = Json::array();
            for (std::size_t i = 0; i < list.Size(value); ++i)
                elements.push_back(Write(list.Element(), list.At(value, i)));
            return elements;
        }
        case ValueKind::Record:
            return WriteFields(static_cast<const RecordValueType&>(type).Description(), value);
        case ValueKind::ObjectReference:
        case ValueKind::ComponentReference: {
            const Json id = _idOf(static_cast<const ReferenceValueType&>(type).Get(value));
            if (id.is_null()) return nullptr;
            return Json{{"ref", id}};
        }
        case ValueKind::AssetReference: {
            const Asset* asset = static_cast<const AssetReferenceValueType&>(type).Get(value);
            // An asset is written by its path alone, so one without a path is written as null,
            // just like an unset reference.
            if (!asset || asset->AssetPath().empty()) return nullptr;
            return asset->AssetPath();
        }
        case ValueKind::EventList: {
            Json listeners = Json::array();
            for (const auto& listener : static_cast<const EventListValueType&>(type).BoundListeners(value)) {
                const Json id = _idOf(listener.target);
                // A listener whose target has no id is left out altogether, where a single
                // reference would become null; the written list can therefore be shorter than the
                // bound one.
                if (id.is_null()) continue;
                listeners.push_back(Json{{"target", Json{{"ref", id}}}, {"method", *listener.methodName}});
            }
            return listeners;
        }
    }
    // Reached only by a kind that has no case above, since each case returns.
    return nullptr;
}

}  // namespace ballpoint
