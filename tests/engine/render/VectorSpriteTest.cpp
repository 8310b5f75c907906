/*
 * Checks the flags and icons drawn as vector shapes, from their definitions to the vertices they
 * produce. The flag and icon tests resolve names through the libraries, compare the resulting
 * pointers and ask each sprite for its problem, where an empty string means none. Two of them read
 * the game's JSON assets, so content and drawings must agree. The last tests build sprites by hand
 * to check the problem messages and the fitting into a rectangle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/render/FlagLibrary.h"
#include "engine/render/IconLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/UiMesher.h"

namespace Engine {
namespace {

// Parsing runs with exceptions off: a missing or broken file gives a discarded value, for which
// contains() is false, so the callers' assertions report it.
nlohmann::json ReadAsset(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// Something a broken pattern would lose: the colours it shows.
std::set<uint32_t> Colours(const VectorSprite& sprite) {
  // A set of packed colours, so layers that share a colour count once.
  std::set<uint32_t> colours;
  for (const VectorSprite::Layer& layer : sprite.Layers()) colours.insert(SpriteVertex::Pack(layer.color));
  return colours;
}

TEST(FlagLibraryTest, EveryFlagIsValidThreeByTwoAndDistinct) {
  const std::vector<std::string_view> codes = FlagLibrary::Codes();
  // Keeps the loop below from passing on an empty or shortened list.
  ASSERT_GE(codes.size(), 20u);
  std::set<std::string_view> seen;
  for (size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(std::string(codes[i]));
    EXPECT_TRUE(seen.insert(codes[i]).second) << "listed twice";
    const VectorSprite* flag = FlagLibrary::Find(codes[i]);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->Problem(), "");
    EXPECT_FLOAT_EQ(flag->Aspect(), FlagLibrary::Aspect);
    // Every flag shows at least two colours: none is a blank field.
    EXPECT_GE(Colours(*flag).size(), 2u);
    // Compares with the earlier flags only, so each pair is checked once. Those lookups can be
    // dereferenced because the assertion above has already passed for every earlier code.
    for (size_t k = 0; k < i; ++k)
      EXPECT_FALSE(*flag == *FlagLibrary::Find(codes[k])) << "same pattern as " << codes[k];
    EXPECT_FALSE(*flag == FlagLibrary::Unknown());
  }
  EXPECT_EQ(FlagLibrary::Unknown().Problem(), "");
}

// Codes match in either case. Under the Flags/ prefix an unknown or empty code gives the neutral
// flag, while a name without the prefix gives null and so is not taken for a flag.
TEST(FlagLibraryTest, SpriteNamesResolveByCodeAndUnknownCodesGetTheNeutralFlag) {
  EXPECT_EQ(FlagLibrary::ForSprite("Flags/jp"), FlagLibrary::Find("jp"));
  EXPECT_EQ(FlagLibrary::ForSprite("Flags/JP"), FlagLibrary::Find("jp"));
  EXPECT_EQ(FlagLibrary::ForSprite("Flags/zz"), &FlagLibrary::Unknown());
  EXPECT_EQ(FlagLibrary::ForSprite("Flags/"), &FlagLibrary::Unknown());
  EXPECT_EQ(FlagLibrary::ForSprite("UpgradeButtonBG"), nullptr);
  EXPECT_EQ(SpriteLibrary::Find("Flags/de").vector, FlagLibrary::Find("de"));
}

TEST(FlagLibraryTest, EveryCountryOfTheLeagueContentHasItsOwnFlag) {
  const nlohmann::json leagues = ReadAsset(std::filesystem::path(BRAKKOR_SOURCE_ASSETS) / "leagues.json");
  ASSERT_TRUE(leagues.contains("Flags"));
  const nlohmann::json& flags = leagues["Flags"];
  EXPECT_EQ(SpriteLibrary::Find(flags["DefaultFlag"].get<std::string>()).vector, &FlagLibrary::Unknown());
  ASSERT_FALSE(flags["Codes"].empty());
  for (const auto& [code, sprite] : flags["Codes"].items()) {
    SCOPED_TRACE(code);
    const VectorSprite* drawn = SpriteLibrary::Find(sprite.get<std::string>()).vector;
    // Two failed lookups would also be equal, which is why the null check follows. A sprite name
    // that falls back to the neutral flag fails here, since Find does not return that flag for a
    // code it lacks.
    EXPECT_EQ(drawn, FlagLibrary::Find(code));
    EXPECT_NE(drawn, nullptr);
  }
}

TEST(IconLibraryTest, EveryUpgradeOfTheContentHasAValidIcon) {
  const std::filesystem::path folder = std::filesystem::path(BRAKKOR_SOURCE_ASSETS) / "Upgrades";
  std::set<const VectorSprite*> icons;
  int upgrades = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".json") continue;
    const nlohmann::json upgrade = ReadAsset(file.path());
    ASSERT_TRUE(upgrade.contains("Icon")) << file.path();
    SCOPED_TRACE(upgrade["Icon"].get<std::string>());
    const VectorSprite* icon = SpriteLibrary::Find(upgrade["Icon"].get<std::string>()).vector;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Problem(), "");
    EXPECT_GE(Colours(*icon).size(), 3u);
    icons.insert(icon);
    ++upgrades;
  }
  // The count is exact, so adding or removing an upgrade file means changing this number and the
  // next.
  EXPECT_EQ(upgrades, 3);
  // Two upgrades sharing an icon would leave fewer pointers in the set than files counted.
  EXPECT_EQ(icons.size(), 3u) << "each upgrade its own icon";
  // Also covers icons in the library that no upgrade uses.
  for (std::string_view name : IconLibrary::Names())
    EXPECT_EQ(IconLibrary::Find(name)->Problem(), "") << name;
}

TEST(VectorSpriteTest, ProblemsNameTheBadLayer) {
  struct Case {
    const char* what;
    VectorSprite sprite;
    const char* problem;
  };
  // Layers are numbered from zero in the order they are added. In the last case the box is layer 0
  // and valid; the disc is layer 1 and reaches 0.9 + 0.2 = 1.1, past the width of 1. The clockwise
  // triangle goes up first and then right, which gives it a negative area.
  const Case cases[] = {
      {"empty", VectorSprite(1.5f), "no layers"},
      {"outside", VectorSprite(1.0f).Box(0.0f, 0.0f, 1.2f, 1.0f, Color::White()), "layer 0: outside the box"},
      {"inverted box", VectorSprite(1.0f).Box(0.5f, 0.0f, 0.2f, 1.0f, Color::White()),
       "layer 0: a box's corners must be min then max"},
      {"clockwise", VectorSprite(1.0f).Polygon({{0, 0}, {0, 1}, {1, 0}}, Color::White()),
       "layer 0: a polygon must be convex and counter-clockwise"},
      {"translucent", VectorSprite(1.0f).Disc(0.5f, 0.5f, 0.2f, Color(1, 1, 1, 0.5f)), "layer 0: not opaque"},
      {"disc past the edge",
       VectorSprite(1.0f).Box(0, 0, 1, 1, Color::White()).Disc(0.9f, 0.5f, 0.2f, Color::Black()),
       "layer 1: outside the box"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.sprite.Problem(), c.problem) << c.what;
}

TEST(VectorSpriteTest, IsFittedIntoTheRectangleKeepingItsAspectAndTinted) {
  // A 3:2 sprite in a square: it fills the width and is centred vertically.
  VectorSprite sprite(1.5f);
  // Sprite coordinates run from 0 to the aspect across and from 0 to 1 upwards, so this box covers
  // the whole sprite.
  sprite.Box(0.0f, 0.0f, 1.5f, 1.0f, Color(1.0f, 0.5f, 0.0f));
  sprite.Polygon({{0.0f, 0.0f}, {1.5f, 0.0f}, {0.75f, 1.0f}}, Color::White());
  UiMesher mesher;
  SpriteBatch batch;
  ASSERT_TRUE(mesher.EmitVector(sprite, Rect(10.0f, 20.0f, 60.0f, 60.0f), Color(1.0f, 1.0f, 1.0f, 0.5f),
                                Matrix4x4::Identity(), batch));
  // The box adds four vertices and six indices, the triangle three of each.
  ASSERT_EQ(batch.Vertices().size(), 7u);
  ASSERT_EQ(batch.Indices().size(), 9u);
  float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
  for (const SpriteVertex& v : batch.Vertices()) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y);
    maxY = std::max(maxY, v.position.y);
  }
  // The scale is 60 / 1.5 = 40, so the sprite is 60 wide and 40 high. The 20 left over is split
  // evenly, which puts it between heights 30 and 70.
  EXPECT_FLOAT_EQ(minX, 10.0f);
  EXPECT_FLOAT_EQ(maxX, 70.0f);
  EXPECT_FLOAT_EQ(minY, 30.0f);
  EXPECT_FLOAT_EQ(maxY, 70.0f);
  // The tint multiplies the layer's colour: white keeps the hue and the alpha becomes 0.5.
  EXPECT_EQ(batch.Vertices()[0].color, SpriteVertex::Pack(Color(1.0f, 0.5f, 0.0f, 0.5f)));
  EXPECT_EQ(batch.Vertices()[0].shape, static_cast<float>(SpriteShape::RoundedRect));
  // Vertex 4 is the first of the triangle, after the four of the box.
  EXPECT_EQ(batch.Vertices()[4].shape, static_cast<float>(SpriteShape::Solid));
  // The polygon's apex sits at the top centre.
  EXPECT_FLOAT_EQ(batch.Vertices()[6].position.x, 40.0f);
  // The apex at (0.75, 1) lands on x = 10 + 0.75 * 40 = 40 and y = 30 + 40 = 70.
  EXPECT_FLOAT_EQ(batch.Vertices()[6].position.y, 70.0f);
}

}  // namespace
}  // namespace Engine
