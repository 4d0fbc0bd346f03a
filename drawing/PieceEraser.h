#pragma once

namespace ballpoint {

class DrawingSphere;
class SceneObject;

// What the rubber and the fixed eraser volumes share: a drawn piece they touch goes, and the
// level gets back exactly the paint it cost.
//
// A piece is recognised by its object's layer ("Drawing") and the DrawingSphere on that object or
// one above it; the whole piece (the DrawingSphere's object) is destroyed, at the end of the frame.
// A piece already on its way out is not erased again, so touching it twice (two colliders, or a
// rubber and a volume in the same step) refunds it once. Without a level controller there is no
// paint to give back and nothing is erased.
class PieceEraser {
public:
    // The piece `touched` is part of, or null when it is not a piece or is already being erased.
    static DrawingSphere* PieceOf(const SceneObject& touched);
    // Refunds and destroys the piece `touched` is part of; whether it did.
    static bool Erase(const SceneObject& touched);
};

}  // namespace ballpoint
