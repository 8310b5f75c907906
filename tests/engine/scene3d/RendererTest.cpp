/*
 * Checks how renderers share materials and when they stop sharing. Reading or writing through the
 * shared slot touches the one asset, while asking for a renderer's own material swaps a private
 * copy into that slot on first access. Two renderers start on the same asset, so a change seen
 * through the second one tells a shared write from a private one. Visibility, the lifetime of
 * material copies and the bounds of line points are covered as well.
 */
#include "engine/scene3d/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/log/LogCapture.h"
#include "engine/scene3d/LineRenderer.h"
#include "engine/scene3d/MeshRenderer.h"

namespace Engine {
namespace {

const Color Blue{0.1f, 0.2f, 0.9f, 1.0f};
const Color Red{0.9f, 0.1f, 0.1f, 1.0f};

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() {
    context.MakeCurrent();
    asset = Material::Create("Enemy", Blue);
    a = &context.scene().CreateGameObject("A").AddComponent<MeshRenderer>();
    b = &context.scene().CreateGameObject("B").AddComponent<MeshRenderer>();
    a->SetSharedMaterial(asset);
    b->SetSharedMaterial(asset);
  }

  Context context;
  std::shared_ptr<Material> asset;
  // These point at components held by the context's scene, so they are good only while the context
  // and the two objects last.
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
};

TEST_F(RendererTest, SharedMaterialChangesReachEveryUser) {
  a->SharedMaterial()->SetColor(Red);
  EXPECT_EQ(b->SharedMaterial()->Color(), Red);
  EXPECT_EQ(asset->Color(), Red);
}

TEST_F(RendererTest, MaterialIsThisRenderersOwnCopyMadeOnce) {
  std::shared_ptr<Material> own = a->Material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, asset);
  EXPECT_EQ(own->Color(), Blue);
  EXPECT_EQ(own->Name(), "Enemy (Instance)");
  own->SetColor(Red);
  EXPECT_EQ(asset->Color(), Blue);
  EXPECT_EQ(b->SharedMaterial()->Color(), Blue);
  // Later accesses return the same copy, and the shared slot now holds it.
  EXPECT_EQ(a->Material(), own);
  EXPECT_EQ(a->SharedMaterial(), own);
  EXPECT_TRUE(a->HasInstance(0));
  EXPECT_FALSE(b->HasInstance(0));
}

// An asset assigned after a copy was made is copied again on access, so fading one enemy never
// fades every enemy that shares its difficulty's material.
TEST_F(RendererTest, AssigningAMaterialDropsTheCopy) {
  std::shared_ptr<Material> first = a->Material();
  a->SetMaterial(asset);
  EXPECT_EQ(a->SharedMaterial(), asset);
  std::shared_ptr<Material> second = a->Material();
  EXPECT_NE(second, asset);
  EXPECT_NE(second, first);
  second->SetAlpha(0.0f);
  EXPECT_EQ(asset->Color().a, 1.0f);
}

TEST_F(RendererTest, SlotsAreCopiedOneByOne) {
  auto trim = Material::Create("Trim", Red);
  a->SetSharedMaterials({asset, trim, nullptr});
  // Slot 1 is read first, which shows that slot 0 is still shared. Materials() then copies what is
  // left and returns the copy slot 1 already had.
  std::shared_ptr<Material> trimCopy = a->Material(1);
  EXPECT_TRUE(a->HasInstance(1));
  EXPECT_FALSE(a->HasInstance(0));
  EXPECT_EQ(a->SharedMaterials()[0], asset);
  auto all = a->Materials();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NE(all[0], asset);
  EXPECT_EQ(all[1], trimCopy);
  EXPECT_EQ(all[2], nullptr) << "an empty slot stays empty";
}

// The renderer has one slot, so index 3 is out of range for both the read and the write. Each logs
// one error, and the write does not grow the slot list.
TEST_F(RendererTest, MissingSlotsAreErrors) {
  LogCapture log;
  EXPECT_EQ(a->Material(3), nullptr);
  a->SetMaterial(3, asset);
  EXPECT_EQ(log.Count(LogType::Error), 2u);
  EXPECT_EQ(a->MaterialCount(), 1u);
}

TEST_F(RendererTest, VisibleWhenEnabledOnAnActiveObject) {
  EXPECT_TRUE(a->IsVisible());
  a->SetEnabled(false);
  EXPECT_FALSE(a->IsVisible());
  // Enabled again before the object is switched off, so the last false comes from the object
  // alone.
  a->SetEnabled(true);
  a->gameObject().SetActive(false);
  EXPECT_FALSE(a->IsVisible());
}

TEST(MaterialTest, CopiesHaveTheirOwnLife) {
  auto asset = Material::Create("Arm", Blue);
  asset->SetColor("_Rim", Red);
  Material copy(*asset);
  EXPECT_EQ(copy.FindColor("_Rim"), Red);
  EXPECT_FALSE(copy.HasColor("_Other"));
  // A token expires with its material. The copy has a token of its own, so dropping the asset's
  // only owner expires one and not the other.
  std::weak_ptr<const void> life = asset->LifeToken();
  asset.reset();
  EXPECT_TRUE(life.expired());
  EXPECT_FALSE(copy.LifeToken().expired());
}

TEST(LineRendererTest, PointCountIsFixedAndIndicesChecked) {
  Context context;
  context.MakeCurrent();
  auto& line = context.scene().CreateGameObject("Line").AddComponent<LineRenderer>(3);
  line.SetPosition(2, {1.0f, 2.0f, 3.0f});
  const Vector3 more[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  // Four points are offered to a line of three: the first three are written and the fourth is
  // dropped, so index 2 goes from (1, 2, 3) to (3, 0, 0).
  line.SetPositions(more);
  EXPECT_EQ(line.PositionCount(), 3u);
  EXPECT_EQ(line.GetPosition(2), Vector3(3, 0, 0));
  // Capture starts after the oversized SetPositions, so the two errors counted are those of the
  // set and the get at index 3.
  LogCapture log;
  line.SetPosition(3, Vector3::One());
  EXPECT_EQ(line.GetPosition(3), Vector3::Zero());
  EXPECT_EQ(log.Count(LogType::Error), 2u);
}

}  // namespace
}  // namespace Engine
