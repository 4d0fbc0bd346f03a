#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace ballpoint {

class ContentPlace;
class ContentReferences;
class FieldDescription;
class ReferenceValueType;
class TypeDescription;
class ValueType;
class Object;

// Reads authored values from JSON into described fields, one form per value kind (README.md of
// the content folder). Stops at the first error, whose one-line message names the place.
class ValueReader {
public:
    ValueReader(ContentReferences& references, ContentPlace& place) : _references(references), _place(place) {}

    // Every member of `fields` must be a field of `description`; each is read into `owner`.
    bool ReadFields(const TypeDescription& description, const nlohmann::json& fields, void* owner);
    bool ReadField(const FieldDescription& field, const nlohmann::json& value, void* owner);
    bool Read(const ValueType& type, const nlohmann::json& value, void* target);

    const std::string& Error() const { return _error; }

private:
    bool Fail(const std::string& what);
    bool ReadReference(const ReferenceValueType& type, const nlohmann::json& value, void* target);
    // The object or component a {"ref": ...} names; `wanted` nullptr means any component.
    Object* Resolve(const nlohmann::json& value, const ReferenceValueType* wanted);
    bool ReadAsset(const ValueType& type, const nlohmann::json& value, void* target);
    bool ReadEventList(const ValueType& type, const nlohmann::json& value, void* target);
    bool ReadRecord(const ValueType& type, const nlohmann::json& value, void* target);
    bool ReadList(const ValueType& type, const nlohmann::json& value, void* target);

    ContentReferences& _references;
    ContentPlace& _place;
    std::string _error;
};

}  // namespace ballpoint
