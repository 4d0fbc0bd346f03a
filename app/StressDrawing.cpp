/*
 * Lays out a given number of drawn segments through the drawing manager of the loaded scene, right
 * side first and then left in each row, until the count is reached.
 */
#include "app/StressDrawing.h"

#include "app/StressCarpet.h"

#include "drawing/DrawAndGrabManager.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "flow/LevelManager.h"

namespace ballpoint {

int FillWithPieces(int count) {
    DrawAndGrabManager* manager = FindFirst<DrawAndGrabManager>();
    LevelManager* level = LevelManager::Instance();
    if (!manager || !level || count <= 0) return 0;
    const float width = manager->lineWidth;
    // Raised before drawing, by the cost of one segment times the count, so that the level's
    // capacity covers the new pieces.
    level->paintingCapacity += DrawAndGrabManager::CountPaintUsage(width, StressCarpet::SEGMENT) * static_cast<float>(count);

    int drawn = 0;
    for (int row = 0; drawn < count; ++row) {
        // Row 45 is row 5 of layer 1. A full row holds 48 segments over both sides, so a layer
        // holds 1920.
        const int layer = row / StressCarpet::ROWS_PER_LAYER;
        const int inLayer = row % StressCarpet::ROWS_PER_LAYER;
        for (const float side : {1.0f, -1.0f}) {
            // A stroke per row and hand, as when the pen is lifted at the row's end.
            SceneObject& start = SceneObject::Create("Stroke Start");
            start.GetTransform().SetPosition(StressCarpet::Point(layer, inLayer, 0, side));
            start.GetTransform().SetParent(manager->table.Get(), true);
            Ref<Transform> last(&start.GetTransform());
            for (int along = 1; along <= StressCarpet::SEGMENTS_PER_ROW && drawn < count; ++along, ++drawn) {
                last = manager->DrawPoint(last, StressCarpet::Point(layer, inLayer, along, side), width);
            }
            // With a count of 24 the right side uses it up; leaving here keeps the left from
            // creating a stroke start with no segments.
            if (drawn == count) break;
        }
    }
    return drawn;
}

}  // namespace ballpoint
