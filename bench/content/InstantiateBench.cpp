// What a drawn stroke pays per segment: instantiating a small piece template (three objects, a
// collider, a renderer and the piece's own component), from a live object and from a prefab; and, for
// scale, building the same template from its file text.
//
// The collider and renderer are stand-ins with the kind of fields the real ones author, so that the
// figure counts field copies and reference remapping, not physics or drawing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/content/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace ballpoint {
namespace {

class StandInCollider : public Component {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    int direction = 2;
    bool isTrigger = false;

    static void Describe(Describer<StandInCollider>& d) {
        d.Field("center", &StandInCollider::center)
            .Field("radius", &StandInCollider::radius)
            .Field("height", &StandInCollider::height)
            .Field("direction", &StandInCollider::direction)
            .Field("isTrigger", &StandInCollider::isTrigger);
    }
};

class StandInRenderer : public Component {
public:
    std::string mesh = "Capsule";
    std::string material = "Paint";
    Color color = Color::White();
    bool castShadows = true;

    static void Describe(Describer<StandInRenderer>& d) {
        d.Field("mesh", &StandInRenderer::mesh)
            .Field("material", &StandInRenderer::material)
            .Field("color", &StandInRenderer::color)
            .Field("castShadows", &StandInRenderer::castShadows);
    }
};

// The piece's own component: its paint cost and a reference into its own template.
class Piece : public Component {
public:
    float paintUsage = 0;
    Ref<StandInRenderer> body;

    static void Describe(Describer<Piece>& d) { d.Field("paintUsage", &Piece::paintUsage).Field("body", &Piece::body); }
};

const ComponentRegistration<StandInCollider> COLLIDER("StandInCollider");
const ComponentRegistration<StandInRenderer> RENDERER("StandInRenderer");
const ComponentRegistration<Piece> PIECE("Piece");

// The template as a scene object in file form.
const std::string PIECE_OBJECT = R"({"name": "CapsulePiece", "layer": "Drawing",
    "components": [{"type": "Piece", "fields": {"body": {"ref": "body"}}}],
    "children": [{"name": "Body", "id": "body", "rotation": [90, 0, 0],
        "components": [{"type": "StandInRenderer", "fields": {"color": [1, 0.2, 0.2]}}],
        "children": [{"name": "Collider", "layer": "Drawing", "components": [{"type": "StandInCollider"}]}]}]})";

// A content folder holding the template as a prefab file, removed afterwards.
class BenchContent {
public:
    BenchContent() : _root(std::filesystem::temp_directory_path() / "ballpoint-content-bench" / "content") {
        std::filesystem::create_directories(_root / "prefabs");
        std::ofstream(_root / "prefabs" / "CapsulePiece.json") << R"({"root": )" << PIECE_OBJECT << "}";
    }
    ~BenchContent() {
        std::error_code ignored;
        std::filesystem::remove_all(_root.parent_path(), ignored);
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

// Copies pile up under one holder and are destroyed in batches, outside the timing.
template <class Make>
void InstantiateRepeatedly(benchmark::State& state, Make make) {
    constexpr int BATCH = 512;
    SceneObject& holder = SceneObject::Create("Drawing");
    std::vector<SceneObject*> made;
    made.reserve(BATCH);
    for (auto _ : state) {
        made.push_back(&make(holder.GetTransform()));
        if (made.size() == BATCH) {
            state.PauseTiming();
            for (SceneObject* object : made) Destroy(*object);
            Engine::Current().RunFrame();
            made.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_InstantiatePieceFromLiveObject(benchmark::State& state) {
    Engine engine;
    SceneObject& original = SceneObject::Create("CapsulePiece");
    SceneObject& body = SceneObject::Create("Body", &original.GetTransform());
    SceneObject& collider = SceneObject::Create("Collider", &body.GetTransform());
    original.AddComponent<Piece>().body = &body.AddComponent<StandInRenderer>();
    collider.AddComponent<StandInCollider>();
    InstantiateRepeatedly(state, [&](Transform& parent) -> SceneObject& { return Instantiate(original, &parent); });
}
BENCHMARK(BM_InstantiatePieceFromLiveObject)->Unit(benchmark::kMicrosecond);

void BM_InstantiatePieceFromPrefab(benchmark::State& state) {
    Engine engine;
    BenchContent content;
    ContentLibrary library(content.Root());
    auto prefab = library.LoadPrefab("prefabs/CapsulePiece.json");
    if (!prefab) {
        state.SkipWithError(prefab.ErrorMessage().c_str());
        return;
    }
    const Prefab& piece = *prefab.Value();
    InstantiateRepeatedly(state, [&](Transform& parent) -> SceneObject& { return Instantiate(piece, &parent); });
}
BENCHMARK(BM_InstantiatePieceFromPrefab)->Unit(benchmark::kMicrosecond);

// For scale: what the same template costs when read from its text each time.
void BM_ReadPieceTemplateFromText(benchmark::State& state) {
    BenchContent content;
    ContentLibrary library(content.Root());
    const std::string scene = R"({"objects": [)" + PIECE_OBJECT + "]}";
    for (auto _ : state) {
        Scene target("Read");
        auto read = library.LoadSceneText(scene, "bench/CapsulePiece.json", target);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadPieceTemplateFromText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ballpoint

BENCHMARK_MAIN();
