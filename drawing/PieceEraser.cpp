#include "drawing/PieceEraser.h"

#include "drawing/DrawingSphere.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "flow/LevelManager.h"

namespace ballpoint {

DrawingSphere* PieceEraser::PieceOf(const SceneObject& touched) {
    if (touched.Layer() != Layers::DRAWING) return nullptr;
    DrawingSphere* piece = touched.GetComponentInParent<DrawingSphere>(true);
    if (!piece || piece->Owner().IsBeingDestroyed()) return nullptr;
    return piece;
}

bool PieceEraser::Erase(const SceneObject& touched) {
    DrawingSphere* piece = PieceOf(touched);
    LevelManager* level = LevelManager::Instance();
    if (!piece || !level) return false;
    // Refunds have no cap: each piece gives back what it cost, and a reset restores the initial amount.
    level->paintingCapacity += piece->paintUsage;
    level->UpdatePaintingText();
    Destroy(piece->Owner());
    return true;
}

}  // namespace ballpoint
