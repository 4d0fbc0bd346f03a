#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ValueTypeOf.h"
#include "engine/core/Result.h"

namespace ballpoint {

class ContentPlace;
class ContentReferences;

// What the reader of a JSON-form asset ({"type": name, "fields": {...}}) gets: its fields, read in
// the forms every content file uses (colours, enumerations, asset paths...), and errors that name
// the file, the asset type and the field in one line. Lives for one read.
class AssetJsonSource {
public:
    AssetJsonSource(const nlohmann::json& fields, ContentPlace& place, ContentReferences& references);

    const nlohmann::json& Fields() const { return _fields; }
    bool Has(std::string_view field) const { return _fields.contains(field); }

    // Fails on a field that is not among `names`; call first.
    bool OnlyFields(std::initializer_list<std::string_view> names);
    // Reads fields[name] into target when it is there; true when it is absent.
    template <class V>
    bool Read(const std::string& name, V& target) {
        if (!Has(name)) return true;
        return ReadValue(name, _fields[name], target);
    }
    // A value inside a field; `label` names it in messages ("colors._MainColor").
    template <class V>
    bool ReadValue(const std::string& label, const nlohmann::json& value, V& target) {
        return ReadAny(label, ValueTypeOf<V>(), value, &target);
    }
    // Every field into a self-describing record type.
    template <class V>
    bool ReadAll(V& target) {
        return ReadAny("", ValueTypeOf<V>(), _fields, &target);
    }
    bool Fail(const std::string& label, std::string_view what);

    // The message of the first failure; what a reader returns after one.
    ballpoint::Error Failure() const { return ballpoint::Error{_error}; }

private:
    bool ReadAny(const std::string& label, const ValueType& type, const nlohmann::json& value, void* target);

    const nlohmann::json& _fields;
    ContentPlace& _place;
    ContentReferences& _references;
    std::string _error;
};

}  // namespace ballpoint
