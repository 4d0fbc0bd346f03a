#pragma once

#include "engine/render/RenderBackend.h"

namespace ballpoint {

// Draws nothing and has no pixels; frames are still planned, so tests can read what would be drawn.
class NullRenderBackend final : public RenderBackend {
public:
    NullRenderBackend(int width, int height) : _width(width), _height(height) {}

    RenderBackendKind Kind() const override { return RenderBackendKind::Null; }
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    void Draw(const FramePlan&) override { ++_framesDrawn; }
    Result<PngImage> ReadPixels() override { return Error{"The null renderer draws no pixels"}; }

    int FramesDrawn() const { return _framesDrawn; }

private:
    int _width;
    int _height;
    int _framesDrawn = 0;
};

}  // namespace ballpoint
