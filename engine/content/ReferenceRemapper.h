#pragma once

namespace ballpoint {

class Object;

// Where a copy's references should point: at the copy of a copied object, else where they pointed.
class ReferenceRemapper {
public:
    virtual Object* Remap(Object* original) const = 0;

protected:
    ~ReferenceRemapper() = default;
};

}  // namespace ballpoint
