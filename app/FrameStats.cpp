/*
 * Collects one time per frame and at most one physics time per frame, and turns them into medians,
 * 99th percentiles and counts on request. FrameDone is the entry point: it stores the samples,
 * watches the key and, while the live view is on, redraws the label at intervals. The label and
 * the printed report share the same summary and wording. The samples are kept for the whole run,
 * so the figures cover everything since the start.
 */
#include "app/FrameStats.h"

#include <cstdio>

#include "drawing/DrawingSphere.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/math/SampleSpread.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextLabel.h"

namespace ballpoint {

namespace {

constexpr Key LIVE_KEY = Key::F3;
constexpr double REFRESH_SECONDS = 0.5;
constexpr float LABEL_DISTANCE = 0.6f;
// The label's 1400 units become 0.56 m at this scale.
constexpr float LABEL_SCALE = 0.0004f;

std::size_t DrawCalls(Engine& engine) {
    const RenderModule* render = engine.FindModule<RenderModule>();
    return render ? render->LastFrame().batches.size() : 0;
}

}  // namespace

void FrameStats::FrameDone(Engine& engine, double seconds) {
    _frameMs.push_back(static_cast<float>(seconds * 1000.0));
    // A frame in which the step count did not move adds no physics sample, so an old step time is
    // not counted twice.
    if (const PhysicsModule* physics = engine.FindModule<PhysicsModule>(); physics && physics->StepCount() != _physicsSteps) {
        // The last step of the frame stands for the frame's steps.
        _physicsSteps = physics->StepCount();
        _physicsMs.push_back(static_cast<float>(physics->LastStepMicroseconds() / 1000.0));
    }
    if (const RenderModule* render = engine.FindModule<RenderModule>()) {
        const bool held = render->Input().IsHeld(LIVE_KEY);
        // Only the change from up to down toggles; holding the key does nothing more.
        if (held && !_keyWasHeld) {
            _live = !_live;
            // Filling the timer makes the label appear in this same frame instead of half a second
            // later.
            _sinceRefresh = REFRESH_SECONDS;
            if (!_live) {
                if (TextLabel* label = _label.Get()) Destroy(label->Owner());
                _label = Ref<TextLabel>();
            }
        }
        _keyWasHeld = held;
    }
    if (!_live) return;
    _sinceRefresh += seconds;
    if (_sinceRefresh < REFRESH_SECONDS) return;
    _sinceRefresh = 0;
    ShowLive(engine);
}

// Draw calls and pieces are read from the engine at this moment, not averaged over the run, so the
// engine has to be still running.
FrameStats::Summary FrameStats::Summarise(Engine& engine) const {
    const SampleSpread frames = SampleSpread::Of({_frameMs.begin(), _frameMs.end()});
    const SampleSpread physics = SampleSpread::Of({_physicsMs.begin(), _physicsMs.end()});
    Summary summary;
    summary.frames = _frameMs.size();
    summary.frameMedianMs = frames.median;
    summary.frameP99Ms = frames.p99;
    summary.frameMaxMs = frames.maximum;
    summary.physicsMedianMs = physics.median;
    summary.physicsP99Ms = physics.p99;
    summary.drawCalls = DrawCalls(engine);
    summary.pieces = FindAll<DrawingSphere>(true).size();
    return summary;
}

std::string FrameStats::Describe(const Summary& summary) {
    char text[256];
    // snprintf cuts text that does not fit and still ends it with a null, so the buffer cannot
    // overflow.
    std::snprintf(text, sizeof text,
                  "stats: %zu frames, frame median %.3f ms, p99 %.3f ms, max %.3f ms\n"
                  "stats: physics step median %.3f ms, p99 %.3f ms; %zu draw calls; %zu pieces\n",
                  summary.frames, summary.frameMedianMs, summary.frameP99Ms, summary.frameMaxMs, summary.physicsMedianMs,
                  summary.physicsP99Ms, summary.drawCalls, summary.pieces);
    return text;
}

// On the user-interface layer, so that the interface camera draws it over the world.
void FrameStats::ShowLive(Engine& engine) {
    Camera* camera = Camera::Main();
    // Without a main camera nothing is shown; the next attempt comes with the next refresh.
    if (!camera) return;
    TextLabel* label = _label.Get();
    if (!label) {
        SceneObject& object = SceneObject::Create("Frame Stats", &camera->GetTransform());
        object.SetLayer(Layers::UI);
        Transform& transform = object.GetTransform();
        transform.SetLocalPosition({-0.25f, 0.15f, LABEL_DISTANCE});
        transform.SetLocalScale({LABEL_SCALE, LABEL_SCALE, LABEL_SCALE});
        // Wide enough for a line of figures, tall enough for both lines.
        object.AddComponent<RectTransform>().SetSizeDelta({1400, 200});
        label = &object.AddComponent<TextLabel>();
        _label = label;
    }
    std::string text = Describe(Summarise(engine));
    const std::string prefix = "stats: ";
    // Erasing pulls the rest of the text to the same position, so the search goes on from there
    // and both lines lose their prefix.
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) text.erase(at, prefix.size());
    label->SetText(std::move(text));
}

}  // namespace ballpoint
