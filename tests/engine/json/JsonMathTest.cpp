/*
 * Sends a struct of math types through JSON text and back, and checks what happens when parts are
 * missing or of the wrong kind. FromJson builds a new object and FromJsonOverwrite changes an
 * existing one, so they fill gaps from different sources. Failed loads return an empty optional
 * and log an error.
 */
#include "engine/json/JsonMath.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/json/JsonUtility.h"
#include "engine/log/LogCapture.h"

namespace Engine {
namespace {

struct Placement {
  // Neither this default nor the white tint is all zeros, so the tests can tell a kept default
  // from a zeroed value.
  Vector2 anchor{0.5f, 0.5f};
  Vector3 position;
  Quaternion rotation;
  Color tint = Color::White();
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Placement, anchor, position, rotation, tint)

TEST(JsonMathTest, MathTypesAreObjectsOfTheirComponentsAndRoundTrip) {
  Placement placement;
  placement.anchor = {0.1f, -2.0f};
  placement.position = {1.0f, 2.5f, -3.0f};
  placement.rotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
  placement.tint = {0.2f, 0.4f, 0.6f, 0.8f};
  std::string text = JsonUtility::ToJson(placement);
  nlohmann::json tree = nlohmann::json::parse(text);
  EXPECT_EQ(tree["position"], nlohmann::json::parse(R"({"x":1.0,"y":2.5,"z":-3.0})"));
  EXPECT_EQ(tree["rotation"].size(), 4u);
  EXPECT_TRUE(tree["rotation"].contains("w"));
  EXPECT_EQ(tree["tint"].size(), 4u);
  EXPECT_TRUE(tree["tint"].contains("a"));

  std::optional<Placement> back = JsonUtility::FromJson<Placement>(text);
  ASSERT_TRUE(back.has_value());
  // Component by component: the types' own == is approximate.
  auto components = [](const Placement& p) {
    return std::vector<float>{p.anchor.x,   p.anchor.y,   p.position.x, p.position.y, p.position.z,
                              p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w, p.tint.r,
                              p.tint.g,     p.tint.b,     p.tint.a};
  };
  EXPECT_EQ(components(*back), components(placement));
}

TEST(JsonMathTest, MissingComponentsKeepTheirValuesAndBadOnesFail) {
  std::optional<Placement> partial =
      JsonUtility::FromJson<Placement>(R"({"position":{"y":4},"rotation":{"x":0.5},"tint":{"a":0.25}})");
  ASSERT_TRUE(partial.has_value());
  EXPECT_EQ(partial->anchor, Vector2(0.5f, 0.5f));
  EXPECT_EQ(partial->position, Vector3(0.0f, 4.0f, 0.0f));
  EXPECT_EQ(partial->rotation.x, 0.5f);
  // A lone x leaves w at 1, from the quaternion's identity default.
  EXPECT_EQ(partial->rotation.w, 1.0f);
  EXPECT_EQ(partial->tint, Color(0.0f, 0.0f, 0.0f, 0.25f));  // Color's own default fills in

  Placement placement;
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"tint":{"a":0.25},"anchor":{"x":2}})", placement));
  // Overwriting merges into the object that is already there, so red, green and blue keep the 1 of
  // white, where the fresh load above gave 0.
  EXPECT_EQ(placement.tint, Color(1.0f, 1.0f, 1.0f, 0.25f));
  EXPECT_EQ(placement.anchor, Vector2(2.0f, 0.5f));

  LogCapture log;
  // An array in place of an object, or text in place of a number, fails the whole load rather than
  // just that member, with one error each.
  EXPECT_FALSE(JsonUtility::FromJson<Placement>(R"({"position":[1,2,3]})").has_value());
  EXPECT_FALSE(JsonUtility::FromJson<Placement>(R"({"tint":{"r":"red"}})").has_value());
  EXPECT_EQ(log.Count(LogType::Error), 2u);
}

}  // namespace
}  // namespace Engine
