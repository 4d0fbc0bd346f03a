#include <gtest/gtest.h>

#include <algorithm>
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

namespace ballpoint {
namespace {

constexpr float ASPECT = 16.0f / 9.0f;

// Where a label's glyphs land on the screen.
struct ScreenBox {
    std::string text;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;

    bool Overlaps(const ScreenBox& other) const {
        return minX < other.maxX && other.minX < maxX && minY < other.maxY && other.minY < maxY;
    }
};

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
        if (!UnderTable(at) || !label->Owner().ActiveInHierarchy() || label->Text().empty()) continue;
        const auto& mesh = label->TextMesh();
        if (!mesh || mesh->Vertices().empty()) continue;
        ScreenBox box{label->Text()};
        for (const Vector3& vertex : mesh->Vertices()) {
            const Vector3 screen = camera.WorldToViewportPoint(at.TransformPoint(vertex), ASPECT);
            box.minX = std::min(box.minX, screen.x * ASPECT);
            box.maxX = std::max(box.maxX, screen.x * ASPECT);
            box.minY = std::min(box.minY, screen.y);
            box.maxY = std::max(box.maxY, screen.y);
        }
        found.boxes.push_back(box);
        if (std::getenv("BALLPOINT_PRINT_LABELS")) {
            std::printf("%-10s %-24s at (%.3f %.3f %.3f) screen x %.3f..%.3f y %.3f..%.3f\n", label->Text().c_str(),
                        label->Owner().Name().c_str(), at.Position().x, at.Position().y, at.Position().z, box.minX,
                        box.maxX, box.minY, box.maxY);
        }
        const Vector3 origin = camera.WorldToViewportPoint(at.Position(), ASPECT);
        const Vector3 along = camera.WorldToViewportPoint(at.TransformPoint({10, 0, 0}), ASPECT) - origin;
        const Vector3 up = camera.WorldToViewportPoint(at.TransformPoint({0, 10, 0}), ASPECT) - origin;
        if (along.x <= 0 || up.y <= 0) found.unreadable.push_back(label->Text());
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
        EXPECT_GE(labels.boxes.size(), 8u) << scene << ": the table's buttons and readouts are labelled";
        EXPECT_TRUE(labels.unreadable.empty()) << scene << ": " << ::testing::PrintToString(labels.unreadable);
        for (std::size_t i = 0; i < labels.boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < labels.boxes.size(); ++j) {
                EXPECT_FALSE(labels.boxes[i].Overlaps(labels.boxes[j]))
                    << scene << ": \"" << labels.boxes[i].text << "\" covers \"" << labels.boxes[j].text << "\"";
            }
        }
    }
}

}  // namespace
}  // namespace ballpoint
