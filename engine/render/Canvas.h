#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"

namespace ballpoint {

// The root of a world-space user interface: the images and text labels below it are drawn after
// the scene's solids, in hierarchy order (later siblings over earlier ones), with depth testing
// against the scene but without writing depth. Canvases are drawn by ascending sortingOrder, then
// from the farthest to the nearest. A canvas inside another canvas belongs to the outer one.
class Canvas final : public Component {
public:
    // Its authored fields, for content files.
    static void Describe(Describer<Canvas>& describer);

    Canvas() = default;
    ~Canvas() override;

    int sortingOrder = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace ballpoint
