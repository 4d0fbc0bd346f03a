/*
 * Makes the test components known to the content system. The registration objects enter each
 * component under its JSON name during static initialisation, so tests need no call of their own.
 * When content is read, the matching Describe tells which members may be set and which methods an
 * event may call; a member that is not described cannot be reached from content.
 */
#include "tests/engine/content/TestComponents.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const ComponentRegistration<EveryKind> EVERY_KIND("EveryKind");
const ComponentRegistration<Receiver> RECEIVER("Receiver");
const ComponentRegistration<Probe> PROBE("Probe");
const ComponentRegistration<TestBase> TEST_BASE("TestBase");
const ComponentRegistration<TestDerived> TEST_DERIVED("TestDerived");
// The values are not consecutive (Fast is 5), so each name is paired with its value instead of
// relying on position.
const EnumRegistration<TestMode> MODES("TestMode",
                                       {{"Off", TestMode::Off}, {"Slow", TestMode::Slow}, {"Fast", TestMode::Fast}});
}  // namespace

// TestRecord has no registration, because it is no component: it is reached through the fields of
// EveryKind that hold it.
void TestRecord::Describe(Describer<TestRecord>& describer) {
    describer.Field("count", &TestRecord::count).Field("target", &TestRecord::target);
}

// Plain fields are told apart by their C++ type. The layer and the mask are ordinary integers like
// count, so they need calls of their own to be read as layer names.
void EveryKind::Describe(Describer<EveryKind>& describer) {
    describer.Field("flag", &EveryKind::flag)
        .Field("count", &EveryKind::count)
        .Field("big", &EveryKind::big)
        .Field("small", &EveryKind::small)
        .Field("speed", &EveryKind::speed)
        .Field("precise", &EveryKind::precise)
        .Field("label", &EveryKind::label)
        .Field("mode", &EveryKind::mode)
        .Field("flat", &EveryKind::flat)
        .Field("point", &EveryKind::point)
        .Field("plane", &EveryKind::plane)
        .Field("turn", &EveryKind::turn)
        .Field("tint", &EveryKind::tint)
        .LayerField("layer", &EveryKind::layer)
        .LayerMaskField("hits", &EveryKind::hits)
        .Field("weights", &EveryKind::weights)
        .Field("names", &EveryKind::names)
        .Field("record", &EveryKind::record)
        .Field("records", &EveryKind::records)
        .Field("target", &EveryKind::target)
        .Field("anchor", &EveryKind::anchor)
        .Field("receiver", &EveryKind::receiver)
        .Field("targets", &EveryKind::targets)
        .Field("levelData", &EveryKind::levelData)
        .Field("pose", &EveryKind::pose)
        .Field("piece", &EveryKind::piece)
        .Field("onPress", &EveryKind::onPress)
        .Field("onChange", &EveryKind::onChange);
}

// presses and changes are left out: they record what listeners did, and content should not set
// them. The methods differ in parameters on purpose: none, a float and a Vector2.
void Receiver::Describe(Describer<Receiver>& describer) {
    describer.Field("partner", &Receiver::partner)
        .Method("Press", &Receiver::Press)
        .Method("Change", &Receiver::Change)
        .Method("Reset", &Receiver::Reset);
}

// The members that OnCreated fills are not described, so what they hold comes from the hook and
// never from a file.
void Probe::Describe(Describer<Probe>& describer) {
    describer.Field("partner", &Probe::partner).Field("value", &Probe::value);
}

void TestBase::Describe(Describer<TestBase>& describer) {
    describer.Field("baseValue", &TestBase::baseValue).Method("Poke", &TestBase::Poke);
}

void TestDerived::Describe(Describer<TestDerived>& describer) {
    // Base takes in all that TestBase describes. Without it "baseValue" and "Poke" would be
    // unknown on a TestDerived.
    describer.Base<TestBase>().Field("extra", &TestDerived::extra);
}

}  // namespace ballpoint
