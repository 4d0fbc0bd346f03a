#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace ballpoint {

// Makes objects of one type side by side in slabs, reusing the slots of destroyed ones. Bullet
// walks all of its bodies several times a step; bodies made one by one between the scene's other
// allocations are scattered over memory, and those walks then cost several times as much.
template <class T>
class SlabPool {
public:
    static constexpr std::size_t SLAB = 256;

    SlabPool() = default;
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;
    // Every object must have been destroyed first.
    ~SlabPool() = default;

    template <class... Args>
    T* Make(Args&&... args) {
        if (_free.empty()) Grow();
        Slot* slot = _free.back();
        _free.pop_back();
        return new (slot->bytes) T(std::forward<Args>(args)...);
    }

    void Destroy(T* object) {
        if (!object) return;
        object->~T();
        _free.push_back(reinterpret_cast<Slot*>(object));
    }

private:
    struct Slot {
        alignas(T) unsigned char bytes[sizeof(T)];
    };

    void Grow() {
        _slabs.push_back(std::make_unique<Slot[]>(SLAB));
        Slot* slab = _slabs.back().get();
        // Handed out front to back, so that objects made in a row lie in a row.
        for (std::size_t i = SLAB; i-- > 0;) _free.push_back(&slab[i]);
    }

    std::vector<std::unique_ptr<Slot[]>> _slabs;
    std::vector<Slot*> _free;
};

// Owns one object of a pool, like a unique pointer that gives the slot back.
template <class T>
class Pooled {
public:
    Pooled() = default;
    Pooled(SlabPool<T>& pool, T* object) : _pool(&pool), _object(object) {}
    Pooled(Pooled&& other) noexcept : _pool(other._pool), _object(std::exchange(other._object, nullptr)) {}
    Pooled& operator=(Pooled&& other) noexcept {
        if (this != &other) {
            reset();
            _pool = other._pool;
            _object = std::exchange(other._object, nullptr);
        }
        return *this;
    }
    ~Pooled() { reset(); }

    void reset() {
        if (_object) _pool->Destroy(_object);
        _object = nullptr;
    }
    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }

private:
    SlabPool<T>* _pool = nullptr;
    T* _object = nullptr;
};

}  // namespace ballpoint
