/*
 * Checks the arithmetic behind the interface: rectangles placed from anchors, pivot and offset,
 * group alphas multiplied up the hierarchy, and text turned into glyph quads. Results are read
 * straight after the setters or the build call, with no world step between. The text tests share a
 * font and one mesh that each build refills, and they are skipped if the font cannot be loaded.
 * Decoding of UTF-8 is tested without a font.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/RectTransform.h"
#include "engine/render/TextLayout.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

TEST(RectTransformTest, AnchorsPivotAndOffsetPlaceTheChild) {
    TestWorld world;
    SceneObject& panel = world.Spawn("Panel");
    panel.AddComponent<RectTransform>().SetSizeDelta({400, 200});
    SceneObject& button = world.Spawn("Button", &panel.GetTransform());
    RectTransform& rect = button.AddComponent<RectTransform>();
    // The depth is set before any layout value, so the checks can show that layout changes x and y
    // alone.
    button.GetTransform().SetLocalPosition({0, 0, -1});

    rect.SetAnchorMin({1, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({1, 1});
    rect.SetSizeDelta({50, 20});
    rect.SetAnchoredPosition({-10, -5});
    // The panel is centred on its origin, so its top-right corner is (200, 100); the offset (-10,
    // -5) puts the button's pivot at (190, 95).
    EXPECT_EQ(button.GetTransform().LocalPosition(), (Vector3{190, 95, -1})) << "top-right corner, z kept";
    // The rectangle is measured from the pivot. With the pivot at the top right, all of it lies to
    // the left and below.
    EXPECT_EQ(rect.GetRect(), (Rect{{-50, -20}, {50, 20}}));

    // Stretched across the parent, less a margin.
    rect.SetAnchorMin({0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({-20, -20});
    rect.SetAnchoredPosition({0, 0});
    // With the anchors apart, the size delta is added to the span between them: 400 - 20 by 200 -
    // 20.
    EXPECT_EQ(rect.Size(), (Vector2{380, 180}));
    EXPECT_EQ(button.GetTransform().LocalPosition(), (Vector3{0, 0, -1}));
}

TEST(RectTransformTest, RootKeepsItsPositionAndOthersUseTheDefaultRect) {
    TestWorld world;
    SceneObject& root = world.Spawn("Canvas");
    root.GetTransform().SetLocalPosition({3, 4, 5});
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.SetAnchoredPosition({100, 100});
    // With no parent to be anchored to, the anchored position does not move the object.
    EXPECT_EQ(root.GetTransform().LocalPosition(), (Vector3{3, 4, 5}));
    // A rectangle lists its lower corner, then its size, so this one is 100 by 100 around the
    // origin.
    EXPECT_EQ(RectTransform::DefaultRect(), (Rect{{-50, -50}, {100, 100}}));
}

// Each enabled group from the leaf upwards is a factor: 0.5 times 0.5 gives 0.25. A group that
// ignores its parents ends the walk, leaving its own 0.5.
TEST(CanvasGroupTest, AlphasMultiplyUpTheHierarchy) {
    TestWorld world;
    SceneObject& outer = world.Spawn("Outer");
    SceneObject& inner = world.Spawn("Inner", &outer.GetTransform());
    SceneObject& leaf = world.Spawn("Leaf", &inner.GetTransform());
    CanvasGroup& outerGroup = outer.AddComponent<CanvasGroup>();
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    outerGroup.alpha = 0.5f;
    innerGroup.alpha = 0.5f;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);

    innerGroup.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);

    innerGroup.SetEnabled(false);
    // Once disabled, the inner group also stops shielding the leaf from the outer one, so this 0.5
    // is the outer group's alpha.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f) << "a disabled group does not count";
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(world.Spawn("Alone")), 1.0f);
}

class TextLayoutTest : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, so the tests can dereference the font
    // without checking it.
    void SetUp() override {
        font = Font::Default();
        if (!font) GTEST_SKIP() << "No font at " << Font::DEFAULT_PATH << " (install fonts-dejavu-core)";
    }

    // Grows a box from the first vertex; starting at the origin would wrongly take the origin in.
    // The mesh must have at least one vertex.
    Bounds Extent(const Mesh& laidOut) {
        Bounds bounds{laidOut.Vertices().front(), {}};
        for (const Vector3& vertex : laidOut.Vertices()) bounds.Encapsulate(vertex);
        return bounds;
    }

    std::shared_ptr<Font> font;
    // Refilled by each build, so its contents must be read before the next one.
    Mesh mesh;
};

// An alignment with the side it should touch, given as signs that are multiplied by half the
// rectangle's size.
struct AlignRow {
    TextAlignment alignment;
    int column;  // -1 left, 0 centre, 1 right
    int row;     // 1 top, 0 middle, -1 bottom
};

class TextAlignmentTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignRow> {};

TEST_P(TextAlignmentTest, TextSitsWhereItIsAligned) {
    const AlignRow& row = GetParam();
    const Rect rect{{-200, -100}, {400, 200}};
    TextLayout::Build(*font, "Hi", {20, row.alignment, true, 1, rect}, mesh);
    ASSERT_EQ(mesh.TriangleCount(), 4u) << "two glyph quads";
    const Bounds bounds = Extent(mesh);
    // The edge (or centre) the text is aligned to lies on the rectangle's.
    const float x = row.column < 0 ? bounds.Min().x : (row.column == 0 ? bounds.center.x : bounds.Max().x);
    const float y = row.row < 0 ? bounds.Min().y : (row.row == 0 ? bounds.center.y : bounds.Max().y);
    // The rectangle is 400 by 200 around the origin, so TopRight expects x 200 and y 100, and
    // Center expects 0 for both. The bounds are those of the glyph quads, which need not fill the
    // line exactly, hence the tolerances.
    EXPECT_NEAR(x, 200.0f * static_cast<float>(row.column), 5.0f);
    EXPECT_NEAR(y, 100.0f * static_cast<float>(row.row), 8.0f);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignmentTest,
                         ::testing::Values(AlignRow{TextAlignment::TopLeft, -1, 1}, AlignRow{TextAlignment::Top, 0, 1},
                                           AlignRow{TextAlignment::TopRight, 1, 1}, AlignRow{TextAlignment::Left, -1, 0},
                                           AlignRow{TextAlignment::Center, 0, 0}, AlignRow{TextAlignment::Right, 1, 0},
                                           AlignRow{TextAlignment::BottomLeft, -1, -1},
                                           AlignRow{TextAlignment::Bottom, 0, -1},
                                           AlignRow{TextAlignment::BottomRight, 1, -1}));

TEST_F(TextLayoutTest, WordsWrapToTheWidthAndNewlinesBreak) {
    const Rect narrow{{0, -100}, {60, 100}};
    const TextExtent wrapped = TextLayout::Build(*font, "one two three", {20, TextAlignment::TopLeft, true, 1, narrow}, mesh);
    EXPECT_EQ(wrapped.lines, 3);
    EXPECT_LE(wrapped.width, 60.0f);
    // Thirteen characters less two spaces leave eleven quads.
    EXPECT_EQ(mesh.TriangleCount(), 2u * 11) << "spaces draw nothing";

    const TextExtent unwrapped = TextLayout::Build(*font, "one two three", {20, TextAlignment::TopLeft, false, 1, narrow}, mesh);
    EXPECT_EQ(unwrapped.lines, 1);
    EXPECT_GT(unwrapped.width, 60.0f);

    const TextExtent lines = TextLayout::Build(*font, "a\nb\n", {20, TextAlignment::TopLeft, true, 1, narrow}, mesh);
    // The final newline opens a third line, though nothing stands on it.
    EXPECT_EQ(lines.lines, 3);
    // Three lines are two line steps apart from first to last, plus one span from ascender to
    // descender.
    EXPECT_NEAR(lines.height, 2 * font->LineHeight() * 20 + (font->Ascender() - font->Descender()) * 20, 1e-3f);
}

TEST(TextDecodeTest, Utf8AndInvalidBytes) {
    // Covers sequences of one, two, three and four bytes in a single string.
    EXPECT_EQ(TextLayout::Decode("a\xC3\xA9\xE2\x80\x94\xF0\x9F\x98\x80"), (std::u32string{U'a', U'\u00e9', U'\u2014', U'\U0001F600'}));
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    EXPECT_EQ(TextLayout::Decode("\xFF" "b"), (std::u32string{U'\uFFFD', U'b'}));
    EXPECT_EQ(TextLayout::Decode("\xC3"), (std::u32string{U'\uFFFD'})) << "cut short";
}

}  // namespace
}  // namespace ballpoint
