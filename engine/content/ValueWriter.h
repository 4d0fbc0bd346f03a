#pragma once

#include <functional>

#include <nlohmann/json.hpp>

namespace ballpoint {

class Object;
class TypeDescription;
class ValueType;

// Writes described values back to their content form: the inverse of ValueReader, so that a value
// read, written and read again is the same.
class ValueWriter {
public:
    // The local id under which the written file knows an object or component; null when the
    // target is not part of the file (such a reference is written as null).
    using IdOf = std::function<nlohmann::json(const Object* target)>;

    explicit ValueWriter(IdOf idOf) : _idOf(std::move(idOf)) {}

    nlohmann::json WriteFields(const TypeDescription& description, const void* owner) const;
    nlohmann::json Write(const ValueType& type, const void* value) const;

private:
    IdOf _idOf;
};

}  // namespace ballpoint
