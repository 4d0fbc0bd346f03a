/*
 * Registers the fuzzing component and its enum by name and describes their members to the content
 * system. FuzzEveryKind holds a list of FuzzRecord, so the description of the record is needed for
 * the nested entries of that list.
 */
#include "fuzz/FuzzComponents.h"

#include "engine/content/Registration.h"

namespace ballpoint {

namespace {
const ComponentRegistration<FuzzEveryKind> EVERY_KIND("FuzzEveryKind");
// The names map to the enumerators' own values, which are not consecutive: "Both" stands for 7,
// not 2.
const EnumRegistration<FuzzMode> MODES("FuzzMode",
                                       {{"Off", FuzzMode::Off}, {"On", FuzzMode::On}, {"Both", FuzzMode::Both}});
}  // namespace

void FuzzRecord::Describe(Describer<FuzzRecord>& describer) {
    describer.Field("count", &FuzzRecord::count).Field("targets", &FuzzRecord::targets);
}

// The layer and the mask have their own calls because their C++ types, int and std::uint32_t, do
// not tell them from plain numbers. Press and Change match the argument lists of onPress and
// onChange: none, and one float.
void FuzzEveryKind::Describe(Describer<FuzzEveryKind>& describer) {
    describer.Field("flag", &FuzzEveryKind::flag)
        .Field("narrow", &FuzzEveryKind::narrow)
        .Field("wide", &FuzzEveryKind::wide)
        .Field("number", &FuzzEveryKind::number)
        .Field("text", &FuzzEveryKind::text)
        .Field("mode", &FuzzEveryKind::mode)
        .Field("flat", &FuzzEveryKind::flat)
        .Field("point", &FuzzEveryKind::point)
        .Field("plane", &FuzzEveryKind::plane)
        .Field("turn", &FuzzEveryKind::turn)
        .Field("colour", &FuzzEveryKind::colour)
        .LayerField("layer", &FuzzEveryKind::layer)
        .LayerMaskField("mask", &FuzzEveryKind::mask)
        .Field("grid", &FuzzEveryKind::grid)
        .Field("records", &FuzzEveryKind::records)
        .Field("object", &FuzzEveryKind::object)
        .Field("anchor", &FuzzEveryKind::anchor)
        .Field("sibling", &FuzzEveryKind::sibling)
        .Field("prefab", &FuzzEveryKind::prefab)
        .Field("onPress", &FuzzEveryKind::onPress)
        .Field("onChange", &FuzzEveryKind::onChange)
        .Method("Press", &FuzzEveryKind::Press)
        .Method("Change", &FuzzEveryKind::Change);
}

}  // namespace ballpoint
