#include "app/StressDrawing.h"

#include "drawing/DrawAndGrabManager.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "flow/LevelManager.h"

namespace ballpoint {

namespace {

constexpr int SEGMENTS_PER_ROW = 24;
constexpr int ROWS_PER_LAYER = 40;
constexpr float SEGMENT = 0.025f;
constexpr float ROW_SPACING = 0.021f;
constexpr float TOP = 0.95f;
constexpr float NEAR_Z = 0.55f;

Vector3 RowPoint(int row, int along, float side) {
    const int layer = row / ROWS_PER_LAYER;
    return {side * static_cast<float>(along) * SEGMENT, TOP - static_cast<float>(layer) * ROW_SPACING,
            NEAR_Z + static_cast<float>(row % ROWS_PER_LAYER) * ROW_SPACING};
}

}  // namespace

int FillWithPieces(int count) {
    DrawAndGrabManager* manager = FindFirst<DrawAndGrabManager>();
    LevelManager* level = LevelManager::Instance();
    if (!manager || !level || count <= 0) return 0;
    const float width = manager->lineWidth;
    level->paintingCapacity += DrawAndGrabManager::CountPaintUsage(width, SEGMENT) * static_cast<float>(count);

    int drawn = 0;
    for (int row = 0; drawn < count; ++row) {
        for (const float side : {1.0f, -1.0f}) {
            // A stroke per row and hand, as when the pen is lifted at the row's end.
            SceneObject& start = SceneObject::Create("Stroke Start");
            start.GetTransform().SetPosition(RowPoint(row, 0, side));
            start.GetTransform().SetParent(manager->table.Get(), true);
            Ref<Transform> last(&start.GetTransform());
            for (int along = 1; along <= SEGMENTS_PER_ROW && drawn < count; ++along, ++drawn) {
                last = manager->DrawPoint(last, RowPoint(row, along, side), width);
            }
            if (drawn == count) break;
        }
    }
    return drawn;
}

}  // namespace ballpoint
