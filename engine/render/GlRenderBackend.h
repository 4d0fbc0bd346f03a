#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Result.h"
#include "engine/render/GlShaderProgram.h"
#include "engine/render/RenderBackend.h"

namespace ballpoint {

class GlContext;
class Mesh;
class Texture;
struct DrawBatch;

// Draws frame plans with OpenGL 3.3 core into a framebuffer of its own (multisampled when asked),
// one instanced call per batch, and shows it in the window if the context has one. The scene's
// light casts shadows: before the cameras, the lit solids of the first camera's pass are drawn
// into a shadow map around that camera, which the lit shaders then read. The engine's
// left-handed frame meets GL's right-handed one only in the cameras' projection (see Camera).
// GPU copies of meshes and textures are made on first use and dropped once the originals die.
class GlRenderBackend final : public RenderBackend {
public:
    ~GlRenderBackend() override;

    // width and height size the image of an offscreen context; a window's follows the window.
    static Result<std::unique_ptr<GlRenderBackend>> Create(std::unique_ptr<GlContext> context, int width, int height,
                                                           int msaaSamples);

    RenderBackendKind Kind() const override;
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    bool PollEvents(WindowInput& input) override;
    void Draw(const FramePlan& plan) override;
    bool DrawToTexture(const FramePlan& plan, unsigned texture, int width, int height) override;
    void ShowTexture(unsigned texture, int width, int height) override;
    GlNativeHandles NativeHandles() const override;
    float RefreshRate() const override;
    Result<PngImage> ReadPixels() override;

    // Blocks until the GL has finished the frame (for timing).
    void Finish();
    // The GL's renderer and version strings.
    const std::string& Description() const { return _description; }

private:
    struct GpuMesh;
    struct GpuTexture;

    GlRenderBackend(std::unique_ptr<GlContext> context, int width, int height, int msaaSamples);
    Result<void> Initialise();
    void ResizeTargets(int width, int height);
    void DestroyTargets();
    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    unsigned TextureHandle(const std::shared_ptr<const Texture>& texture);
    void DropDeadResources();
    // Every pass of the plan (and the shadow map first) into that framebuffer.
    void DrawPasses(const FramePlan& plan, unsigned framebuffer, int width, int height);
    void Show();
    void CreateShadowMap();
    // False when there is nothing to cast shadows for, or no shadow map.
    bool DrawShadowMap(const FramePlan& plan);
    void DrawInstances(const DrawBatch& batch, const GpuMesh& mesh);

    std::unique_ptr<GlContext> _context;
    int _width;
    int _height;
    int _samples;
    std::string _description;
    GlShaderProgram _program;
    int _uViewProjection = -1, _uUvScaleOffset = -1, _uTexture = -1, _uLit = -1, _uLightDirection = -1,
        _uLightColor = -1, _uAmbient = -1, _uLightViewProjection = -1, _uShadows = -1, _uShadowTexel = -1;
    GlShaderProgram _shadowProgram;
    int _uShadowPassLight = -1;
    unsigned _shadowFramebuffer = 0, _shadowTexture = 0;
    bool _shadowsAvailable = false;
    unsigned _drawFramebuffer = 0, _drawColor = 0, _drawDepth = 0;
    unsigned _resolveFramebuffer = 0, _resolveColor = 0;
    unsigned _eyeFramebuffer = 0, _eyeDepth = 0, _textureFramebuffer = 0;
    int _eyeWidth = 0, _eyeHeight = 0;
    unsigned _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;
    unsigned _whiteTexture = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> _meshes;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> _textures;
    std::uint64_t _frames = 0;
    bool _hasFrame = false;
};

}  // namespace ballpoint
