#include "engine/render/FlagLibrary.h"

#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace Engine {

namespace {

constexpr float W = FlagLibrary::Aspect;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kBlack{0.08f, 0.08f, 0.09f, 1.0f};
constexpr Color kRed{0.86f, 0.12f, 0.16f, 1.0f};
constexpr Color kNavy{0.0f, 0.16f, 0.45f, 1.0f};
constexpr Color kGold{1.0f, 0.8f, 0.0f, 1.0f};

struct Entry {
  std::string_view code;
  VectorSprite flag;
};

VectorSprite Horizontal(std::initializer_list<Color> stripes) {
  VectorSprite f(W);
  const float h = 1.0f / static_cast<float>(stripes.size());
  float top = 1.0f;
  for (const Color& c : stripes) {
    f.Box(0.0f, top - h, W, top, c);
    top -= h;
  }
  return f;
}

VectorSprite Vertical(std::initializer_list<Color> stripes) {
  VectorSprite f(W);
  const float w = W / static_cast<float>(stripes.size());
  float left = 0.0f;
  for (const Color& c : stripes) {
    f.Box(left, 0.0f, left + w, 1.0f, c);
    left += w;
  }
  return f;
}

// A cross whose upright stands at x, as wide as `width` (Nordic flags put it towards the hoist).
VectorSprite Nordic(Color field, Color cross, float x, float width) {
  VectorSprite f(W);
  f.Box(0.0f, 0.0f, W, 1.0f, field);
  f.Box(0.0f, 0.5f - width * 0.5f, W, 0.5f + width * 0.5f, cross);
  f.Box(x - width * 0.5f, 0.0f, x + width * 0.5f, 1.0f, cross);
  return f;
}

// The convex polygon cut to the box (Sutherland-Hodgman, one box side at a time).
std::vector<Vector2> ClipToBox(std::vector<Vector2> points, float x0, float y0, float x1, float y1) {
  auto cut = [&](auto inside, auto cross) {
    std::vector<Vector2> out;
    for (size_t i = 0; i < points.size(); ++i) {
      const Vector2 p = points[i], q = points[(i + 1) % points.size()];
      if (inside(p)) out.push_back(p);
      if (inside(p) != inside(q)) out.push_back(cross(p, q));
    }
    points = std::move(out);
  };
  auto atX = [](float x) {
    return [x](Vector2 p, Vector2 q) { return Vector2(x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)); };
  };
  auto atY = [](float y) {
    return [y](Vector2 p, Vector2 q) { return Vector2(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y); };
  };
  cut([&](Vector2 p) { return p.x >= x0; }, atX(x0));
  cut([&](Vector2 p) { return p.x <= x1; }, atX(x1));
  cut([&](Vector2 p) { return p.y >= y0; }, atY(y0));
  cut([&](Vector2 p) { return p.y <= y1; }, atY(y1));
  std::vector<Vector2> clean;
  for (Vector2 p : points)
    if (clean.empty() || !(clean.back() == p)) clean.push_back(p);
  if (clean.size() > 1 && clean.front() == clean.back()) clean.pop_back();
  return clean;
}

// The union flag over the box (x0, y0)-(x1, y1): white and red saltires, then the white-bordered red
// cross. The diagonals are clipped to the box by construction (their ends sit on its corners).
void UnionFlag(VectorSprite& f, float x0, float y0, float x1, float y1) {
  const float h = y1 - y0;
  f.Box(x0, y0, x1, y1, kNavy);
  const float white = h * 0.2f, red = h * 0.08f;
  auto diagonal = [&](Vector2 a, Vector2 b, float width, Color c) {
    const Vector2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const Vector2 n(-d.y / len * width * 0.5f, d.x / len * width * 0.5f);
    const Vector2 over = d * (width / len);
    f.Polygon(ClipToBox({a - over - n, b + over - n, b + over + n, a - over + n}, x0, y0, x1, y1), c);
  };
  const Vector2 bl(x0, y0), br(x1, y0), tl(x0, y1), tr(x1, y1);
  diagonal(bl, tr, white, kWhite);
  diagonal(br, tl, white, kWhite);
  diagonal(bl, tr, red, kRed);
  diagonal(br, tl, red, kRed);
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  const float cross = h * 0.34f, inner = h * 0.2f;
  f.Box(x0, cy - cross * 0.5f, x1, cy + cross * 0.5f, kWhite);
  f.Box(cx - cross * 0.5f, y0, cx + cross * 0.5f, y1, kWhite);
  f.Box(x0, cy - inner * 0.5f, x1, cy + inner * 0.5f, kRed);
  f.Box(cx - inner * 0.5f, y0, cx + inner * 0.5f, y1, kRed);
}

std::vector<Entry> MakeTable() {
  std::vector<Entry> table;
  auto add = [&](std::string_view code, VectorSprite flag) { table.push_back({code, std::move(flag)}); };

  // Rest of the world: a globe on deep blue.
  {
    VectorSprite f(W);
    f.Box(0.0f, 0.0f, W, 1.0f, Color(0.1f, 0.2f, 0.45f));
    f.Disc(0.75f, 0.5f, 0.38f, Color(0.3f, 0.62f, 0.95f));
    f.Ellipse(0.62f, 0.6f, 0.13f, 0.16f, Color(0.35f, 0.78f, 0.4f));
    f.Ellipse(0.88f, 0.38f, 0.12f, 0.1f, Color(0.35f, 0.78f, 0.4f));
    f.Ring(0.75f, 0.5f, 0.38f, 0.1f, kWhite);
    f.Box(0.37f, 0.485f, 1.13f, 0.515f, kWhite);
    f.Box(0.735f, 0.12f, 0.765f, 0.88f, kWhite);
    add("row", std::move(f));
  }
  {
    VectorSprite f(W);
    for (int i = 0; i < 13; ++i) {
      const float y0 = static_cast<float>(i) / 13.0f;
      f.Box(0.0f, y0, W, y0 + 1.0f / 13.0f, i % 2 == 0 ? kRed : kWhite);
    }
    f.Box(0.0f, 6.0f / 13.0f, 0.6f, 1.0f, Color(0.04f, 0.19f, 0.45f));
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) f.Star(0.09f + col * 0.14f, 0.58f + row * 0.14f, 0.05f, kWhite);
    add("us", std::move(f));
  }
  {
    VectorSprite f(W);
    UnionFlag(f, 0.0f, 0.0f, W, 1.0f);
    add("gb", std::move(f));
  }
  add("de", Horizontal({kBlack, kRed, kGold}));
  add("fr", Vertical({Color(0.0f, 0.2f, 0.58f), kWhite, Color(0.93f, 0.16f, 0.22f)}));
  add("it", Vertical({Color(0.0f, 0.57f, 0.27f), kWhite, Color(0.81f, 0.17f, 0.21f)}));
  {
    VectorSprite f(W);
    f.Box(0.0f, 0.0f, W, 1.0f, Color(0.67f, 0.08f, 0.11f));
    f.Box(0.0f, 0.25f, W, 0.75f, Color(0.95f, 0.75f, 0.0f));
    f.Box(0.3f, 0.36f, 0.48f, 0.62f, Color(0.67f, 0.08f, 0.11f), 0.04f);
    add("es", std::move(f));
  }
  {
    VectorSprite f(W);
    f.Box(0.0f, 0.0f, 0.6f, 1.0f, Color(0.0f, 0.4f, 0.0f));
    f.Box(0.6f, 0.0f, W, 1.0f, Color(1.0f, 0.0f, 0.0f));
    f.Ring(0.6f, 0.5f, 0.24f, 0.3f, Color(1.0f, 0.9f, 0.0f));
    f.Box(0.52f, 0.4f, 0.68f, 0.6f, kWhite, 0.05f);
    f.Box(0.555f, 0.44f, 0.645f, 0.56f, Color(0.0f, 0.2f, 0.6f), 0.02f);
    add("pt", std::move(f));
  }
  add("nl", Horizontal({Color(0.68f, 0.11f, 0.16f), kWhite, Color(0.13f, 0.28f, 0.55f)}));
  add("se", Nordic(Color(0.0f, 0.42f, 0.66f), Color(1.0f, 0.8f, 0.0f), 0.55f, 0.2f));
  add("pl", Horizontal({kWhite, Color(0.86f, 0.08f, 0.24f)}));
  add("ua", Horizontal({Color(0.0f, 0.36f, 0.73f), Color(1.0f, 0.84f, 0.0f)}));
  {
    VectorSprite f(W);
    const Color red(0.89f, 0.04f, 0.09f);
    f.Box(0.0f, 0.0f, W, 1.0f, red);
    f.Disc(0.56f, 0.5f, 0.25f, kWhite);
    f.Disc(0.62f, 0.5f, 0.2f, red);
    f.Star(0.9f, 0.5f, 0.12f, kWhite, 0.45f);
    add("tr", std::move(f));
  }
  {
    VectorSprite f(W);
    f.Box(0.0f, 0.0f, W, 1.0f, Color(0.0f, 0.61f, 0.23f));
    f.Polygon({{0.1f, 0.5f}, {0.75f, 0.1f}, {1.4f, 0.5f}, {0.75f, 0.9f}}, Color(1.0f, 0.87f, 0.0f));
    f.Disc(0.75f, 0.5f, 0.22f, Color(0.0f, 0.15f, 0.46f));
    f.Polygon({{0.54f, 0.5f}, {0.96f, 0.47f}, {0.96f, 0.53f}, {0.54f, 0.56f}}, kWhite);
    add("br", std::move(f));
  }
  {
    VectorSprite f = Horizontal({Color(0.45f, 0.67f, 0.87f), kWhite, Color(0.45f, 0.67f, 0.87f)});
    f.Star(0.75f, 0.5f, 0.14f, Color(0.96f, 0.71f, 0.05f), 0.6f);
    f.Disc(0.75f, 0.5f, 0.07f, Color(0.96f, 0.71f, 0.05f));
    add("ar", std::move(f));
  }
  {
    VectorSprite f = Vertical({Color(0.0f, 0.41f, 0.28f), kWhite, Color(0.81f, 0.07f, 0.15f)});
    f.Ellipse(0.75f, 0.5f, 0.12f, 0.12f, Color(0.55f, 0.36f, 0.16f));
    f.Ellipse(0.75f, 0.43f, 0.1f, 0.04f, Color(0.0f, 0.41f, 0.28f));
    add("mx", std::move(f));
  }
  {
    VectorSprite f(W);
    const Color red(0.85f, 0.0f, 0.0f);
    f.Box(0.0f, 0.0f, W, 1.0f, red);
    f.Box(0.375f, 0.0f, 1.125f, 1.0f, kWhite);
    f.Star(0.75f, 0.54f, 0.26f, red, 0.5f);
    f.Box(0.735f, 0.2f, 0.765f, 0.4f, red);
    add("ca", std::move(f));
  }
  {
    VectorSprite f(W);
    f.Box(0.0f, 0.0f, W, 1.0f, kWhite);
    f.Disc(0.75f, 0.5f, 0.3f, Color(0.74f, 0.0f, 0.18f));
    add("jp", std::move(f));
  }
  {
    VectorSprite f(W);
    const Color red(0.8f, 0.0f, 0.18f), blue(0.0f, 0.2f, 0.53f);
    f.Box(0.0f, 0.0f, W, 1.0f, kWhite);
    f.HalfDisc(0.75f, 0.5f, 0.25f, true, red);
    f.HalfDisc(0.75f, 0.5f, 0.25f, false, blue);
    f.Disc(0.625f, 0.5f, 0.125f, red);
    f.Disc(0.875f, 0.5f, 0.125f, blue);
    // The four trigrams, slanted towards the corners.
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        const Vector2 c(0.75f + sx * 0.5f, 0.5f + sy * 0.31f);
        const Vector2 along(sy * 0.07f, -sx * 0.07f * 1.0f);
        for (int bar = -1; bar <= 1; ++bar) {
          const Vector2 o(sx * bar * 0.045f, sy * bar * 0.045f);
          f.Bar(c + o - along, c + o + along, 0.03f, kBlack);
        }
      }
    add("kr", std::move(f));
  }
  {
    VectorSprite f = Horizontal({Color(1.0f, 0.6f, 0.2f), kWhite, Color(0.07f, 0.53f, 0.03f)});
    f.Ring(0.75f, 0.5f, 0.14f, 0.18f, Color(0.0f, 0.0f, 0.53f));
    f.Disc(0.75f, 0.5f, 0.035f, Color(0.0f, 0.0f, 0.53f));
    add("in", std::move(f));
  }
  {
    VectorSprite f(W);
    f.Box(0.0f, 0.0f, W, 1.0f, kNavy);
    UnionFlag(f, 0.0f, 0.5f, 0.75f, 1.0f);
    f.Star(0.375f, 0.25f, 0.14f, kWhite, 0.45f);
    f.Star(1.12f, 0.18f, 0.07f, kWhite);
    f.Star(0.95f, 0.5f, 0.06f, kWhite);
    f.Star(1.12f, 0.78f, 0.07f, kWhite);
    f.Star(1.3f, 0.56f, 0.06f, kWhite);
    add("au", std::move(f));
  }
  return table;
}

const std::vector<Entry>& Table() {
  static const std::vector<Entry> table = MakeTable();
  return table;
}

}  // namespace

const VectorSprite* FlagLibrary::Find(std::string_view code) {
  std::string lower(code);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Entry& entry : Table())
    if (entry.code == lower) return &entry.flag;
  return nullptr;
}

const VectorSprite* FlagLibrary::ForSprite(std::string_view sprite) {
  if (sprite.substr(0, SpritePrefix.size()) != SpritePrefix) return nullptr;
  const VectorSprite* flag = Find(sprite.substr(SpritePrefix.size()));
  return flag ? flag : &Unknown();
}

const VectorSprite& FlagLibrary::Unknown() {
  static const VectorSprite unknown = [] {
    VectorSprite f(W);
    f.Box(0.0f, 0.0f, W, 1.0f, Color(0.55f, 0.58f, 0.64f));
    f.Box(0.0f, 0.0f, W, 0.5f, Color(0.45f, 0.48f, 0.55f));
    f.Disc(0.75f, 0.5f, 0.2f, Color(0.85f, 0.87f, 0.9f));
    return f;
  }();
  return unknown;
}

std::vector<std::string_view> FlagLibrary::Codes() {
  std::vector<std::string_view> codes;
  for (const Entry& entry : Table()) codes.push_back(entry.code);
  return codes;
}

}  // namespace Engine
