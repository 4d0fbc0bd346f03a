/*
 * Checks in several scenes that the table's text can be read from the desktop player's view. For
 * each scene the test loads a fresh session, steps it, and collects the visible labels under the
 * table as screen boxes. It then compares the boxes pairwise and reports labels whose text does
 * not run rightwards and upright.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextLabel.h"
#include "engine/xr/DesktopEmulatorBackend.h"
#include "flow/LevelManager.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/LevelSession.h"
#include "tests/integration/ScreenLayout.h"

namespace ballpoint {
namespace {

// Walks from the transform itself up through its parents, so the object named exactly "Table"
// counts as well as anything nested below it at any depth.
bool UnderTable(const Transform& transform) {
    for (const Transform* at = &transform; at; at = at->Parent()) {
        if (at->Owner().Name() == "Table") return true;
    }
    return false;
}

// The table's labels as the player first sees them: each one's glyphs, and which way its lines run
// and its letters stand on the screen.
struct TableLabels {
    std::vector<ScreenBox> boxes;
    std::vector<std::string> unreadable;
};

TableLabels LabelsOnTheTable(const Camera& camera) {
    TableLabels found;
    for (TextLabel* label : FindAll<TextLabel>()) {
        const Transform& at = label->GetTransform();
        // Inactive and empty labels show nothing to the player, so they can neither cover another
        // label nor be unreadable.
        if (!UnderTable(at) || !label->Owner().ActiveInHierarchy() || label->Text().empty()) continue;
        const auto& mesh = label->TextMesh();
        // Without vertices the box would keep its inverted starting limits, yet still add to the
        // label count.
        if (!mesh || mesh->Vertices().empty()) continue;
        const ScreenBox box = GlyphBoxOf(camera, *label);
        found.boxes.push_back(box);
        // Setting this environment variable to any value prints each label's world position and
        // screen extent, which helps when a layout change makes labels collide.
        if (std::getenv("BALLPOINT_PRINT_LABELS")) {
            std::printf("%-10s %-24s at (%.3f %.3f %.3f) screen x %.3f..%.3f y %.3f..%.3f\n", label->Text().c_str(),
                        label->Owner().Name().c_str(), at.Position().x, at.Position().y, at.Position().z, box.minX,
                        box.maxX, box.minY, box.maxY);
        }
        if (!ReadsUpright(camera, at)) found.unreadable.push_back(label->Text());
    }
    return found;
}

// From where a newcomer stands at the table, no label of the table covers another, and every one
// reads left to right and right side up.
TEST(TableLayoutTest, TheTableLabelsStandApartAndReadFromThePlayersSide) {
    for (const char* scene : {"Level0", "Level1", "Level2", "Freemode"}) {
        LevelManager::currentLevel.reset();
        DesktopSession desktop;
        LevelSession& session = desktop.session;
        ASSERT_TRUE(session.Load(scene));
        session.World().Step(2);
        const Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr) << scene;
        const TableLabels labels = LabelsOnTheTable(*camera);
        // Guards the checks below, which would pass without comparing anything if no labels were
        // found.
        EXPECT_GE(labels.boxes.size(), 8u) << scene << ": the table's buttons and readouts are labelled";
        EXPECT_TRUE(labels.unreadable.empty()) << scene << ": " << ::testing::PrintToString(labels.unreadable);
        for (std::size_t i = 0; i < labels.boxes.size(); ++i) {
            // Starting at i + 1 compares each pair once and no box with itself; 8 labels make 28
            // pairs.
            for (std::size_t j = i + 1; j < labels.boxes.size(); ++j) {
                EXPECT_FALSE(labels.boxes[i].Overlaps(labels.boxes[j]))
                    << scene << ": \"" << labels.boxes[i].name << "\" covers \"" << labels.boxes[j].name << "\"";
            }
        }
    }
}

}  // namespace
}  // namespace ballpoint
