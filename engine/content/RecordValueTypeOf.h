#pragma once

#include <memory>

#include "engine/content/RecordValueType.h"
#include "engine/content/TypeDescription.h"

namespace ballpoint {

template <class C>
class Describer;

// A record type T, described by T::Describe on first use.
template <class T>
class RecordValueTypeOf final : public RecordValueType {
public:
    RecordValueTypeOf() : RecordValueType(ValueKind::Record, typeid(T)) {}

    void Assign(void* target, const void* source) const override {
        *static_cast<T*>(target) = *static_cast<const T*>(source);
    }
    const TypeDescription& Description() const override {
        if (!_description) {
            _description =
                std::make_unique<TypeDescription>(RecordName(), typeid(T), TypeDescription::Category::Record);
            Describer<T> describer(*_description);
            T::Describe(describer);
        }
        return *_description;
    }

private:
    static std::string RecordName();

    mutable std::unique_ptr<TypeDescription> _description;
};

// The record's name in messages: its registered name when it has one, else a readable form of the
// C++ name.
std::string RecordNameOf(std::type_index type);

template <class T>
std::string RecordValueTypeOf<T>::RecordName() {
    return RecordNameOf(typeid(T));
}

}  // namespace ballpoint
