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
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "flow/LevelData.h"
#include "handtracking/FingersPose.h"

namespace ballpoint {

enum class TestMode : std::int32_t { Off = 0, Slow = 1, Fast = 5 };

class Receiver;

// A nested record with a reference inside, so copying it must remap.
struct TestRecord {
    int count = 0;
    Ref<SceneObject> target;

    static void Describe(Describer<TestRecord>& describer);
};

// One field of every authored kind.
class EveryKind : public Component {
public:
    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    TestMode mode = TestMode::Off;
    Vector2 flat;
    Vector3 point;
    Vector4 plane;
    Quaternion turn;
    Color tint;
    int layer = 0;
    std::uint32_t hits = 0;
    std::vector<float> weights;
    std::vector<std::string> names;
    TestRecord record;
    std::vector<TestRecord> records;
    Ref<SceneObject> target;
    Ref<Transform> anchor;
    Ref<Receiver> receiver;
    std::vector<Ref<SceneObject>> targets;
    std::shared_ptr<LevelData> levelData;
    std::shared_ptr<FingersPose> pose;
    std::shared_ptr<Prefab> piece;
    EventList<> onPress;
    EventList<float> onChange;

    static void Describe(Describer<EveryKind>& describer);
};

// The target of bound listeners.
class Receiver : public Component {
public:
    int presses = 0;
    std::vector<float> changes;
    Ref<SceneObject> partner;

    void Press() { ++presses; }
    void Change(float value) { changes.push_back(value); }
    void Reset(const Vector2&) {}

    static void Describe(Describer<Receiver>& describer);
};

// Records, at creation, what its fields held: proof that a copy is complete before hooks run.
class Probe : public Component {
public:
    Ref<SceneObject> partner;
    float value = 0;
    bool partnerSetAtCreation = false;
    float valueAtCreation = 0;
    int created = 0;

    static void Describe(Describer<Probe>& describer);

protected:
    void OnCreated() override {
        ++created;
        partnerSetAtCreation = static_cast<bool>(partner);
        valueAtCreation = value;
    }
};

// A described base and a component that inherits its fields and methods.
class TestBase : public Component {
public:
    float baseValue = 0;
    int calls = 0;
    void Poke() { ++calls; }

    static void Describe(Describer<TestBase>& describer);
};

class TestDerived : public TestBase {
public:
    std::string extra;

    static void Describe(Describer<TestDerived>& describer);
};

// Never registered: copies leave it out.
class Unregistered : public Component {};

}  // namespace ballpoint
