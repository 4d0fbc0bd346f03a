/*
 * Carries a frame plan through OpenGL: instance data goes up in one buffer, DrawShadowMap fills
 * the shadow map from it, and the camera passes then draw from the same buffer. Draw renders into
 * the backend's own framebuffer and resolves it, DrawToTexture renders into a caller's texture,
 * and ShowTexture copies such a texture to where Draw's result would be, so Show and ReadPixels
 * serve both routes. Mesh and texture copies are cached by id and refreshed when their version
 * differs. The helpers depend on GL state left by their callers: a current context, a filled
 * instance buffer and texture unit 0 active.
 */
#include "engine/render/GlRenderBackend.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <vector>

#include "engine/render/FramePlan.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShadowProjection.h"
#include "engine/render/Texture.h"

namespace ballpoint {

namespace {

// The shadow map: square, covering SHADOW_HALF_EXTENT metres to each side of a point ahead of the first camera
// (a table and what stands on it, in texels of about 3 mm), SHADOW_DEPTH_RANGE along the light.
constexpr int SHADOW_MAP_SIZE = 1024;
constexpr float SHADOW_HALF_EXTENT = 1.5f;
constexpr float SHADOW_DEPTH_RANGE = 20.0f;
constexpr float SHADOW_CENTRE_AHEAD = 1.0f;

// Position, normal, texture coordinate and colour, interleaved.
constexpr int VERTEX_FLOATS = 12;
// 80 bytes: four matrix columns of four floats, then a colour of four. DrawInstances uses this
// size as its stride, so a new or padded field would shift what the shaders read.
static_assert(sizeof(DrawInstance) == 20 * sizeof(float), "instances are uploaded as they are");

}  // namespace

// The GL copy of one mesh. It owns its three GL names, so it must be destroyed while the context
// is current.
struct GlRenderBackend::GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    // The mesh version last uploaded; Upload sends the data again when the mesh reports a
    // different one.
    std::uint64_t version = 0;
    // Weak, so the cache never keeps a mesh alive; DropDeadResources removes the entry once this
    // has expired.
    std::weak_ptr<const Mesh> source;

    ~GpuMesh() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
};

// The GL copy of one texture, with the same rules as GpuMesh: destroyed under a current context,
// refreshed by version, dropped when its source dies.
struct GlRenderBackend::GpuTexture {
    GLuint handle = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const Texture> source;

    ~GpuTexture() { glDeleteTextures(1, &handle); }
};

// A sample count of 0 or 1 both become 0, which ResizeTargets takes as no multisampling and no
// separate resolve framebuffer. No GL call happens here; Initialise does that work.
GlRenderBackend::GlRenderBackend(std::unique_ptr<GlContext> context, int width, int height, int msaaSamples)
    : _context(std::move(context)), _width(width), _height(height), _samples(msaaSamples > 1 ? msaaSamples : 0) {}

// The context is made current first because clearing the maps runs destructors that call GL. GL
// ignores deletion of the name 0, so this also works after an Initialise that stopped halfway.
// _context is declared first among the members and therefore destroyed last, after the shader
// programs.
GlRenderBackend::~GlRenderBackend() {
    _context->MakeCurrent();
    _meshes.clear();
    _textures.clear();
    DestroyTargets();
    glDeleteFramebuffers(1, &_eyeFramebuffer);
    glDeleteFramebuffers(1, &_textureFramebuffer);
    glDeleteRenderbuffers(1, &_eyeDepth);
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteTextures(1, &_whiteTexture);
    glDeleteFramebuffers(1, &_shadowFramebuffer);
    glDeleteTextures(1, &_shadowTexture);
    glFinish();
}

Result<std::unique_ptr<GlRenderBackend>> GlRenderBackend::Create(std::unique_ptr<GlContext> context, int width,
                                                                 int height, int msaaSamples) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend(std::move(context), width, height, msaaSamples));
    // On failure the half-built backend is destroyed on return, together with the context it took
    // over.
    if (auto ready = backend->Initialise(); !ready) return Error{ready.ErrorMessage()};
    return backend;
}

RenderBackendKind GlRenderBackend::Kind() const {
    return _context->IsWindow() ? RenderBackendKind::Window : RenderBackendKind::Offscreen;
}

// Builds what lasts as long as the backend: programs, uniform locations, shadow map, instance
// buffer, white texture and the first render targets. The first failure ends it with an error.
Result<void> GlRenderBackend::Initialise() {
    _context->MakeCurrent();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!renderer || !version) return Error{"The GL context answers nothing; is a GL driver installed?"};
    _description = std::string(renderer) + ", " + version;
    if (auto built = _program.Build(GlShaders::SCENE_VERTEX, GlShaders::SCENE_FRAGMENT); !built) {
        return Error{"Cannot build the shaders: " + built.ErrorMessage()};
    }
    if (auto built = _shadowProgram.Build(GlShaders::SHADOW_VERTEX, GlShaders::SHADOW_FRAGMENT); !built) {
        return Error{"Cannot build the shadow shaders: " + built.ErrorMessage()};
    }
    _uShadowPassLight = _shadowProgram.Uniform("uLightViewProjection");
    const GLuint program = _program.Handle();
    _uViewProjection = _program.Uniform("uViewProjection");
    _uUvScaleOffset = _program.Uniform("uUvScaleOffset");
    _uTexture = _program.Uniform("uTexture");
    _uLit = _program.Uniform("uLit");
    _uLightDirection = _program.Uniform("uLightDirection");
    _uLightColor = _program.Uniform("uLightColor");
    _uAmbient = _program.Uniform("uAmbient");
    _uLightViewProjection = _program.Uniform("uLightViewProjection");
    _uShadows = _program.Uniform("uShadows");
    _uShadowTexel = _program.Uniform("uShadowTexel");
    // glUniform1i writes to the program in use, so the scene program must be bound here. The
    // sampler units are set just once: 0 for the batch's texture, 1 for the shadow map, matching
    // the units DrawPasses binds.
    glUseProgram(program);
    glUniform1i(_uTexture, 0);
    glUniform1i(_program.Uniform("uShadowMap"), 1);
    CreateShadowMap();

    glGenBuffers(1, &_instanceBuffer);
    // Stands in for a missing texture, so batches without one go through the same shader. It has a
    // single level, so the filter must not use mipmaps: GL's default one does and would leave the
    // texture incomplete.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A window decides its own size; the width and height given to Create then count for nothing.
    if (_context->IsWindow()) _context->DrawableSize(_width, _height);
    ResizeTargets(_width, _height);
    // Checks the draw framebuffer, which ResizeTargets leaves bound in both its branches.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return Error{"Cannot make a " + std::to_string(_width) + " x " + std::to_string(_height) + " framebuffer"};
    }
    // GL keeps an error until it is asked for, so this one query also catches failures of the
    // earlier set-up calls.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        return Error{"GL set-up failed with error " + std::to_string(error)};
    }
    return {};
}

// Without multisampling the resolve names are copies of the draw names, and the comparison keeps
// them from being deleted twice. Zeroing the names afterwards makes a second call harmless.
void GlRenderBackend::DestroyTargets() {
    if (_resolveFramebuffer != _drawFramebuffer) {
        glDeleteFramebuffers(1, &_resolveFramebuffer);
        glDeleteRenderbuffers(1, &_resolveColor);
    }
    glDeleteFramebuffers(1, &_drawFramebuffer);
    glDeleteRenderbuffers(1, &_drawColor);
    glDeleteRenderbuffers(1, &_drawDepth);
    _drawFramebuffer = _drawColor = _drawDepth = _resolveFramebuffer = _resolveColor = 0;
}

// Replaces the render targets, whose old contents are lost. Sizes below 1 become 1, as a
// framebuffer cannot be complete with an empty attachment. It changes the framebuffer binding, so
// callers bind what they need afterwards.
void GlRenderBackend::ResizeTargets(int width, int height) {
    DestroyTargets();
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
    glGenFramebuffers(1, &_drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
    glGenRenderbuffers(1, &_drawColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _drawColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _drawColor);
    glGenRenderbuffers(1, &_drawDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _drawDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH24_STENCIL8, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _drawDepth);
    // A single-sampled image can be read and blitted directly, so both roles share one
    // framebuffer, and Draw sees from the equal names that there is nothing to resolve.
    if (_samples == 0) {
        _resolveFramebuffer = _drawFramebuffer;
        _resolveColor = _drawColor;
        return;
    }
    glGenFramebuffers(1, &_resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
    glGenRenderbuffers(1, &_resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
    // Colour only: depth is needed while drawing but is not resolved.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
}

void GlRenderBackend::CreateShadowMap() {
    glGenTextures(1, &_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a comparison, not a depth: lit where the reference depth is
    // at most the stored one. With the linear filter, GL may blend the results of neighbouring
    // texels, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    // The framebuffer has no colour attachment, so colour drawing and reading are turned off; GL
    // 3.3 would otherwise call it incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // A GL that cannot render depth alone draws without shadows rather than not at all.
    _shadowsAvailable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the first pass's casters as seen from the light. Needs the instance buffer filled and the
// depth test set up, which DrawPasses does beforehand. On success the scene program is in use and
// holds the light's matrix; the framebuffer and viewport stay those of the shadow map, so the
// caller must set its own.
bool GlRenderBackend::DrawShadowMap(const FramePlan& plan) {
    if (!_shadowsAvailable || plan.passes.empty()) return false;
    const CameraPass& pass = plan.passes.front();
    // Centred a little ahead of the camera, where what it looks at stands.
    const Matrix4x4 clipToWorld = pass.viewProjection.Inverse();
    // The view direction comes from the matrix alone: the middle of the near plane (z = -1) and of
    // the far plane (z = 1) are taken back to the world and subtracted. A camera at (0, 1, -2)
    // looking along +z gives (0, 0, 1) once normalised, and so a centre of (0, 1, -1).
    const Vector3 ahead = clipToWorld.MultiplyPoint({0, 0, 1}) - clipToWorld.MultiplyPoint({0, 0, -1});
    const Vector3 centre = pass.position + ahead.Normalized() * SHADOW_CENTRE_AHEAD;
    const Matrix4x4 light = ShadowProjection::Fit(plan.lighting.directionToLight, centre, SHADOW_HALF_EXTENT,
                                                  SHADOW_DEPTH_RANGE, SHADOW_MAP_SIZE);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    // glClear obeys the depth mask; with it off, the last shadow map would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(_shadowProgram.Handle());
    glUniformMatrix4fv(_uShadowPassLight, 1, GL_FALSE, light.m);
    glDisable(GL_BLEND);
    // Both faces: thin pieces and open meshes still block the light.
    glDisable(GL_CULL_FACE);
    // Pushes the stored depths slightly away from the light, more on slanted faces, so that a lit
    // surface does not shadow itself through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (std::size_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
        const DrawBatch& batch = plan.batches[b];
        // Unlit and transparent batches cast no shadow.
        if (!IsLit(batch.shader) || IsTransparent(batch.shader)) continue;
        if (!batch.mesh || batch.instanceCount == 0 || batch.mesh->TriangleCount() == 0) continue;
        // A mesh may get its GL copy here; the camera passes then find it up to date.
        DrawInstances(batch, Upload(batch.mesh));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Uniforms go to the program in use, so the switch back must come before the next two calls.
    glUseProgram(_program.Handle());
    glUniformMatrix4fv(_uLightViewProjection, 1, GL_FALSE, light.m);
    // One texel's width in world units: 3 m / 1024, about 0.0029.
    glUniform1f(_uShadowTexel, 2.0f * SHADOW_HALF_EXTENT / SHADOW_MAP_SIZE);
    return true;
}

// Draws one batch from the shared instance buffer. GL 3.3 has no base-instance draw call, so the
// batch's start is put into the attribute pointers instead: with firstInstance 3 the base is 240
// bytes, and column 2 of the matrix is read from 240 + 32 = 272.
void GlRenderBackend::DrawInstances(const DrawBatch& batch, const GpuMesh& mesh) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const std::size_t base = batch.firstInstance * sizeof(DrawInstance);
    constexpr GLsizei stride = sizeof(DrawInstance);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(DrawInstance, color)));
    // The null pointer is an offset of 0 into the index buffer that the mesh's vertex array
    // remembers.
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instanceCount));
}

bool GlRenderBackend::PollEvents(WindowInput& input) { return _context->PollEvents(input); }

float GlRenderBackend::RefreshRate() const { return _context->RefreshRate(); }

// Returns the mesh's GL copy, creating it on first use and refilling it when the version has
// changed. It can rebind the vertex array and the array buffer, so callers run it before
// DrawInstances. The reference lasts until DropDeadResources removes the entry.
GlRenderBackend::GpuMesh& GlRenderBackend::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto& slot = _meshes[mesh->Id()];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vertexBuffer);
        glGenBuffers(1, &slot->indexBuffer);
        slot->source = mesh;
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vertexBuffer);
        // The vertex array records this binding itself, while the array buffer is recorded by the
        // glVertexAttribPointer calls below.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->indexBuffer);
        // 48 bytes a vertex, with the normal at 12, the texture coordinate at 24 and the colour at
        // 32.
        const GLsizei stride = VERTEX_FLOATS * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        // Attributes 4 to 8 step once per instance instead of once per vertex. Their pointers are
        // left to DrawInstances, since they differ from batch to batch.
        for (GLuint attribute = 4; attribute <= 8; ++attribute) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribDivisor(attribute, 1);
        }
    }
    GpuMesh& gpu = *slot;
    if (gpu.version != mesh->Version()) {
        gpu.version = mesh->Version();
        const auto& positions = mesh->Vertices();
        const auto& normals = mesh->Normals();
        const auto& uvs = mesh->Uvs();
        const auto& colors = mesh->Colors();
        std::vector<float> vertices;
        vertices.reserve(positions.size() * VERTEX_FLOATS);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // Normals, texture coordinates and colours may be shorter than the positions; the
            // missing ones get a back-facing normal, zero and white. Vertex colours thus default
            // to white.
            const Vector3 normal = i < normals.size() ? normals[i] : Vector3::Back();
            const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2::Zero();
            const Color color = i < colors.size() ? colors[i] : Color::White();
            vertices.insert(vertices.end(), {positions[i].x, positions[i].y, positions[i].z, normal.x, normal.y, normal.z, uv.x,
                                             uv.y, color.r, color.g, color.b, color.a});
        }
        // Binding the vertex array also brings back this mesh's index buffer, so the index upload
        // below cannot land in another mesh's.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Triangles().size() * sizeof(std::uint32_t)),
                     mesh->Triangles().data(), GL_STATIC_DRAW);
        gpu.indexCount = static_cast<GLsizei>(mesh->Triangles().size());
    }
    return gpu;
}

// Returns the texture's GL name, uploading it when new or changed. For a real texture it also
// binds it to the active unit, which DrawPasses keeps at 0; the white one is returned unbound, so
// the caller binds the result itself.
unsigned GlRenderBackend::TextureHandle(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return _whiteTexture;
    auto& slot = _textures[texture->Id()];
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        glGenTextures(1, &slot->handle);
        slot->source = texture;
    }
    GpuTexture& gpu = *slot;
    glBindTexture(GL_TEXTURE_2D, gpu.handle);
    if (gpu.version != texture->Version()) {
        gpu.version = texture->Version();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Texels().data());
        const bool bilinear = texture->Filter() == TextureFilter::Bilinear;
        // The smaller levels are derived from level 0, so they are rebuilt after each upload; the
        // bilinear minifying filter below reads them.
        if (bilinear) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = texture->Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return gpu.handle;
}

// Erasing an entry runs its destructor, which calls GL, so the context must be current, as it is
// when Show calls this.
void GlRenderBackend::DropDeadResources() {
    std::erase_if(_meshes, [](const auto& entry) { return entry.second->source.expired(); });
    std::erase_if(_textures, [](const auto& entry) { return entry.second->source.expired(); });
}

void GlRenderBackend::Draw(const FramePlan& plan) {
    _context->MakeCurrent();
    int width = plan.width, height = plan.height;
    if (_context->IsWindow()) _context->DrawableSize(width, height);
    // A window's size replaces the plan's. An empty size, as a hidden window may report, keeps the
    // targets as they are.
    if (width > 0 && height > 0 && (width != _width || height != _height)) ResizeTargets(width, height);

    DrawPasses(plan, _drawFramebuffer, _width, _height);

    // Averages the samples into the plain image. GL demands equal source and target rectangles for
    // this, so any scaling would need a further step.
    if (_resolveFramebuffer != _drawFramebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    Show();
}

// Ends a frame for both Draw and ShowTexture, which have by now put the picture into the resolve
// framebuffer. Offscreen, it stays there for ReadPixels.
void GlRenderBackend::Show() {
    if (_context->IsWindow()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        _context->Present();
    }
    _hasFrame = true;
    // The sweep over both caches runs once in 60 shown frames; DrawToTexture alone does not
    // advance the count.
    if (++_frames % 60 == 0) DropDeadResources();
}

void GlRenderBackend::DrawPasses(const FramePlan& plan, unsigned framebuffer, int width, int height) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const std::size_t bytes = plan.instances.size() * sizeof(DrawInstance);
    // Grows to twice the need and never shrinks: 100 instances take 8000 bytes and reserve 16000,
    // enough for up to 200 before it grows again.
    if (bytes > _instanceCapacity) _instanceCapacity = bytes * 2;
    // Orphan last frame's storage so the upload never waits for the GL to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), plan.instances.data());

    // Set before the shadow map is drawn, because that pass relies on the depth test too.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const bool shadows = DrawShadowMap(plan);

    // The shadow pass has left its own framebuffer and viewport in place.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glUseProgram(_program.Handle());
    glUniform1i(_uShadows, shadows ? 1 : 0);
    // Unit 0 is made active again straight after, since the batch textures are bound to whichever
    // unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    // Alpha is blended with a source factor of one so that coverage adds up: 0.5 over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Vector3 light = plan.lighting.directionToLight.Normalized();
    glUniform3f(_uLightDirection, light.x, light.y, light.z);
    glUniform3f(_uLightColor, plan.lighting.lightColor.r, plan.lighting.lightColor.g, plan.lighting.lightColor.b);
    glUniform3f(_uAmbient, plan.lighting.ambientColor.r, plan.lighting.ambientColor.g, plan.lighting.ambientColor.b);

    // With no camera there is nothing to clear the target, so it is made black here.
    if (plan.passes.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    for (const CameraPass& pass : plan.passes) {
        // A transparent batch at the end of the previous pass leaves depth writes off, and glClear
        // would then skip the depth.
        glDepthMask(GL_TRUE);
        if (pass.clearMode == CameraClearMode::SolidColor) {
            glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (pass.clearMode == CameraClearMode::DepthOnly) {
            // Keeps the colours of earlier passes but lets this camera draw over them whatever
            // their depth. Modes other than these two clear nothing.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, pass.viewProjection.m);
        for (std::size_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            const DrawBatch& batch = plan.batches[b];
            if (!batch.mesh || batch.instanceCount == 0 || batch.mesh->TriangleCount() == 0) continue;
            GpuMesh& mesh = Upload(batch.mesh);
            glBindTexture(GL_TEXTURE_2D, TextureHandle(batch.texture));
            const bool transparent = IsTransparent(batch.shader);
            if (transparent) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
            // Transparent surfaces are tested against depth but do not write it, so they cannot
            // hide one another; their look depends on the order of the plan's batches.
            glDepthMask(transparent ? GL_FALSE : GL_TRUE);
            if (batch.cullBackFaces) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
            }
            glUniform1i(_uLit, IsLit(batch.shader) ? 1 : 0);
            glUniform4f(_uUvScaleOffset, batch.uvScaleOffset.x, batch.uvScaleOffset.y, batch.uvScaleOffset.z,
                        batch.uvScaleOffset.w);
            DrawInstances(batch, mesh);
        }
    }
    // Unbound so that later index buffer bindings cannot change the last mesh's vertex array.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Draws straight into the caller's texture, without multisampling, and shows nothing: ReadPixels
// still returns the last shown frame. Returns false, with nothing drawn, for an empty size or a
// texture GL cannot render to.
bool GlRenderBackend::DrawToTexture(const FramePlan& plan, unsigned texture, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    _context->MakeCurrent();
    if (!_eyeFramebuffer) {
        glGenFramebuffers(1, &_eyeFramebuffer);
        glGenRenderbuffers(1, &_eyeDepth);
    }
    // The depth buffer is kept between calls and reallocated only when the size changes, so two
    // eyes of equal size share it.
    if (width != _eyeWidth || height != _eyeHeight) {
        glBindRenderbuffer(GL_RENDERBUFFER, _eyeDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        _eyeWidth = width;
        _eyeHeight = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _eyeFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _eyeDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    DrawPasses(plan, _eyeFramebuffer, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _eyeFramebuffer);
    // Detached so that the framebuffer keeps no hold on a texture it does not own.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    return true;
}

void GlRenderBackend::ShowTexture(unsigned texture, int width, int height) {
    _context->MakeCurrent();
    int targetWidth = _width, targetHeight = _height;
    if (_context->IsWindow()) _context->DrawableSize(targetWidth, targetHeight);
    // Must come before the bindings below, as ResizeTargets binds framebuffers of its own.
    if (targetWidth > 0 && targetHeight > 0 && (targetWidth != _width || targetHeight != _height))
        ResizeTargets(targetWidth, targetHeight);
    if (!_textureFramebuffer) glGenFramebuffers(1, &_textureFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _textureFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
    glClearColor(0, 0, 0, 1);
    // Blackens the whole target first; the bars beside or above the image are what stays of it.
    glClear(GL_COLOR_BUFFER_BIT);
    // The eye's image as large as fits, its shape kept.
    const float scale = std::min(static_cast<float>(_width) / static_cast<float>(width),
                                 static_cast<float>(_height) / static_cast<float>(height));
    // The smaller ratio wins. A 1000 x 1000 texture in a 1000 x 500 target has scale 0.5, is shown
    // as 500 x 500 and starts at x = 250, y = 0.
    const int shownWidth = static_cast<int>(static_cast<float>(width) * scale);
    const int shownHeight = static_cast<int>(static_cast<float>(height) * scale);
    const int x = (_width - shownWidth) / 2, y = (_height - shownHeight) / 2;
    glBlitFramebuffer(0, 0, width, height, x, y, x + shownWidth, y + shownHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    Show();
}

// Copies the last shown frame back to main memory, waiting for the GL to finish it. Fails until
// Draw or ShowTexture has run once.
Result<PngImage> GlRenderBackend::ReadPixels() {
    if (!_hasFrame) return Error{"No frame has been drawn yet"};
    _context->MakeCurrent();
    PngImage image;
    image.width = _width;
    image.height = _height;
    // Widened before multiplying so that a large image does not overflow int; 1920 x 1080 needs
    // 8294400 bytes.
    image.rgba.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
    // glReadPixels cannot read a multisampled framebuffer, so the resolved one is used. Rows
    // arrive in GL's order, the bottom one first.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

GlNativeHandles GlRenderBackend::NativeHandles() const { return _context->NativeHandles(); }

void GlRenderBackend::Finish() {
    _context->MakeCurrent();
    glFinish();
}

}  // namespace ballpoint
