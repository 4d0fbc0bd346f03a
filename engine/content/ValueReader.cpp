/*
 * Turns JSON into C++ values, letting the ValueType of each target choose the accepted JSON form.
 * ReadFields and ReadField start from a described owner, Read switches on the kind, and lists and
 * records come back to Read for their parts, so the recursion follows the nesting of the data. The
 * shared _place.field text grows on the way down and shrinks on the way up, which lets Fail name
 * the exact spot. A false result travels straight up the calls with the first message kept in
 * _error, and nothing here rolls back values already written.
 */
#include "engine/content/ValueReader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/AssetPath.h"
#include "engine/content/AssetReferenceValueType.h"
#include "engine/content/ContentPlace.h"
#include "engine/content/ContentReferences.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/EnumDescription.h"
#include "engine/content/EnumValueType.h"
#include "engine/content/EventListValueType.h"
#include "engine/content/FileAssetRegistry.h"
#include "engine/content/ListValueType.h"
#include "engine/content/LocalId.h"
#include "engine/content/NumberValueType.h"
#include "engine/content/RecordValueType.h"
#include "engine/content/RecordValueTypeOf.h"
#include "engine/content/ReferenceValueType.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace ballpoint {

namespace {

using Json = nlohmann::json;

// Restores a string to its length at construction: the field path around nested reads.
class PathMark {
public:
    // Make the mark before appending to the path, since the length is taken here. The destructor
    // also runs on early returns, so a failed read leaves no stale suffix behind.
    explicit PathMark(std::string& path) : _path(path), _length(path.size()) {}
    ~PathMark() { _path.resize(_length); }
    PathMark(const PathMark&) = delete;
    PathMark& operator=(const PathMark&) = delete;

private:
    // Held by reference, so the string must outlive the mark.
    std::string& _path;
    std::size_t _length;
};

// A value as it may appear in a one-line message: texts quoted and cut short, others by kind.
std::string Quoted(const Json& value) {
    if (!value.is_string()) return std::string("(") + value.type_name() + ")";
    std::string text = value.get<std::string>();
    // The limit counts bytes and includes the dots: a text of 61 bytes becomes its first 57 plus
    // "...", 60 in total.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    for (char& c : text) {
        // Control characters such as a newline would break the one-line message. The cast keeps
        // bytes from 0x80 up from comparing as negative where char is signed.
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return "\"" + text + "\"";
}

// Fills consecutive floats starting at out, so callers pass the address of a first member whose
// siblings follow it in memory. A bad entry stops the loop with the earlier ones already stored.
bool ReadNumbers(const Json& value, float* out, std::size_t count, std::size_t optionalLast = 0) {
    if (!value.is_array()) return false;
    // With count 4 and optionalLast 1, lists of 4 or 3 numbers pass and others fail. A missing
    // last number leaves its slot in out as the caller had it.
    if (value.size() != count && !(optionalLast > 0 && value.size() == count - optionalLast)) return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        const double number = value[i].get<double>();
        // The check is made on the double because converting a value beyond float range is
        // undefined; 1e39 is a fine double but is refused here.
        if (!std::isfinite(number) || std::abs(number) > 3.4e38) return false;
        out[i] = static_cast<float>(number);
    }
    return true;
}

// Gives 0 to 15 in either letter case, or -1 for a character that is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes '#' followed by 6 or 8 digits. "#ff8000" runs the loop three times and gives 255/255 = 1,
// 128/255 = about 0.502 and 0, with alpha left at its initial 1. The output colour is untouched on
// failure.
bool ReadHexColour(const std::string& text, Color& colour) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    colour = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// A layer by name or number; -1 when it is neither.
int ReadLayer(const Json& value) {
    if (value.is_string()) return Layers::NameToLayer(value.get<std::string>());
    if (value.is_number_integer()) {
        // An unsigned number too large for int64 wraps to a negative one here, so the range test
        // still refuses it.
        const std::int64_t number = value.get<std::int64_t>();
        return number >= 0 && number <= 31 ? static_cast<int>(number) : -1;
    }
    return -1;
}

// Writes the types as they should read in an error message, with "()" for an empty list.
std::string ParameterList(const std::vector<std::type_index>& parameters) {
    std::string list = "(";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) list += ", ";
        list += RecordNameOf(parameters[i]);
    }
    return list + ")";
}

}  // namespace

// Keeps the first message, since later ones are consequences of it. The place is read at this
// moment, so call it while the PathMarks of the failing value are still alive. It returns false so
// that a reader can fail and return in one statement.
bool ValueReader::Fail(const std::string& what) {
    if (_error.empty()) _error = _place.Message(what);
    return false;
}

// Names are all checked before the first value is read, so a misspelled field stops the call with
// the owner unchanged. Described fields that the JSON leaves out are skipped and keep what the
// owner holds.
bool ValueReader::ReadFields(const TypeDescription& description, const Json& fields, void* owner) {
    if (!fields.is_object()) return Fail("\"fields\" must be an object of field values");
    for (const auto& [name, value] : fields.items()) {
        if (!description.FindField(name)) return Fail("unknown field \"" + name + "\" of " + description.Name());
    }
    // In the described order, not the file's: a later field may build on an earlier one (a
    // renderer's colour goes into its material).
    for (const FieldDescription& field : description.Fields()) {
        const auto value = fields.find(field.Name());
        if (value != fields.end() && !ReadField(field, *value, owner)) return false;
    }
    return true;
}

bool ValueReader::ReadField(const FieldDescription& field, const Json& value, void* owner) {
    // The path grows by one step per level: "lights", then "[2]" from ReadList, then ".colour",
    // gives "lights[2].colour". The dot is left out for the first name, and leaving this function
    // cuts the path back to "lights[2]".
    PathMark mark(_place.field);
    if (!_place.field.empty()) _place.field += '.';
    _place.field += field.Name();
    // The value is read into the storage that Edit hands over, which need not be a plain member of
    // the owner. Check runs on the finished value, and its text becomes the error while the
    // field's path is still in place.
    return field.Access().Edit(owner, [&](void* target) {
        if (!Read(field.Type(), value, target)) return false;
        if (std::string refused = field.Access().Check(target); !refused.empty()) return Fail(refused);
        return true;
    });
}

// The static casts below trust Kind to match the C++ type behind target; a mismatched pair would
// write through the wrong type.
bool ValueReader::Read(const ValueType& type, const Json& value, void* target) {
    switch (type.Kind()) {
        case ValueKind::Bool:
            if (!value.is_boolean()) return Fail("expected true or false");
            *static_cast<bool*>(target) = value.get<bool>();
            return true;
        case ValueKind::Integer: {
            const auto& integer = static_cast<const IntegerValueType&>(type);
            // Unsigned JSON numbers are compared before the signed conversion. 9223372036854775808
            // would turn into a negative int64, which could then pass as in range for a type with
            // a low enough minimum.
            const bool tooLarge = value.is_number_unsigned() &&
                                  value.get<std::uint64_t>() > static_cast<std::uint64_t>(integer.Maximum());
            const std::int64_t number = value.is_number_integer() ? value.get<std::int64_t>() : 0;
            if (!value.is_number_integer() || tooLarge || number < integer.Minimum() || number > integer.Maximum()) {
                return Fail("expected a whole number from " + std::to_string(integer.Minimum()) + " to " +
                            std::to_string(integer.Maximum()));
            }
            integer.Set(target, number);
            return true;
        }
        case ValueKind::Float: {
            const auto& floating = static_cast<const FloatValueType&>(type);
            if (!value.is_number()) return Fail("expected a number");
            const double number = value.get<double>();
            // The largest value comes from the type, so a number that fits a double can still be
            // refused for a float field.
            if (!std::isfinite(number) || std::abs(number) > floating.Largest())
                return Fail("expected a number in range");
            floating.Set(target, number);
            return true;
        }
        case ValueKind::Text:
            if (!value.is_string()) return Fail("expected a text");
            *static_cast<std::string*>(target) = value.get<std::string>();
            return true;
        case ValueKind::Enum: {
            const auto& enumeration = static_cast<const EnumValueType&>(type);
            // Null when the enum has no description. Names cannot be looked up then, so a string
            // fails and a whole number is stored without a check against known values.
            const EnumDescription* names = enumeration.Description();
            const std::string typeName = names ? names->Name() : RecordNameOf(type.CppType());
            if (value.is_string()) {
                const auto number = names ? names->ValueOf(value.get<std::string>()) : std::nullopt;
                if (!number) {
                    return Fail("unknown value \"" + value.get<std::string>() + "\" of " + typeName +
                                (names ? " (one of " + names->NameList() + ")" : ""));
                }
                enumeration.Set(target, *number);
                return true;
            }
            if (value.is_number_integer()) {
                const std::int64_t number = value.get<std::int64_t>();
                if (names && !names->NameOf(number)) {
                    return Fail("no value " + std::to_string(number) + " in " + typeName + " (one of " +
                                names->NameList() + ")");
                }
                enumeration.Set(target, number);
                return true;
            }
            return Fail("expected a name or stored value of " + typeName);
        }
        case ValueKind::Vector2:
            // Writes straight into the target, so a list that fails at its second number has
            // already replaced x.
            if (!ReadNumbers(value, &static_cast<Vector2*>(target)->x, 2)) return Fail("expected 2 numbers [x, y]");
            return true;
        case ValueKind::Vector3:
            if (!ReadNumbers(value, &static_cast<Vector3*>(target)->x, 3)) return Fail("expected 3 numbers [x, y, z]");
            return true;
        case ValueKind::Vector4:
            if (!ReadNumbers(value, &static_cast<Vector4*>(target)->x, 4))
                return Fail("expected 4 numbers [x, y, z, w]");
            return true;
        case ValueKind::Rotation: {
            // The angles go into a local first, because the target holds a quaternion and must be
            // given the converted rotation.
            Vector3 euler;
            if (!ReadNumbers(value, &euler.x, 3)) return Fail("expected Euler angles [x, y, z] in degrees");
            *static_cast<Quaternion*>(target) = Quaternion::Euler(euler);
            return true;
        }
        case ValueKind::Colour: {
            // Read into a local so that a malformed colour leaves the target as it was. A list of
            // three numbers keeps the alpha that a new Color starts with.
            Color colour;
            const bool read = value.is_string() ? ReadHexColour(value.get<std::string>(), colour)
                                                : ReadNumbers(value, &colour.r, 4, 1);
            if (!read) return Fail("expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
            *static_cast<Color*>(target) = colour;
            return true;
        }
        case ValueKind::Layer: {
            const int layer = ReadLayer(value);
            if (layer < 0) {
                if (value.is_string()) return Fail("unknown layer \"" + value.get<std::string>() + "\"");
                return Fail("expected a layer name or a number from 0 to 31");
            }
            *static_cast<int*>(target) = layer;
            return true;
        }
        case ValueKind::LayerMask: {
            // The number form must fit 32 bits. A negative number is not unsigned, so it falls
            // through to the list check and fails there.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 0xffffffffu) {
                *static_cast<std::uint32_t*>(target) = static_cast<std::uint32_t>(value.get<std::uint64_t>());
                return true;
            }
            if (!value.is_array()) return Fail("expected a list of layer names, or the mask as a number");
            // Layers are combined with OR, so naming one twice changes nothing, and an empty list
            // gives a mask of 0. The target is written once the whole list has been accepted.
            std::uint32_t mask = 0;
            for (const Json& entry : value) {
                const int layer = ReadLayer(entry);
                if (layer < 0) {
                    if (entry.is_string()) return Fail("unknown layer \"" + entry.get<std::string>() + "\"");
                    return Fail("expected a list of layer names, or the mask as a number");
                }
                mask |= Layers::MaskOf(layer);
            }
            *static_cast<std::uint32_t*>(target) = mask;
            return true;
        }
        case ValueKind::List:
            return ReadList(type, value, target);
        case ValueKind::Record:
            return ReadRecord(type, value, target);
        case ValueKind::ObjectReference:
        case ValueKind::ComponentReference:
            return ReadReference(static_cast<const ReferenceValueType&>(type), value, target);
        case ValueKind::AssetReference:
            return ReadAsset(type, value, target);
        case ValueKind::EventList:
            return ReadEventList(type, value, target);
    }
    // Each kind returns from its own case, so this is reached just for a kind outside the
    // enumeration. With no default case, a compiler can warn when a new kind is not handled.
    return Fail("cannot be authored");
}

bool ValueReader::ReadList(const ValueType& type, const Json& value, void* target) {
    const auto& list = static_cast<const ListValueType&>(type);
    if (!value.is_array()) return Fail("expected a list");
    // Sizes the list to the JSON before the elements are read, so At has a place for each index.
    // If element 2 of 5 fails, the target stays at length 5 with the earlier elements filled.
    list.Reset(target, value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        PathMark mark(_place.field);
        _place.field += "[" + std::to_string(i) + "]";
        if (!Read(list.Element(), value[i], list.At(target, i))) return false;
    }
    return true;
}

// Names are checked as they are met, so fields before an unknown one may already be written.
// Fields missing from the JSON keep their present value in the target.
bool ValueReader::ReadRecord(const ValueType& type, const Json& value, void* target) {
    const TypeDescription& description = static_cast<const RecordValueType&>(type).Description();
    if (!value.is_object()) return Fail("expected an object with the fields of " + description.Name());
    for (const auto& [name, fieldValue] : value.items()) {
        const FieldDescription* field = description.FindField(name);
        if (!field) return Fail("unknown field \"" + name + "\" of " + description.Name());
        if (!ReadField(*field, fieldValue, target)) return false;
    }
    return true;
}

// Works in steps: find the id, walk the optional path to another scene object, then choose the
// optional component. A null result means that Fail has already recorded why, so callers just
// return. The result may still be of the wrong type for the field; ReadReference finds that out
// through Set.
Object* ValueReader::Resolve(const Json& value, const ReferenceValueType* wanted) {
    // The contains test must come before value["ref"], because operator[] on a const JSON object
    // requires the key to exist.
    if (!value.is_object() || !value.contains("ref") || !IsLocalId(value["ref"])) {
        Fail("expected a reference {\"ref\": id} or null");
        return nullptr;
    }
    for (const auto& [key, member] : value.items()) {
        if (key != "ref" && key != "path" && key != "component") {
            Fail("unknown key \"" + key + "\" in a reference (ref, path, component)");
            return nullptr;
        }
    }
    if (!_references.HasLocalIds()) {
        Fail("only scene and prefab files can refer to objects");
        return nullptr;
    }
    const std::string id = LocalIdText(value["ref"]);
    Object* target = _references.FindLocalId(id);
    if (!target) {
        Fail("no object or component with id \"" + id + "\"");
        return nullptr;
    }
    const bool hasPath = value.contains("path");
    const bool hasComponent = value.contains("component");
    // Null when the id names a component. From here on, a non-null object means that the reference
    // still stands for a scene object as a whole.
    auto* object = dynamic_cast<SceneObject*>(target);
    if ((hasPath || hasComponent) && !object) {
        Fail("id \"" + id + "\" is a component; \"path\" and \"component\" need a scene object");
        return nullptr;
    }
    if (hasPath) {
        const Json& path = value["path"];
        // The path is looked up from the transform of the object with the id, not from the scene
        // root. A path that is not a string ends in the same error as one that leads nowhere.
        Transform* found = path.is_string() ? object->GetTransform().Find(path.get<std::string>()) : nullptr;
        if (!found) {
            Fail("no object at path " + Quoted(path) + " under id \"" + id + "\"");
            return nullptr;
        }
        object = &found->Owner();
        // Both variables move to the found object, so a "component" key is then looked up there.
        target = object;
    }
    if (hasComponent) {
        const Json& name = value["component"];
        const TypeDescription* description =
            name.is_string() ? ContentRegistry::Instance().FindComponent(name.get<std::string>()) : nullptr;
        if (!description) {
            Fail("unknown component type " + Quoted(name));
            return nullptr;
        }
        target = nullptr;
        for (const auto& owned : object->Components()) {
            Component& component = *owned;
            // The dynamic type must equal the described one, so a component of a derived class
            // does not match its base's name. The first living match wins when an object has
            // several.
            if (component.IsAlive() && std::type_index(typeid(component)) == description->Type()) {
                target = &component;
                break;
            }
        }
        if (!target) {
            Fail("object \"" + object->Name() + "\" has no " + description->Name());
            return nullptr;
        }
        // The component is settled, so the scene object step below must be skipped.
        object = nullptr;
    }
    // The reference names a whole object where a component is needed. A typed field can let PickOn
    // choose one on it; an event listener passes no wanted type, so there is nothing to choose by
    // and the author has to name the component.
    if (object && (!wanted || wanted->Kind() == ValueKind::ComponentReference)) {
        if (!wanted) {
            Fail("id \"" + id + "\" is a scene object; name the component with \"component\"");
            return nullptr;
        }
        target = wanted->PickOn(*object);
        if (!target) {
            Fail("object \"" + object->Name() + "\" has no " + wanted->TargetName());
            return nullptr;
        }
    }
    return target;
}

bool ValueReader::ReadReference(const ReferenceValueType& type, const Json& value, void* target) {
    if (value.is_null()) {
        type.Set(target, nullptr);
        return true;
    }
    Object* resolved = Resolve(value, &type);
    if (!resolved) return false;
    // Set refuses an object of the wrong type, for example an id that names a different component
    // than the field wants.
    if (!type.Set(target, resolved)) {
        return Fail("id \"" + LocalIdText(value["ref"]) + "\" is not a " + type.TargetName());
    }
    return true;
}

bool ValueReader::ReadAsset(const ValueType& type, const Json& value, void* target) {
    const auto& reference = static_cast<const AssetReferenceValueType&>(type);
    if (value.is_null()) {
        reference.Set(target, nullptr);
        return true;
    }
    if (!value.is_string()) return Fail("expected the path of a " + reference.TargetName() + " asset, or null");
    const std::string text = value.get<std::string>();
    // Built-in names are tried before the text is treated as a path, so they need not pass the
    // path rules or exist as files.
    if (auto builtin = reference.Builtin(text)) {
        reference.Set(target, std::move(builtin));
        return true;
    }
    const auto path = NormalizeContentPath(text);
    if (!path || !reference.AcceptsPath(*path)) return Fail(reference.BadPath(text));
    // Tested before loading so that an absent file is reported with the field's place; a failed
    // load passes on the loader's own message instead.
    if (!_references.AssetExists(*path)) return Fail("missing asset \"" + *path + "\"");
    auto asset = _references.LoadAsset(*path);
    if (!asset) {
        if (_error.empty()) _error = asset.ErrorMessage();
        return false;
    }
    // The path alone does not settle the type of what was loaded, so Set has the last word and a
    // mismatch names both types.
    if (!reference.Set(target, asset.Value())) {
        return Fail("asset \"" + *path + "\" is a " + AssetTypeNameOf(*asset.Value()) + ", not a " +
                    reference.TargetName());
    }
    return true;
}

bool ValueReader::ReadEventList(const ValueType& type, const Json& value, void* target) {
    const auto& events = static_cast<const EventListValueType&>(type);
    if (!value.is_array()) return Fail("expected a list of listeners {\"target\": reference, \"method\": name}");
    // Bindings made from content are dropped first so that the JSON list replaces them instead of
    // adding to them. Listeners are then bound in file order, and those before a faulty entry stay
    // bound.
    events.ClearBound(target);
    for (std::size_t i = 0; i < value.size(); ++i) {
        PathMark mark(_place.field);
        _place.field += "[" + std::to_string(i) + "]";
        const Json& listener = value[i];
        // Both keys present and a size of 2 together mean that there are no other keys. The
        // contains tests come first, as the lookups of "method" and "target" rely on them.
        if (!listener.is_object() || !listener.contains("target") || !listener.contains("method") ||
            !listener["method"].is_string() || listener.size() != 2) {
            return Fail("expected a listener {\"target\": reference, \"method\": name}");
        }
        // A null target fails here, unlike in a reference field, because Resolve accepts just an
        // object with "ref".
        Object* resolved = Resolve(listener["target"], nullptr);
        if (!resolved) return false;
        auto* component = dynamic_cast<Component*>(resolved);
        // The lookup uses the component's dynamic type, so methods come from the description of
        // its real class.
        const TypeDescription* description = component ? ContentRegistry::Instance().Find(typeid(*component)) : nullptr;
        const std::string method = listener["method"].get<std::string>();
        if (!description) return Fail("the listener's target is not a registered component");
        const MethodDescription* bindable = description->FindMethod(method);
        if (!bindable)
            return Fail("component \"" + description->Name() + "\" has no bindable method \"" + method + "\"");
        // A method without parameters fits any event. Otherwise the type lists must be equal in
        // length and order: for an event giving two values, a method that takes just the first is
        // refused.
        if (!bindable->Parameters().empty() && bindable->Parameters() != events.Parameters()) {
            return Fail("method \"" + method + "\" takes " + ParameterList(bindable->Parameters()) +
                        " but the event gives " + ParameterList(events.Parameters()));
        }
        events.Bind(target, *component, *bindable);
    }
    return true;
}

}  // namespace ballpoint
