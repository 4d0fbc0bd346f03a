#pragma once

namespace ballpoint {

class ContentRegistry;

// Registers what every scene file uses: the scene object's own fields (name, tag, layer, active),
// the transform's local pose, and the name "Prefab" for prefab assets.
void RegisterCoreDescriptions(ContentRegistry& registry);

}  // namespace ballpoint
