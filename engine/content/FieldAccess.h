#pragma once

#include <functional>
#include <string>

#include "engine/content/ReferenceRemapper.h"
#include "engine/content/ValueType.h"

namespace ballpoint {

// How one described field is reached inside its owner (a component, an asset, a record, a scene
// object): a member in place, or a getter and setter pair. Owners are passed as void* that point
// at the described C++ type itself.
class FieldAccess {
public:
    explicit FieldAccess(const ValueType& type) : _type(type) {}
    virtual ~FieldAccess() = default;
    FieldAccess(const FieldAccess&) = delete;
    FieldAccess& operator=(const FieldAccess&) = delete;

    const ValueType& Type() const { return _type; }

    // Lets `change` edit the value: the member itself, or for a property a temporary copy that is
    // handed to the setter when `change` returns true.
    virtual bool Edit(void* owner, const std::function<bool(void* value)>& change) const = 0;
    virtual void View(const void* owner, const std::function<void(const void* value)>& look) const = 0;
    // Copies the field from one owner to another without looking inside (no remapping).
    virtual void Copy(const void* source, void* target) const = 0;
    // Copies the field with every reference inside it remapped.
    virtual void CopyRemapped(const void* source, void* target, const ReferenceRemapper& remapper) const = 0;
    // Empty when an authored value is acceptable, otherwise why it is not ("more than 3 values").
    virtual std::string Check(const void* value) const = 0;

private:
    const ValueType& _type;
};

// The remapping copy of any value, in ValueCopy.cpp; used by the field templates.
void CopyValueRemapped(const ValueType& type, const void* source, void* target, const ReferenceRemapper& remapper);

// An extra rule for a field's authored value: empty when fine, else the reason.
template <class T>
using FieldCheck = std::function<std::string(const T&)>;

template <class C, class T>
class MemberFieldAccess final : public FieldAccess {
public:
    MemberFieldAccess(const ValueType& type, T C::*member, FieldCheck<T> check)
        : FieldAccess(type), _member(member), _check(std::move(check)) {}

    bool Edit(void* owner, const std::function<bool(void*)>& change) const override {
        return change(&(static_cast<C*>(owner)->*_member));
    }
    void View(const void* owner, const std::function<void(const void*)>& look) const override {
        look(&(static_cast<const C*>(owner)->*_member));
    }
    void Copy(const void* source, void* target) const override {
        static_cast<C*>(target)->*_member = static_cast<const C*>(source)->*_member;
    }
    void CopyRemapped(const void* source, void* target, const ReferenceRemapper& remapper) const override {
        CopyValueRemapped(Type(), &(static_cast<const C*>(source)->*_member), &(static_cast<C*>(target)->*_member),
                          remapper);
    }
    std::string Check(const void* value) const override {
        return _check ? _check(*static_cast<const T*>(value)) : std::string();
    }

private:
    T C::*_member;
    FieldCheck<T> _check;
};

template <class C, class T, class Getter, class Setter>
class PropertyFieldAccess final : public FieldAccess {
public:
    PropertyFieldAccess(const ValueType& type, Getter getter, Setter setter, FieldCheck<T> check)
        : FieldAccess(type), _getter(getter), _setter(setter), _check(std::move(check)) {}

    bool Edit(void* owner, const std::function<bool(void*)>& change) const override {
        C& typed = *static_cast<C*>(owner);
        T value = (typed.*_getter)();
        if (!change(&value)) return false;
        (typed.*_setter)(std::move(value));
        return true;
    }
    void View(const void* owner, const std::function<void(const void*)>& look) const override {
        const T value = (static_cast<const C*>(owner)->*_getter)();
        look(&value);
    }
    void Copy(const void* source, void* target) const override {
        (static_cast<C*>(target)->*_setter)((static_cast<const C*>(source)->*_getter)());
    }
    void CopyRemapped(const void* source, void* target, const ReferenceRemapper& remapper) const override {
        const T from = (static_cast<const C*>(source)->*_getter)();
        C& to = *static_cast<C*>(target);
        T value = (to.*_getter)();
        CopyValueRemapped(Type(), &from, &value, remapper);
        (to.*_setter)(std::move(value));
    }
    std::string Check(const void* value) const override {
        return _check ? _check(*static_cast<const T*>(value)) : std::string();
    }

private:
    Getter _getter;
    Setter _setter;
    FieldCheck<T> _check;
};

// A field described for base class B, reached through an owner of derived class C.
template <class C, class B>
class BaseFieldAccess final : public FieldAccess {
public:
    explicit BaseFieldAccess(const FieldAccess& inner) : FieldAccess(inner.Type()), _inner(inner) {}

    bool Edit(void* owner, const std::function<bool(void*)>& change) const override {
        return _inner.Edit(Base(owner), change);
    }
    void View(const void* owner, const std::function<void(const void*)>& look) const override {
        _inner.View(Base(owner), look);
    }
    void Copy(const void* source, void* target) const override { _inner.Copy(Base(source), Base(target)); }
    void CopyRemapped(const void* source, void* target, const ReferenceRemapper& remapper) const override {
        _inner.CopyRemapped(Base(source), Base(target), remapper);
    }
    std::string Check(const void* value) const override { return _inner.Check(value); }

private:
    static void* Base(void* owner) { return static_cast<B*>(static_cast<C*>(owner)); }
    static const void* Base(const void* owner) { return static_cast<const B*>(static_cast<const C*>(owner)); }

    const FieldAccess& _inner;
};

}  // namespace ballpoint
