#pragma once

namespace ballpoint {

// Fills the loaded free mode with drawn pieces (--stress N), so that people can try the game with
// many of them: rows of segments laid in front of the table by the drawing's own segment code,
// side by side and in layers going down, as both hands would draw them; the paint they cost is
// added first. Returns how many were drawn: 0 when the scene has no drawing manager or level.
int FillWithPieces(int count);

}  // namespace ballpoint
