/*
 * Checks how data assets are read from JSON files, shared between their holders and written back.
 * The fixture fills a temporary folder with the shared test assets and opens a library on it; the
 * tests then add their own files and load them by path. LevelData shows plain fields, and
 * FingersPose shows defaults, lists and a limit on a list's length. The sharing test relies on one
 * library serving two scenes, since the library is what hands out the common asset.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneFileWriter.h"
#include "engine/core/Scene.h"
#include "engine/math/MathPrint.h"
#include "tests/engine/content/ContentFolder.h"
#include "tests/engine/content/ContentTestScenes.h"
#include "tests/engine/content/TestComponents.h"

namespace ballpoint {
namespace {

class DataAssets : public ::testing::Test {
protected:
    DataAssets() { WriteTestAssets(folder); }

    ContentFolder folder;
    // Initialised after folder, from its root. The constructor body then writes the assets, so the
    // library is opened on a folder that is still empty and finds the files when they are asked
    // for.
    ContentLibrary library{folder.Root()};
};

TEST_F(DataAssets, LevelDataReadsEveryField) {
    // The values differ from one number field to the next, so that a field read into the wrong
    // member would show.
    folder.Write("data/levels/Level3.json", R"({"type": "LevelData", "fields": {
        "sceneName": "Level3", "level": 3, "startingBallPosition": [0.1, 0.9, -0.2], "startingBallEuler": [0, 45, 0],
        "minDrawWidth": 0.01, "maxDrawWidth": 0.04, "minBallSpeed": 1, "maxBallSpeed": 3,
        "initialPaintingCapacity": 120, "hasAchievement": true, "hasLeaderboard": true}})");
    auto loaded = library.Load<LevelData>("data/levels/Level3.json");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    const LevelData& level = *loaded.Value();
    EXPECT_EQ(level.sceneName, "Level3");
    EXPECT_EQ(level.level, 3);
    EXPECT_EQ(level.startingBallPosition, (Vector3{0.1f, 0.9f, -0.2f}));
    EXPECT_EQ(level.startingBallEuler, (Vector3{0, 45, 0}));
    EXPECT_FLOAT_EQ(level.minDrawWidth, 0.01f);
    EXPECT_FLOAT_EQ(level.maxDrawWidth, 0.04f);
    EXPECT_FLOAT_EQ(level.minBallSpeed, 1);
    EXPECT_FLOAT_EQ(level.maxBallSpeed, 3);
    EXPECT_FLOAT_EQ(level.initialPaintingCapacity, 120);
    EXPECT_TRUE(level.hasAchievement);
    EXPECT_TRUE(level.hasLeaderboard);
    // The asset remembers the path it was loaded from, relative to the content folder.
    EXPECT_EQ(level.AssetPath(), "data/levels/Level3.json");
}

TEST_F(DataAssets, ANewFingersPoseHasFiveTrackedFingersOfThreeZeroMeasures) {
    const FingersPose pose;
    EXPECT_EQ(pose.hand, FingerHand::Right);
    ASSERT_EQ(pose.fingers.size(), 5u);
    const char* names[] = {"Thumb", "Index", "Middle", "Ring", "Pinky"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pose.fingers[i].name, names[i]);
        EXPECT_TRUE(pose.fingers[i].tracked);
        EXPECT_EQ(pose.fingers[i].bones, (std::vector<float>{0, 0, 0}));
    }
    // The numbers matter as well as the names: a pose file may give the hand as a number, as the
    // next test does with 1 for Left.
    EXPECT_EQ(static_cast<int>(FingerHand::Right), 0);
    EXPECT_EQ(static_cast<int>(FingerHand::Left), 1);
}

TEST_F(DataAssets, APoseFileKeepsTheDefaultsItDoesNotName) {
    folder.Write("data/poses/Open.json", R"({"type": "FingersPose", "fields": {"hand": 1}})");
    auto open = library.Load<FingersPose>("data/poses/Open.json");
    ASSERT_TRUE(open) << open.ErrorMessage();
    EXPECT_EQ(open.Value()->hand, FingerHand::Left);
    // The file names only the hand, so the five default fingers stay.
    EXPECT_EQ(open.Value()->fingers.size(), 5u);

    // An authored list replaces the default one; each entry starts from a new finger's defaults.
    folder.Write("data/poses/Point.json", R"({"type": "FingersPose", "fields": {"fingers": [
        {"name": "Index", "bones": [0.05, 0.07]}, {"name": "Thumb", "tracked": false}]}})");
    auto point = library.Load<FingersPose>("data/poses/Point.json");
    ASSERT_TRUE(point) << point.ErrorMessage();
    const auto& fingers = point.Value()->fingers;
    // The list has two entries, not five with two changed: authored entries are not matched to the
    // default fingers by name or position.
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_EQ(fingers[0].name, "Index");
    EXPECT_TRUE(fingers[0].tracked);
    EXPECT_EQ(fingers[0].bones, (std::vector<float>{0.05f, 0.07f}));
    EXPECT_FALSE(fingers[1].tracked);
    // The second entry gives no bones and so keeps the three zeros of a new finger, while the
    // first one's two measures are not filled up to three.
    EXPECT_EQ(fingers[1].bones, (std::vector<float>{0, 0, 0}));
}

TEST_F(DataAssets, AFingerHasAtMostThreeMeasures) {
    folder.Write("data/poses/Bad.json",
                 R"({"type": "FingersPose", "fields": {"fingers": [{"name": "Index", "bones": [1, 2, 3, 4]}]}})");
    auto bad = library.Load<FingersPose>("data/poses/Bad.json");
    ASSERT_FALSE(bad);
    // The limit is reported like any other field error, with the finger's index in the path to the
    // field.
    EXPECT_EQ(bad.ErrorMessage(),
              "content/data/poses/Bad.json: FingersPose: field \"fingers[0].bones\": at most 3 bone measures, not 4");
}

TEST_F(DataAssets, EveryFieldNamingAFileSharesOneAsset) {
    // The second path has an extra "./" in it, so the library must bring paths to one form before
    // it looks for an asset already loaded. Otherwise the two fields would get separate copies.
    const std::string text = R"({"objects": [
        {"name": "Holder", "components": [{"type": "EveryKind", "fields": {"levelData": "data/levels/Freemode.json"}}]},
        {"name": "Manager", "components": [{"type": "EveryKind", "fields": {"levelData": "data/levels/./Freemode.json"}}]}]})";
    Scene first("First");
    ASSERT_TRUE(library.LoadSceneText(text, "content/scenes/First.json", first));
    Scene second("Second");
    ASSERT_TRUE(library.LoadSceneText(text, "content/scenes/Second.json", second));
    // The first scene's asset is the reference that the other holders, the second scene and a
    // direct load are compared with by pointer.
    auto held = FindInScene(first, "Holder")->GetComponent<EveryKind>()->levelData;
    EXPECT_EQ(FindInScene(first, "Manager")->GetComponent<EveryKind>()->levelData, held);
    EXPECT_EQ(FindInScene(second, "Holder")->GetComponent<EveryKind>()->levelData, held);
    EXPECT_EQ(library.Load<LevelData>("data/levels/Freemode.json").Value(), held);

    // Changes made at run time are seen through every holder.
    held->initialPaintingCapacity = 10000;
    // The change was made through the first scene's pointer and is read here through the second
    // scene's Manager.
    EXPECT_FLOAT_EQ(FindInScene(second, "Manager")->GetComponent<EveryKind>()->levelData->initialPaintingCapacity,
                    10000);

    // Identity, not name: another file with the same scene name is another asset.
    folder.Write("data/levels/Lookalike.json", R"({"type": "LevelData", "fields": {"sceneName": "Freemode"}})");
    auto lookalike = library.Load<LevelData>("data/levels/Lookalike.json");
    ASSERT_TRUE(lookalike);
    EXPECT_NE(lookalike.Value(), held);
}

TEST_F(DataAssets, LoadingAsTheWrongTypeOrAnUnknownTypeIsRefused) {
    // The typed Load checks the file's type against the one asked for. Grab.json is valid in
    // itself, so the message is about the mismatch alone.
    auto wrong = library.Load<LevelData>("data/poses/Grab.json");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.ErrorMessage(), "content/data/poses/Grab.json: is a FingersPose, not a LevelData");

    folder.Write("data/Mystery.json", R"({"type": "Mystery", "fields": {}})");
    // LoadAsset asks for no particular type, so this failure comes from the type name in the file,
    // which is not registered.
    auto unknown = library.LoadAsset("data/Mystery.json");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.ErrorMessage(), "content/data/Mystery.json: unknown data asset type \"Mystery\"");

    auto missing = library.LoadAsset("data/Absent.json");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.ErrorMessage(), "content/data/Absent.json: missing asset");
}

TEST_F(DataAssets, AnAssetWritesBackToItsFileForm) {
    FingersPose pose;
    pose.hand = FingerHand::Left;
    // Keeps only the first default finger, the tracked Thumb, which is why the written form names
    // it although the test never sets it.
    pose.fingers.resize(1);
    pose.fingers[0].bones = {0.25f};
    // Fields left at their defaults are written too, such as tracked. The comparison ignores the
    // order of keys, and 0.25 is exact as a float, so it equals the parsed number without a
    // tolerance.
    const nlohmann::json written = SceneFileWriter::WriteAsset(pose);
    EXPECT_EQ(written, nlohmann::json::parse(R"({"type": "FingersPose", "fields": {"hand": "Left",
        "fingers": [{"tracked": true, "name": "Thumb", "bones": [0.25]}]}})"));
}

}  // namespace
}  // namespace ballpoint
