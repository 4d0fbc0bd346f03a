#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/RenderCells.h"

namespace ballpoint {

class Camera;
class Canvas;
class Graphic;
class Renderer;

// Everything that draws, as registered by the components themselves while they are active and
// enabled, so that a frame never walks the scene graph to find them. One per process, like the
// engine. Renderers are kept in no particular order (adding and removing one is O(1)); cameras,
// canvases and graphics in the order they were enabled. Mesh renderers are also filed in cells,
// kept from frame to frame; line renderers, rebuilt facing the camera every frame, are listed
// apart.
class RenderWorld {
public:
    static RenderWorld& Current();

    const std::vector<Renderer*>& Renderers() const { return _renderers; }
    const std::vector<Renderer*>& Lines() const { return _lines; }
    RenderCells& Cells() { return _cells; }
    const RenderCells& Cells() const { return _cells; }
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    const std::vector<Graphic*>& Graphics() const { return _graphics; }

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    // A registered renderer's transform, material or mesh changed.
    void Changed(Renderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Add(Graphic& graphic);
    void Remove(Graphic& graphic);

private:
    std::vector<Renderer*> _renderers;
    std::vector<Renderer*> _lines;
    RenderCells _cells;
    std::vector<Camera*> _cameras;
    std::vector<Canvas*> _canvases;
    std::vector<Graphic*> _graphics;
};

}  // namespace ballpoint
