#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/content/ValueType.h"

namespace ballpoint {

class EnumDescription;

// An enumeration field. Its names come from the enumeration's registration (EnumRegistration).
class EnumValueType : public ValueType {
public:
    virtual std::int64_t Get(const void* value) const = 0;
    virtual void Set(void* value, std::int64_t number) const = 0;
    // nullptr when the enumeration was never registered: then only stored values can be read.
    const EnumDescription* Description() const;

protected:
    using ValueType::ValueType;
};

template <class E>
class EnumValueTypeOf final : public EnumValueType {
    using Underlying = std::underlying_type_t<E>;

public:
    EnumValueTypeOf() : EnumValueType(ValueKind::Enum, typeid(E)) {}
    void Assign(void* target, const void* source) const override {
        *static_cast<E*>(target) = *static_cast<const E*>(source);
    }
    std::int64_t Get(const void* value) const override {
        return static_cast<std::int64_t>(static_cast<Underlying>(*static_cast<const E*>(value)));
    }
    void Set(void* value, std::int64_t number) const override {
        *static_cast<E*>(value) = static_cast<E>(static_cast<Underlying>(number));
    }
};

}  // namespace ballpoint
