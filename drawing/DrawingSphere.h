#pragma once

#include "engine/core/Component.h"

namespace ballpoint {

template <class C>
class Describer;

// Marks a drawn piece with the paint it cost, so that erasing it can refund exactly that.
class DrawingSphere : public Component {
public:
    DrawingSphere() = default;
    ~DrawingSphere() override;

    static void Describe(Describer<DrawingSphere>& d);

    // Paint units.
    float paintUsage = 0;
};

}  // namespace ballpoint
