#pragma once

#include <typeindex>

namespace ballpoint {

// How an authored value is written in content files. Each kind has one JSON form (content/README.md).
enum class ValueKind {
    Bool,
    Integer,
    Float,
    Text,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Rotation,  // a quaternion, authored as Euler angles in degrees
    Colour,
    Layer,
    LayerMask,
    List,
    Record,
    ObjectReference,
    ComponentReference,
    AssetReference,
    EventList,
};

// What the content code knows about one C++ type of authored value. One instance per type, made on
// first use (ValueTypeOf.h) and alive for the whole process. The kind tells which of the derived
// interfaces an instance also implements; readers, writers and the cloner switch on it.
class ValueType {
public:
    virtual ~ValueType() = default;
    ValueType(const ValueType&) = delete;
    ValueType& operator=(const ValueType&) = delete;

    ValueKind Kind() const { return _kind; }
    std::type_index CppType() const { return _cppType; }

    // True when a copy must look inside the value for references to remap: references themselves,
    // and lists, records and event lists that may contain them.
    virtual bool HoldsReferences() const { return false; }
    // Plain copy assignment between two values of this type.
    virtual void Assign(void* target, const void* source) const = 0;

protected:
    ValueType(ValueKind kind, std::type_index cppType) : _kind(kind), _cppType(cppType) {}

private:
    ValueKind _kind;
    std::type_index _cppType;
};

// The common implementation for a C++ type T.
template <class T>
class TypedValueType : public ValueType {
public:
    void Assign(void* target, const void* source) const override {
        *static_cast<T*>(target) = *static_cast<const T*>(source);
    }

protected:
    explicit TypedValueType(ValueKind kind) : ValueType(kind, typeid(T)) {}
};

// Kinds whose C++ type is fixed (bool, text, vectors, rotation, colour, layer, layer mask) need no
// interface beyond ValueType: the code that handles the kind knows the type.
template <class T>
class PlainValueType final : public TypedValueType<T> {
public:
    explicit PlainValueType(ValueKind kind) : TypedValueType<T>(kind) {}
};

}  // namespace ballpoint
