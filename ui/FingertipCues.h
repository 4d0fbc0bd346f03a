#pragma once

#include "engine/content/Describer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace ballpoint {

class LineRenderer;
class Renderer;
class Transform;
struct Vector3;

// Depth cues for both index fingertips, so that a player on a flat screen can tell where a
// fingertip is: a thin line straight down from each fingertip to whatever is below it, and a
// bright box around what the fingertip touches (a button it is on, or a piece, the ball or a table
// part it is inside of). Neither line casts a shadow or is touched by anything.
class FingertipCues : public Component {
public:
    static void Describe(Describer<FingertipCues>& describer);

    // Within this many metres of a solid, the fingertip touches it.
    float touchRadius = 0.01f;
    // How far down the drop line looks.
    float dropDistance = 1.5f;
    Color dropColor{1.0f, 1.0f, 1.0f, 0.6f};
    Color highlightColor{1.0f, 0.85f, 0.2f, 1.0f};

    // What each fingertip touches now (left, right); null when nothing.
    const Renderer* Touched(int hand) const;
    // Each fingertip's drop line (left, right); disabled while nothing is below.
    const LineRenderer* DropLine(int hand) const;

protected:
    void OnCreated() override;
    void OnEveryFrame() override;

private:
    LineRenderer& MakeLine(const char* name, Color color, float width);
    Renderer* FindTouched(const Transform& fingertip, Vector3 tip) const;
    void Outline(LineRenderer& line, const Renderer* target);

    Ref<LineRenderer> _drop[2];
    Ref<LineRenderer> _outline[2];
    Ref<Renderer> _touched[2];
};

}  // namespace ballpoint
