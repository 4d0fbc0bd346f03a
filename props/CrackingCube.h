#pragma once

#include "engine/core/Component.h"

namespace ballpoint {

// A cube that cracks under the ball. So far only its restoration, which the level controller asks
// for on every level reset and ball drop; cracking, fading and what restoring undoes come with the
// level props' own work.
class CrackingCube : public Component {
public:
    void RestoreCube() { ++_restoreCount; }
    int RestoreCount() const { return _restoreCount; }

private:
    int _restoreCount = 0;
};

}  // namespace ballpoint
