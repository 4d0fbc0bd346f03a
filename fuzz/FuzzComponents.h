/*
 * Declares a component whose fields cover the kinds of value that content can hold, from plain
 * numbers to nested lists, references and events. The defaults are zero, empty or off, so a field
 * that a file leaves out keeps a known value.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Describer.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ballpoint {

// The gap is deliberate input space: 2 to 6 fit the underlying type but name no enumerator.
enum class FuzzMode : std::int32_t { Off = 0, On = 1, Both = 7 };

struct FuzzRecord {
    int count = 0;
    std::vector<Ref<SceneObject>> targets;

    static void Describe(Describer<FuzzRecord>& describer);
};

// One field of every authored kind, so that mutated files reach every reader path.
class FuzzEveryKind : public Component {
public:
    bool flag = false;
    // Narrower than the other integers: 40000 is above its maximum of 32767 but fits in wide.
    std::int16_t narrow = 0;
    std::int64_t wide = 0;
    float number = 0;
    std::string text;
    FuzzMode mode = FuzzMode::Off;
    Vector2 flat;
    Vector3 point;
    Vector4 plane;
    Quaternion turn;
    Color colour;
    int layer = 0;
    std::uint32_t mask = 0;
    std::vector<std::vector<float>> grid;
    std::vector<FuzzRecord> records;
    Ref<SceneObject> object;
    Ref<Transform> anchor;
    Ref<FuzzEveryKind> sibling;
    std::shared_ptr<Prefab> prefab;
    EventList<> onPress;
    EventList<float> onChange;

    void Press() {}
    // Keeps the argument, so a call leaves a trace in the component's state.
    void Change(float value) { number = value; }

    static void Describe(Describer<FuzzEveryKind>& describer);
};

}  // namespace ballpoint
