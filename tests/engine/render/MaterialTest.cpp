/*
 * Named colours are stored on a material, and a fixed precedence among the names decides which one
 * is drawn; the tests here pin down that precedence and the sharing rules between renderers. A
 * renderer starts on a shared material and switches to its own copy the first time GetMaterial is
 * called. SharedMaterial reads without making a copy, so the choice between the two calls decides
 * who sees a later change.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {
namespace {

// One case: the properties to set, in order, and the colour that MainColor must then report. The
// name becomes the test's suffix, so it must be unique and made of letters and digits.
struct MainColorRow {
    const char* name;
    std::vector<std::pair<std::string, Color>> colors;
    Color expected;
};

class MainColorTest : public ::testing::TestWithParam<MainColorRow> {};

TEST_P(MainColorTest, FirstOfTheGamesPropertiesIsDrawn) {
    Material material;
    for (const auto& [name, color] : GetParam().colors) material.SetColor(name, color);
    EXPECT_EQ(material.MainColor(), GetParam().expected);
}

// The rows establish the order _MainColor, then _BaseColor, then _Color, with white when none of
// them is set. An unrelated name such as _EmissionColor does not count.
INSTANTIATE_TEST_SUITE_P(
    Properties, MainColorTest,
    ::testing::Values(MainColorRow{"None", {}, Color::White()},
                      MainColorRow{"Paint", {{"_MainColor", Color::Red()}}, Color::Red()},
                      MainColorRow{"CrackingCube", {{"_BaseColor", Color::Green()}}, Color::Green()},
                      MainColorRow{"Hint", {{"_Color", Color::Blue()}}, Color::Blue()},
                      MainColorRow{"MainBeatsBase", {{"_BaseColor", Color::Green()}, {"_MainColor", Color::Red()}}, Color::Red()},
                      MainColorRow{"BaseBeatsColor", {{"_Color", Color::Blue()}, {"_BaseColor", Color::Green()}}, Color::Green()},
                      MainColorRow{"OthersIgnored", {{"_EmissionColor", Color::Red()}}, Color::White()}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(MaterialTest, NamedColoursReadBackAndMissingOnesAreClear) {
    Material material;
    material.SetColor("_BaseColor", Color::Green());
    // Setting a name again replaces its value, so Colors() still holds one entry afterwards.
    material.SetColor("_BaseColor", Color::Blue());
    EXPECT_TRUE(material.HasColor("_BaseColor"));
    EXPECT_EQ(material.GetColor("_BaseColor"), Color::Blue());
    EXPECT_EQ(material.Colors().size(), 1u);
    EXPECT_FALSE(material.HasColor("_Color"));
    EXPECT_EQ(material.GetColor("_Color"), Color::Clear());

    material.SetMainColor(Color::Red());
    EXPECT_EQ(material.GetColor("_BaseColor"), Color::Red()) << "the drawn property is the one written";
    Material plain;
    // With no colour property present, SetMainColor has to pick a name itself, and it creates
    // _Color.
    plain.SetMainColor(Color::Red());
    EXPECT_EQ(plain.GetColor("_Color"), Color::Red());
}

TEST(MaterialTest, RecolouringOnePieceNeverRecoloursAnother) {
    TestWorld world;
    auto paint = std::make_shared<Material>("Paint");
    paint->SetColor(Material::MAIN_COLOR, Color::White());
    MeshRenderer& first = world.SpawnWith<MeshRenderer>("First", PrimitiveMesh::Get(PrimitiveType::Capsule), paint);
    MeshRenderer& second = world.SpawnWith<MeshRenderer>("Second", PrimitiveMesh::Get(PrimitiveType::Capsule), paint);

    // This first call makes the copy, so it must come before the colour change; writing through
    // the shared pointer would recolour the second renderer too.
    Material& own = first.GetMaterial();
    own.SetColor(Material::MAIN_COLOR, Color::Red());
    EXPECT_TRUE(first.HasMaterialInstance());
    EXPECT_EQ(own.Name(), "Paint (Instance)");
    EXPECT_EQ(&first.GetMaterial(), &own) << "one instance, made on first access";
    EXPECT_EQ(second.SharedMaterial()->GetColor(Material::MAIN_COLOR), Color::White());
    EXPECT_EQ(paint->GetColor(Material::MAIN_COLOR), Color::White());

    // Shared materials stay shared: a change to the shared one reaches every renderer still on it.
    paint->SetColor(Material::MAIN_COLOR, Color::Blue());
    // The second renderer never called GetMaterial, so it still points at paint and turns blue,
    // while the first keeps the red of its copy.
    EXPECT_EQ(second.SharedMaterial()->GetColor(Material::MAIN_COLOR), Color::Blue());
    EXPECT_EQ(first.GetMaterial().GetColor(Material::MAIN_COLOR), Color::Red());

    // Assigning a shared material discards the private copy, so the renderer follows paint again.
    // The reference own is not used after this point.
    first.SetSharedMaterial(paint);
    EXPECT_FALSE(first.HasMaterialInstance());
    EXPECT_EQ(first.SharedMaterial(), paint);
}

TEST(MaterialTest, RendererWithoutMaterialGetsTheDefaultAndItsOwnCopyOnAccess) {
    TestWorld world;
    MeshRenderer& renderer = world.SpawnWith<MeshRenderer>("Piece");
    EXPECT_EQ(renderer.SharedMaterial(), Material::Default());
    // Default() is one object shared between renderers. Writing to it here would tint whatever
    // else relies on it, which is why the next check expects it to be white still.
    renderer.GetMaterial().SetMainColor(Color::Red());
    EXPECT_EQ(Material::Default()->MainColor(), Color::White());
}

}  // namespace
}  // namespace ballpoint
