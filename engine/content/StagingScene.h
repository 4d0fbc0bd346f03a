#pragma once

namespace ballpoint {

class Scene;

// A scene that is never loaded, where readers and the copier make child objects before moving them
// under their parent: made there, an object runs no hook and costs no search of a long root list.
// Always empty between two calls.
Scene& StagingScene();

}  // namespace ballpoint
