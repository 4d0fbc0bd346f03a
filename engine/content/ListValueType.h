/*
 * Lets code that doesn't know the element type size, fill and walk a std::vector through untyped
 * pointers. A caller would Reset the list, then handle each address from At with the value type
 * from Element.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "engine/content/ValueType.h"

namespace ballpoint {

// A std::vector of any authored value type. Reading a list replaces it whole: every element starts
// from its type's defaults.
class ListValueType : public ValueType {
public:
    const ValueType& Element() const { return _element; }
    bool HoldsReferences() const override { return _element.HoldsReferences(); }

    virtual std::size_t Size(const void* list) const = 0;
    // Empties the list, then makes `size` default elements.
    virtual void Reset(void* list, std::size_t size) const = 0;
    virtual void* At(void* list, std::size_t index) const = 0;
    virtual const void* At(const void* list, std::size_t index) const = 0;

protected:
    ListValueType(std::type_index type, const ValueType& element)
        : ValueType(ValueKind::List, type), _element(element) {}

private:
    // Held by reference, so the element's value type must outlive this one.
    const ValueType& _element;
};

// Every void pointer passed in must point at a std::vector<T> of exactly this T, because the casts
// check nothing.
template <class T>
class ListValueTypeOf final : public ListValueType {
    static_assert(!std::is_same_v<T, bool>,
                  "use std::vector<char> or a record: std::vector<bool> has no element addresses");

public:
    explicit ListValueTypeOf(const ValueType& element) : ListValueType(typeid(std::vector<T>), element) {}
    void Assign(void* target, const void* source) const override {
        *static_cast<std::vector<T>*>(target) = *static_cast<const std::vector<T>*>(source);
    }
    std::size_t Size(const void* list) const override { return static_cast<const std::vector<T>*>(list)->size(); }
    void Reset(void* list, std::size_t size) const override {
        auto& elements = *static_cast<std::vector<T>*>(list);
        // resize alone would keep old elements: going from three to two would leave the first two
        // with their former values.
        elements.clear();
        elements.resize(size);
    }
    // The index must be below Size, and the address holds only until the vector is reset or
    // reallocates.
    void* At(void* list, std::size_t index) const override { return &(*static_cast<std::vector<T>*>(list))[index]; }
    const void* At(const void* list, std::size_t index) const override {
        return &(*static_cast<const std::vector<T>*>(list))[index];
    }
};

}  // namespace ballpoint
