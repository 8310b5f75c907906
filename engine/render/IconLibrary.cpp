#include "engine/render/IconLibrary.h"

#include <cctype>
#include <string>
#include <utility>

namespace Engine {

namespace {

constexpr Color kOutline{0.12f, 0.14f, 0.22f, 1.0f};
constexpr Color kGlove{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGloveShade{0.78f, 0.82f, 0.9f, 1.0f};
constexpr Color kArm{0.25f, 0.55f, 1.0f, 1.0f};
constexpr Color kArrow{1.0f, 0.78f, 0.12f, 1.0f};
constexpr Color kGoldDark{0.8f, 0.52f, 0.05f, 1.0f};
constexpr Color kGold{1.0f, 0.78f, 0.16f, 1.0f};
constexpr Color kGoldLight{1.0f, 0.9f, 0.45f, 1.0f};
constexpr Color kGreen{0.3f, 0.85f, 0.35f, 1.0f};

struct IconEntry {
  std::string_view name;
  VectorSprite icon;
};

// A boxing glove seen from the side, knuckles right, inside the square of side s at (x, y): an
// outline, the fist, its cuff and a highlight.
void Glove(VectorSprite& v, float x, float y, float s) {
  const float o = s * 0.05f;
  v.Ellipse(x + s * 0.55f, y + s * 0.55f, s * 0.42f + o, s * 0.4f + o, kOutline);
  v.Box(x + s * 0.02f - o, y + s * 0.2f - o, x + s * 0.34f + o, y + s * 0.72f + o, kOutline, s * 0.1f);
  v.Box(x + s * 0.02f, y + s * 0.2f, x + s * 0.34f, y + s * 0.72f, kGloveShade, s * 0.08f);
  v.Ellipse(x + s * 0.55f, y + s * 0.55f, s * 0.42f, s * 0.4f, kGlove);
  v.Ellipse(x + s * 0.45f, y + s * 0.73f, s * 0.2f, s * 0.13f, kGloveShade);
  v.Ellipse(x + s * 0.42f, y + s * 0.76f, s * 0.16f, s * 0.09f, kGlove);
  v.Ellipse(x + s * 0.72f, y + s * 0.68f, s * 0.1f, s * 0.08f, Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// An arrow head at `tip` pointing along (dx, dy) (a unit axis), `size` long.
void Head(VectorSprite& v, Vector2 tip, Vector2 dir, float size, Color color) {
  const Vector2 side(-dir.y, dir.x);
  const Vector2 base = tip - dir * size;
  v.Polygon({tip, base + side * (size * 0.7f), base - side * (size * 0.7f)}, color);
}

VectorSprite Length() {
  VectorSprite v(1.0f);
  // The stretching arm from the left edge, with its fist at the right.
  v.Box(0.02f, 0.3f, 0.66f, 0.5f, kOutline, 0.1f);
  v.Box(0.05f, 0.335f, 0.64f, 0.465f, kArm, 0.065f);
  v.Box(0.05f, 0.335f, 0.64f, 0.37f, Color(0.18f, 0.42f, 0.85f, 1.0f), 0.0f);
  Glove(v, 0.5f, 0.15f, 0.46f);
  // A double arrow above: longer reach.
  const Color arrow = kArrow;
  v.Box(0.14f, 0.8f, 0.76f, 0.87f, kOutline, 0.02f);
  v.Polygon({{0.02f, 0.835f}, {0.17f, 0.71f}, {0.17f, 0.96f}}, kOutline);
  v.Polygon({{0.88f, 0.835f}, {0.73f, 0.96f}, {0.73f, 0.71f}}, kOutline);
  v.Box(0.14f, 0.812f, 0.76f, 0.858f, arrow);
  Head(v, {0.06f, 0.835f}, {-1.0f, 0.0f}, 0.1f, arrow);
  Head(v, {0.84f, 0.835f}, {1.0f, 0.0f}, 0.1f, arrow);
  return v;
}

VectorSprite Scale() {
  VectorSprite v(1.0f);
  // A big glove with four arrows pointing out of the corners: a bigger fist.
  Glove(v, 0.14f, 0.12f, 0.72f);
  const float s = 0.13f;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      const Vector2 tip(0.5f + sx * 0.47f, 0.5f + sy * 0.47f);
      const Vector2 dir(sx * 0.7071f, sy * 0.7071f);
      Head(v, tip + dir * 0.02f, dir, s + 0.03f, kOutline);
      Head(v, tip, dir, s, kArrow);
    }
  return v;
}

VectorSprite Income() {
  VectorSprite v(1.0f);
  // A stack of coins, a big coin in front and an arrow up.
  for (int i = 0; i < 4; ++i) {
    const float y = 0.1f + static_cast<float>(i) * 0.11f;
    v.Box(0.06f, y - 0.02f, 0.48f, y + 0.11f, kOutline, 0.05f);
    v.Box(0.08f, y, 0.46f, y + 0.09f, kGoldDark, 0.04f);
    v.Box(0.08f, y + 0.04f, 0.46f, y + 0.09f, kGold, 0.03f);
  }
  v.Disc(0.62f, 0.4f, 0.33f, kOutline);
  v.Disc(0.62f, 0.4f, 0.3f, kGoldDark);
  v.Disc(0.62f, 0.42f, 0.27f, kGold);
  v.Ring(0.62f, 0.42f, 0.2f, 0.16f, kGoldDark);
  v.Box(0.59f, 0.3f, 0.65f, 0.54f, kGoldDark, 0.02f);
  v.Ellipse(0.52f, 0.55f, 0.06f, 0.04f, kGoldLight);
  // The arrow up at the top right.
  v.Box(0.78f, 0.64f, 0.92f, 0.84f, kOutline, 0.02f);
  v.Polygon({{0.85f, 0.995f}, {0.69f, 0.8f}, {1.0f, 0.8f}}, kOutline);
  v.Box(0.8f, 0.66f, 0.9f, 0.84f, kGreen);
  Head(v, {0.85f, 0.96f}, {0.0f, 1.0f}, 0.13f, kGreen);
  return v;
}

VectorSprite Coin() {
  VectorSprite v(1.0f);
  v.Disc(0.5f, 0.5f, 0.5f, Color(0.72f, 0.62f, 0.45f, 1.0f));
  v.Disc(0.5f, 0.52f, 0.46f, Color(1.0f, 1.0f, 1.0f, 1.0f));
  v.Ring(0.5f, 0.52f, 0.33f, 0.14f, Color(0.82f, 0.74f, 0.6f, 1.0f));
  v.Box(0.45f, 0.34f, 0.55f, 0.7f, Color(0.82f, 0.74f, 0.6f, 1.0f), 0.03f);
  return v;
}

const std::vector<IconEntry>& IconTable() {
  static const std::vector<IconEntry> table = [] {
    std::vector<IconEntry> t;
    t.push_back({"upgradeiconlength", Length()});
    t.push_back({"upgradeiconscale", Scale()});
    t.push_back({"upgradeiconincome", Income()});
    t.push_back({"coinicon", Coin()});
    return t;
  }();
  return table;
}

}  // namespace

const VectorSprite* IconLibrary::Find(std::string_view sprite) {
  std::string lower(sprite);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const IconEntry& entry : IconTable())
    if (entry.name == lower) return &entry.icon;
  return nullptr;
}

std::vector<std::string_view> IconLibrary::Names() {
  std::vector<std::string_view> names;
  for (const IconEntry& entry : IconTable()) names.push_back(entry.name);
  return names;
}

}  // namespace Engine
