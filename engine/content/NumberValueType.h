/*
 * Gives untyped access to number fields by widening them to std::int64_t or double, so that one
 * piece of reading code serves every width. The limits are reported beside Get and Set, because
 * Set itself narrows without a check.
 */
#pragma once

#include <cstdint>
#include <limits>

#include "engine/content/ValueType.h"

namespace ballpoint {

// Whole numbers of any width; reading checks the range of the C++ type.
class IntegerValueType : public ValueType {
public:
    virtual std::int64_t Get(const void* value) const = 0;
    virtual void Set(void* value, std::int64_t number) const = 0;
    virtual std::int64_t Minimum() const = 0;
    virtual std::int64_t Maximum() const = 0;

protected:
    using ValueType::ValueType;
};

// float or double.
class FloatValueType : public ValueType {
public:
    virtual double Get(const void* value) const = 0;
    virtual void Set(void* value, double number) const = 0;
    virtual double Largest() const = 0;

protected:
    using ValueType::ValueType;
};

template <class T>
class IntegerValueTypeOf final : public IntegerValueType {
    // The largest 64-bit unsigned value is beyond std::int64_t, so Maximum and Get could not
    // represent it. A 32-bit unsigned type fits.
    static_assert(sizeof(T) < sizeof(std::int64_t) || std::is_signed_v<T>,
                  "64-bit unsigned fields do not fit the authored range");

public:
    IntegerValueTypeOf() : IntegerValueType(ValueKind::Integer, typeid(T)) {}
    void Assign(void* target, const void* source) const override {
        *static_cast<T*>(target) = *static_cast<const T*>(source);
    }
    std::int64_t Get(const void* value) const override {
        return static_cast<std::int64_t>(*static_cast<const T*>(value));
    }
    // The number must already lie between Minimum and Maximum; 300 stored in an 8-bit unsigned
    // field would become 44.
    void Set(void* value, std::int64_t number) const override { *static_cast<T*>(value) = static_cast<T>(number); }
    std::int64_t Minimum() const override { return static_cast<std::int64_t>(std::numeric_limits<T>::min()); }
    std::int64_t Maximum() const override { return static_cast<std::int64_t>(std::numeric_limits<T>::max()); }
};

template <class T>
class FloatValueTypeOf final : public FloatValueType {
public:
    FloatValueTypeOf() : FloatValueType(ValueKind::Float, typeid(T)) {}
    void Assign(void* target, const void* source) const override {
        *static_cast<T*>(target) = *static_cast<const T*>(source);
    }
    double Get(const void* value) const override { return static_cast<double>(*static_cast<const T*>(value)); }
    // Narrowing to float rounds to a neighbouring value, but a number beyond the float range is
    // undefined behaviour, so compare with Largest first.
    void Set(void* value, double number) const override { *static_cast<T*>(value) = static_cast<T>(number); }
    // The lower limit is the negative of this; for floating types numeric_limits::min() is the
    // smallest positive normal value instead.
    double Largest() const override { return static_cast<double>(std::numeric_limits<T>::max()); }
};

}  // namespace ballpoint
