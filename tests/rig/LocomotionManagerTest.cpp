/*
 * Tests how LocomotionManager picks between teleporting and smooth movement, switches the matching
 * components and remembers the choice. ManagedRig puts a manager on the rig, fills the settings
 * store and runs the frame in which the manager starts. The table tests then cover both
 * directions, from store to selection and from selection to store. The toggle tests change the
 * selection by direct call and by a bound stick press, where the stick must be released between
 * presses.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/settings/Settings.h"
#include "engine/settings/SettingsStore.h"
#include "rig/LocomotionManager.h"
#include "rig/PlayerTeleport.h"
#include "rig/SmoothLocomotion.h"
#include "tests/rig/RigWorld.h"

namespace ballpoint {
namespace {

constexpr const char* KEY = LocomotionManager::LOCOMOTION_KEY;

// A rig whose manager becomes active on the next frame, with `stored` in the settings store.
struct ManagedRig : RigWorld {
    // The fields are set after AddComponent but before the step, and this works because the
    // manager reads them only when that frame starts it.
    explicit ManagedRig(std::optional<int> stored, bool loadFromPrefs = true,
                        LocomotionType defaultLocomotion = LocomotionType::Teleport) {
        Floor();
        if (stored) World().Settings().SetInt(KEY, *stored);
        manager = &root->AddComponent<LocomotionManager>();
        manager->LoadLocomotionFromPrefs = loadFromPrefs;
        manager->DefaultLocomotion = defaultLocomotion;
        Step();
    }
    LocomotionManager* manager = nullptr;
};

// stored is empty when the key should be absent, which is a separate case from a stored 0 even
// though both select teleporting.
struct LoadRow {
    const char* name;
    std::optional<int> stored;
    bool loadFromPrefs;
    LocomotionType defaultLocomotion;
    LocomotionType selected;
    friend void PrintTo(const LoadRow& row, std::ostream* out) { *out << row.name; }
};

class StoredLocomotion : public ::testing::TestWithParam<LoadRow> {};

TEST_P(StoredLocomotion, IsLoadedAtStartAndSwitchesTheComponents) {
    const LoadRow& row = GetParam();
    ManagedRig rig(row.stored, row.loadFromPrefs, row.defaultLocomotion);
    EXPECT_EQ(rig.manager->SelectedLocomotion(), row.selected);
    // Teleporting has two switches, the component and its own flag, and at start both must agree
    // with the selection; smooth movement has just the component.
    const bool teleport = row.selected == LocomotionType::Teleport;
    EXPECT_EQ(rig.teleport->IsEnabled(), teleport);
    EXPECT_EQ(rig.teleport->teleportationEnabled, teleport);
    EXPECT_EQ(rig.locomotion->IsEnabled(), row.selected == LocomotionType::SmoothLocomotion);
    // Only the key's presence is compared, so a start with nothing stored must leave the store
    // empty even though a type was selected.
    EXPECT_EQ(rig.World().Settings().HasKey(KEY), row.stored.has_value()) << "loading stores nothing";
}

// In the rows that load, the default is the opposite of the expected type, so none of them can
// pass by falling back to it. The last two store 1 with loading off, to show that the stored value
// is then ignored.
INSTANTIATE_TEST_SUITE_P(
    Rows, StoredLocomotion,
    ::testing::Values(LoadRow{"NothingStoredIsTeleport", std::nullopt, true, LocomotionType::SmoothLocomotion,
                              LocomotionType::Teleport},
                      LoadRow{"ZeroIsTeleport", 0, true, LocomotionType::SmoothLocomotion, LocomotionType::Teleport},
                      LoadRow{"OneIsSmooth", 1, true, LocomotionType::Teleport, LocomotionType::SmoothLocomotion},
                      LoadRow{"AnyOtherValueIsSmooth", 2, true, LocomotionType::Teleport, LocomotionType::SmoothLocomotion},
                      LoadRow{"NotLoadedTakesTheDefault", 1, false, LocomotionType::Teleport, LocomotionType::Teleport},
                      LoadRow{"NoneSwitchesBothOff", 1, false, LocomotionType::None, LocomotionType::None}),
    [](const ::testing::TestParamInfo<LoadRow>& row) { return std::string(row.param.name); });

struct SaveRow {
    const char* name;
    LocomotionType chosen;
    int stored;
    friend void PrintTo(const SaveRow& row, std::ostream* out) { *out << row.name; }
};

class SavedLocomotion : public ::testing::TestWithParam<SaveRow> {};

TEST_P(SavedLocomotion, IsStoredAsZeroForTeleportAndOneForAnythingElse) {
    const SaveRow& row = GetParam();
    ManagedRig rig(std::nullopt);
    rig.manager->ChangeLocomotion(row.chosen, true);
    EXPECT_EQ(rig.World().Settings().GetInt(KEY, -1), row.stored);
    // In the teleport row a save at this point would turn the 0 into 1, which is how an unwanted
    // write would show.
    rig.manager->ChangeLocomotion(LocomotionType::SmoothLocomotion, false);
    EXPECT_EQ(rig.World().Settings().GetInt(KEY, -1), row.stored) << "not saved when not asked";
}

// None shares the value 1 with smooth movement, so it does not survive a reload: the next start
// that loads it selects smooth movement, as the rows above show.
INSTANTIATE_TEST_SUITE_P(Rows, SavedLocomotion,
                         ::testing::Values(SaveRow{"Teleport", LocomotionType::Teleport, 0},
                                           SaveRow{"Smooth", LocomotionType::SmoothLocomotion, 1},
                                           SaveRow{"None", LocomotionType::None, 1}),
                         [](const ::testing::TestParamInfo<SaveRow>& row) { return std::string(row.param.name); });

TEST(LocomotionToggle, FromNoneSelectsSmoothAndLeavesTheTeleportSwitchAlone) {
    // Starting from None leaves both components off, and with loading off the toggle has no reason
    // to store anything, which the last check confirms.
    ManagedRig rig(std::nullopt, false, LocomotionType::None);
    ASSERT_FALSE(rig.teleport->IsEnabled());
    rig.manager->ToggleLocomotionType();
    EXPECT_EQ(rig.manager->SelectedLocomotion(), LocomotionType::SmoothLocomotion);
    EXPECT_TRUE(rig.locomotion->IsEnabled());
    // The second toggle goes from smooth to teleport, not back to None, so None can only be
    // reached by choosing it.
    rig.manager->ToggleLocomotionType();
    EXPECT_EQ(rig.manager->SelectedLocomotion(), LocomotionType::Teleport);
    EXPECT_TRUE(rig.teleport->teleportationEnabled);
    EXPECT_FALSE(rig.teleport->IsEnabled()) << "the toggle does not switch the component";
    EXPECT_FALSE(rig.World().Settings().HasKey(KEY));
}

// The toggle action stores each choice when the manager loads from the store (so the next run
// starts with it, as the rows above show).
TEST(LocomotionToggle, TheActionStoresEachChoice) {
    ManagedRig rig(std::nullopt);
    // Switches off the rig's own manager along with the root, leaving the new one as the only
    // manager that can react to the stick.
    rig.root->SetActive(false);
    SceneObject& next = rig.World().Spawn("NextRig");
    next.SetActive(false);
    LocomotionManager& manager = next.AddComponent<LocomotionManager>();
    manager.LoadLocomotionFromPrefs = true;
    // The binding is set while the object is inactive, so it is in place when the manager starts
    // listening.
    manager.LocomotionToggleActionBinding = "controller/left/primary2DAxisClick";
    next.SetActive(true);
    // With nothing stored, the new manager starts on teleporting, so the first press must select
    // smooth movement and store 1.
    rig.Step();
    rig.SetLeftStickPressed(true);
    rig.Step();
    EXPECT_EQ(manager.SelectedLocomotion(), LocomotionType::SmoothLocomotion);
    EXPECT_EQ(rig.World().Settings().GetInt(KEY, -1), 1);
    // A frame with the stick up ends the first press; without it the next one would be the same
    // press still held.
    rig.SetLeftStickPressed(false);
    rig.Step();
    rig.SetLeftStickPressed(true);
    rig.Step();
    EXPECT_EQ(manager.SelectedLocomotion(), LocomotionType::Teleport);
    EXPECT_EQ(rig.World().Settings().GetInt(KEY, -1), 0);

    // The release and the fresh press below would toggle an enabled manager to smooth movement, so
    // staying on teleport shows that the press was not heard.
    manager.SetEnabled(false);
    rig.SetLeftStickPressed(false);
    rig.Step();
    rig.SetLeftStickPressed(true);
    rig.Step();
    EXPECT_EQ(manager.SelectedLocomotion(), LocomotionType::Teleport) << "a switched-off manager does not listen";
}

}  // namespace
}  // namespace ballpoint
