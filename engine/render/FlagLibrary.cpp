/*
 * Draws small flags as vector sprites from constant tables and finds them by code. A table is a
 * list of steps, and Draw turns each step into calls on a VectorSprite, later steps covering
 * earlier ones. The first successful lookup builds the sprites for the whole table, and later
 * lookups return pointers into that same vector. The order of kFlags ties a code to its sprite,
 * since both are reached by one index.
 */
#include "engine/render/FlagLibrary.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

namespace Engine {

namespace {

// Flag coordinates run from 0 to W in x and from 0 to 1 in y, with y pointing up. The step tables
// write the width out as 1.5, so a change of Aspect needs their numbers changed as well.
constexpr float W = FlagLibrary::Aspect;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kRed{0.86f, 0.12f, 0.16f, 1.0f};
// In eight-bit channels this is 0x002973, the same as the ground of k_au, so the union box there
// blends into the rest of the flag.
constexpr Color kNavy{0.0f, 0.16f, 0.45f, 1.0f};

// A flag is a short list of drawing steps, kept as data: one loop draws every flag, so the table
// costs little code in the web build.
enum class Op : uint8_t {
  Box,        // v: x0 y0 x1 y1 radius
  Ellipse,    // v: cx cy rx ry
  Ring,       // v: cx cy r thickness
  Star,       // v: cx cy r inner
  Polygon,    // v: up to four points (x y), n = v[8] points
  HalfDisc,   // v: cx cy r up(1/0)
  Bar,        // v: ax ay bx by width
  Stripes,    // horizontal (v0 = 0) or vertical (v0 = 1) bands of c[0..n-1], n = v1
  Stripes13,  // thirteen bands alternating c[0] and c[1], from the bottom
  StarGrid,   // v: x0 y0 dx dy rows cols r
  Union,      // v: x0 y0 x1 y1
};

// Values a table leaves out are zero: a box without a radius has square corners, and an unused
// colour is black. Nine floats are the most a step needs, for a polygon's four points and its
// point count.
struct Step {
  Op op;
  uint32_t c[3];
  float v[9];
};

// Splits 0xRRGGBB into opaque channels from 0 to 1: 0xFF9933 gives 1.0, 0.6 and 0.2.
Color Rgb(uint32_t rgb) {
  return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
               static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
}

// The convex polygon cut to the box (Sutherland-Hodgman, one box side at a time).
std::vector<Vector2> ClipToBox(std::vector<Vector2> points, float x0, float y0, float x1, float y1) {
  // Replaces points with the part on the inner side of one line. A corner that is inside is kept,
  // and an edge with one end on each side adds its crossing point. Each call works on the result
  // of the one before, so after four calls the polygon lies within all four sides. If nothing is
  // left, the loop does not run and the result stays empty.
  auto cut = [&](auto inside, auto cross) {
    std::vector<Vector2> out;
    for (size_t i = 0; i < points.size(); ++i) {
      // The remainder joins the last corner to the first, so the closing edge is cut too.
      const Vector2 p = points[i], q = points[(i + 1) % points.size()];
      if (inside(p)) out.push_back(p);
      if (inside(p) != inside(q)) out.push_back(cross(p, q));
    }
    points = std::move(out);
  };
  // Makes the function that finds where an edge meets a vertical line. It is called only for edges
  // whose ends lie on different sides, so q.x and p.x differ and the division is defined. The edge
  // from (0, 0) to (2, 1) meets x = 0.5 at y = 0.25.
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
  // A corner lying exactly on a side counts as inside, and its edge to an outside corner crosses
  // at that same point, so the corner is pushed twice. Such repeats are dropped here, as they
  // would make edges of zero length.
  std::vector<Vector2> clean;
  for (Vector2 p : points)
    if (clean.empty() || !(clean.back() == p)) clean.push_back(p);
  // The list is a closed ring, so the last point can also repeat the first, which the loop above
  // does not compare.
  if (clean.size() > 1 && clean.front() == clean.back()) clean.pop_back();
  return clean;
}

// The union flag over the box (x0, y0)-(x1, y1): white and red saltires, then the white-bordered red
// cross. The diagonals are clipped to the box by construction (their ends sit on its corners).
void UnionFlag(VectorSprite& f, float x0, float y0, float x1, float y1) {
  // All widths scale with the height, so the same code serves the full flag and the quarter of
  // k_au. For a height of 1 the white diagonals are 0.2 wide and the red ones 0.08; for a height
  // of 0.5 they are 0.1 and 0.04.
  const float h = y1 - y0;
  f.Box(x0, y0, x1, y1, kNavy);
  const float white = h * 0.2f, red = h * 0.08f;
  auto diagonal = [&](Vector2 a, Vector2 b, float width, Color c) {
    const Vector2 d = b - a;
    // The box needs a size above zero, because the length is a divisor below.
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Half the bar's width, at right angles to the diagonal: adding and subtracting it gives the
    // bar's two long sides.
    const Vector2 n(-d.y / len * width * 0.5f, d.x / len * width * 0.5f);
    // The bar is lengthened by its own width past both corners and then cut to the box. If it
    // ended right at the corners, its square ends would leave small navy triangles there.
    const Vector2 over = d * (width / len);
    f.Polygon(ClipToBox({a - over - n, b + over - n, b + over + n, a - over + n}, x0, y0, x1, y1), c);
  };
  const Vector2 bl(x0, y0), br(x1, y0), tl(x0, y1), tr(x1, y1);
  // Both white diagonals come before either red one; otherwise the second white bar would cut
  // through the first red bar where they meet in the middle.
  diagonal(bl, tr, white, kWhite);
  diagonal(br, tl, white, kWhite);
  diagonal(bl, tr, red, kRed);
  diagonal(br, tl, red, kRed);
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // The white cross is wider than the red one by 0.14 of the height, which leaves a border of 0.07
  // on each side. With a height of 1 the horizontal white bar covers 0.33 to 0.67 and the red one
  // 0.4 to 0.6.
  const float cross = h * 0.34f, inner = h * 0.2f;
  f.Box(x0, cy - cross * 0.5f, x1, cy + cross * 0.5f, kWhite);
  f.Box(cx - cross * 0.5f, y0, cx + cross * 0.5f, y1, kWhite);
  f.Box(x0, cy - inner * 0.5f, x1, cy + inner * 0.5f, kRed);
  f.Box(cx - inner * 0.5f, y0, cx + inner * 0.5f, y1, kRed);
}

// Carries out one step. The meaning of v depends on the operation, as listed at Op, and most
// operations use only the first colour.
void Draw(VectorSprite& f, const Step& s) {
  const float* v = s.v;
  const Color c = Rgb(s.c[0]);
  switch (s.op) {
    case Op::Box:
      f.Box(v[0], v[1], v[2], v[3], c, v[4]);
      break;
    case Op::Ellipse:
      f.Ellipse(v[0], v[1], v[2], v[3], c);
      break;
    case Op::Ring:
      f.Ring(v[0], v[1], v[2], v[3], c);
      break;
    case Op::Star:
      f.Star(v[0], v[1], v[2], c, v[3]);
      break;
    case Op::Polygon: {
      std::vector<Vector2> points;
      // The count is stored as a float in the last slot and is capped at 4, since a fifth point
      // would read the count itself as a coordinate.
      for (int i = 0; i < static_cast<int>(v[8]) && i < 4; ++i) points.emplace_back(v[2 * i], v[2 * i + 1]);
      f.Polygon(std::move(points), c);
      break;
    }
    case Op::HalfDisc:
      f.HalfDisc(v[0], v[1], v[2], v[3] > 0.5f, c);
      break;
    case Op::Bar:
      f.Bar({v[0], v[1]}, {v[2], v[3]}, v[4], c);
      break;
    case Op::Stripes: {
      const int n = static_cast<int>(v[1]);
      // Capped at 3, the number of colours a step can hold.
      for (int i = 0; i < n && i < 3; ++i) {
        // Band i covers i/n to (i+1)/n of the flag. Vertical bands run from the left, while
        // horizontal ones are flipped so that the first colour is on top: with n = 3, band 0 fills
        // y from 2/3 to 1.
        const float a = static_cast<float>(i) / static_cast<float>(n), b = static_cast<float>(i + 1) / n;
        if (v[0] > 0.5f)
          f.Box(a * W, 0.0f, b * W, 1.0f, Rgb(s.c[i]));
        else
          f.Box(0.0f, 1.0f - b, W, 1.0f - a, Rgb(s.c[i]));
      }
      break;
    }
    case Op::Stripes13:
      // Even bands take the first colour, so it gets seven of the thirteen and lies at both the
      // bottom and the top.
      for (int i = 0; i < 13; ++i)
        f.Box(0.0f, static_cast<float>(i) / 13.0f, W, static_cast<float>(i + 1) / 13.0f, Rgb(s.c[i % 2]));
      break;
    case Op::StarGrid:
      // (v0, v1) is the centre of the lower left star; rows go up and columns go right.
      for (int row = 0; row < static_cast<int>(v[4]); ++row)
        for (int col = 0; col < static_cast<int>(v[5]); ++col)
          f.Star(v[0] + static_cast<float>(col) * v[2], v[1] + static_cast<float>(row) * v[3], v[6], c);
      break;
    case Op::Union:
      UnionFlag(f, v[0], v[1], v[2], v[3]);
      break;
  }
}

// The two lines span exactly the disc's diameter: 0.75 - 0.38 = 0.37 to 1.13 across, and 0.12 to
// 0.88 upward.
constexpr Step k_row[] = {{Op::Box, {0x1A3373}, {0.0f, 0.0f, 1.5f, 1.0f, 0.0f}},
                          {Op::Ellipse, {0x4D9EF2}, {0.75f, 0.5f, 0.38f, 0.38f}},
                          {Op::Ellipse, {0x59C766}, {0.62f, 0.6f, 0.13f, 0.16f}},
                          {Op::Ellipse, {0x59C766}, {0.88f, 0.38f, 0.12f, 0.1f}},
                          {Op::Ring, {0xFFFFFF}, {0.75f, 0.5f, 0.38f, 0.1f}},
                          {Op::Box, {0xFFFFFF}, {0.37f, 0.485f, 1.13f, 0.515f, 0.0f}},
                          {Op::Box, {0xFFFFFF}, {0.735f, 0.12f, 0.765f, 0.88f, 0.0f}}};
// The blue box starts at 6/13 = 0.461538, on the edge between the sixth and seventh bands, so it
// covers the top seven. The grid gives 3 rows of 4 stars, with centres from x = 0.09 to 0.51 and
// from y = 0.58 to 0.86.
constexpr Step k_us[] = {{Op::Stripes13, {0xDB1F29, 0xFFFFFF}, {}},
                         {Op::Box, {0x0A3073}, {0.0f, 0.461538f, 0.6f, 1.0f, 0.0f}},
                         {Op::StarGrid, {0xFFFFFF}, {0.09f, 0.58f, 0.14f, 0.14f, 3.0f, 4.0f, 0.05f}}};
constexpr Step k_gb[] = {{Op::Union, {}, {0.0f, 0.0f, 1.5f, 1.0f}}};
constexpr Step k_de[] = {{Op::Stripes, {0x141417, 0xDB1F29, 0xFFCC00}, {0.0f, 3.0f}}};
constexpr Step k_fr[] = {{Op::Stripes, {0x003394, 0xFFFFFF, 0xED2938}, {1.0f, 3.0f}}};
constexpr Step k_it[] = {{Op::Stripes, {0x009245, 0xFFFFFF, 0xCE2B37}, {1.0f, 3.0f}}};
constexpr Step k_es[] = {{Op::Box, {0xAB141C}, {0.0f, 0.0f, 1.5f, 1.0f, 0.0f}},
                         {Op::Box, {0xF2BF00}, {0.0f, 0.25f, 1.5f, 0.75f, 0.0f}},
                         {Op::Box, {0xAB141C}, {0.3f, 0.36f, 0.48f, 0.62f, 0.04f}}};
constexpr Step k_pt[] = {{Op::Box, {0x006600}, {0.0f, 0.0f, 0.6f, 1.0f, 0.0f}},
                         {Op::Box, {0xFF0000}, {0.6f, 0.0f, 1.5f, 1.0f, 0.0f}},
                         {Op::Ring, {0xFFE600}, {0.6f, 0.5f, 0.24f, 0.3f}},
                         {Op::Box, {0xFFFFFF}, {0.52f, 0.4f, 0.68f, 0.6f, 0.05f}},
                         {Op::Box, {0x003399}, {0.555f, 0.44f, 0.645f, 0.56f, 0.02f}}};
constexpr Step k_nl[] = {{Op::Stripes, {0xAD1C29, 0xFFFFFF, 0x21478C}, {0.0f, 3.0f}}};
constexpr Step k_se[] = {{Op::Box, {0x006BA8}, {0.0f, 0.0f, 1.5f, 1.0f, 0.0f}},
                         {Op::Box, {0xFFCC00}, {0.0f, 0.4f, 1.5f, 0.6f, 0.0f}},
                         {Op::Box, {0xFFCC00}, {0.45f, 0.0f, 0.65f, 1.0f, 0.0f}}};
// With two bands each takes half the height, and the third colour is not read.
constexpr Step k_pl[] = {{Op::Stripes, {0xFFFFFF, 0xDB143D}, {0.0f, 2.0f}}};
constexpr Step k_ua[] = {{Op::Stripes, {0x005CBA, 0xFFD600}, {0.0f, 2.0f}}};
// The crescent is a white disc partly covered by a smaller one in the ground colour. The white
// spans x from 0.31 to 0.81 and the red from 0.42 to 0.82, so the opening faces right, towards the
// star.
constexpr Step k_tr[] = {{Op::Box, {0xE30A17}, {0.0f, 0.0f, 1.5f, 1.0f, 0.0f}},
                         {Op::Ellipse, {0xFFFFFF}, {0.56f, 0.5f, 0.25f, 0.25f}},
                         {Op::Ellipse, {0xE30A17}, {0.62f, 0.5f, 0.2f, 0.2f}},
                         {Op::Star, {0xFFFFFF}, {0.9f, 0.5f, 0.12f, 0.45f}}};
constexpr Step k_br[] = {
    {Op::Box, {0x009C3B}, {0.0f, 0.0f, 1.5f, 1.0f, 0.0f}},
    {Op::Polygon, {0xFFDE00}, {0.1f, 0.5f, 0.75f, 0.1f, 1.4f, 0.5f, 0.75f, 0.9f, 4.0f}},
    {Op::Ellipse, {0x002675}, {0.75f, 0.5f, 0.22f, 0.22f}},
    {Op::Polygon, {0xFFFFFF}, {0.54f, 0.5f, 0.96f, 0.47f, 0.96f, 0.53f, 0.54f, 0.56f, 4.0f}}};
constexpr Step k_ar[] = {{Op::Stripes, {0x73ABDE, 0xFFFFFF, 0x73ABDE}, {0.0f, 3.0f}},
                         {Op::Star, {0xF5B50D}, {0.75f, 0.5f, 0.14f, 0.6f}},
                         {Op::Ellipse, {0xF5B50D}, {0.75f, 0.5f, 0.07f, 0.07f}}};
constexpr Step k_mx[] = {{Op::Stripes, {0x006847, 0xFFFFFF, 0xCF1226}, {1.0f, 3.0f}},
                         {Op::Ellipse, {0x8C5C29}, {0.75f, 0.5f, 0.12f, 0.12f}},
                         {Op::Ellipse, {0x006847}, {0.75f, 0.43f, 0.1f, 0.04f}}};
// The white box is the middle half of the width, 0.375 to 1.125. The narrow box starts below the
// star and runs up into it as a stem.
constexpr Step k_ca[] = {{Op::Box, {0xD90000}, {0.0f, 0.0f, 1.5f, 1.0f, 0.0f}},
                         {Op::Box, {0xFFFFFF}, {0.375f, 0.0f, 1.125f, 1.0f, 0.0f}},
                         {Op::Star, {0xD90000}, {0.75f, 0.54f, 0.26f, 0.5f}},
                         {Op::Box, {0xD90000}, {0.735f, 0.2f, 0.765f, 0.4f, 0.0f}}};
constexpr Step k_jp[] = {{Op::Box, {0xFFFFFF}, {0.0f, 0.0f, 1.5f, 1.0f, 0.0f}},
                         {Op::Ellipse, {0xBD002E}, {0.75f, 0.5f, 0.3f, 0.3f}}};
// The two half discs come first, then two discs of half their radius turn the straight border into
// a curve: the red one dips into the lower half on the left, the blue one rises into the upper
// half on the right. The bars follow in threes, the innermost first: lower left, upper left, lower
// right, upper right.
constexpr Step k_kr[] = {{Op::Box, {0xFFFFFF}, {0.0f, 0.0f, 1.5f, 1.0f, 0.0f}},
                         {Op::HalfDisc, {0xCC002E}, {0.75f, 0.5f, 0.25f, 1.0f}},
                         {Op::HalfDisc, {0x003387}, {0.75f, 0.5f, 0.25f, 0.0f}},
                         {Op::Ellipse, {0xCC002E}, {0.625f, 0.5f, 0.125f, 0.125f}},
                         {Op::Ellipse, {0x003387}, {0.875f, 0.5f, 0.125f, 0.125f}},
                         {Op::Bar, {0x141417}, {0.365f, 0.165f, 0.225f, 0.305f, 0.03f}},
                         {Op::Bar, {0x141417}, {0.32f, 0.12f, 0.18f, 0.26f, 0.03f}},
                         {Op::Bar, {0x141417}, {0.275f, 0.075f, 0.135f, 0.215f, 0.03f}},
                         {Op::Bar, {0x141417}, {0.225f, 0.695f, 0.365f, 0.835f, 0.03f}},
                         {Op::Bar, {0x141417}, {0.18f, 0.74f, 0.32f, 0.88f, 0.03f}},
                         {Op::Bar, {0x141417}, {0.135f, 0.785f, 0.275f, 0.925f, 0.03f}},
                         {Op::Bar, {0x141417}, {1.275f, 0.305f, 1.135f, 0.165f, 0.03f}},
                         {Op::Bar, {0x141417}, {1.32f, 0.26f, 1.18f, 0.12f, 0.03f}},
                         {Op::Bar, {0x141417}, {1.365f, 0.215f, 1.225f, 0.075f, 0.03f}},
                         {Op::Bar, {0x141417}, {1.135f, 0.835f, 1.275f, 0.695f, 0.03f}},
                         {Op::Bar, {0x141417}, {1.18f, 0.88f, 1.32f, 0.74f, 0.03f}},
                         {Op::Bar, {0x141417}, {1.225f, 0.925f, 1.365f, 0.785f, 0.03f}}};
// The ring spans y from 0.36 to 0.64, which keeps it inside the white band from 1/3 to 2/3.
constexpr Step k_in[] = {{Op::Stripes, {0xFF9933, 0xFFFFFF, 0x128807}, {0.0f, 3.0f}},
                         {Op::Ring, {0x000087}, {0.75f, 0.5f, 0.14f, 0.18f}},
                         {Op::Ellipse, {0x000087}, {0.75f, 0.5f, 0.035f, 0.035f}}};
// The union fills the upper left quarter, and the largest star is centred in the quarter below it,
// at (0.375, 0.25).
constexpr Step k_au[] = {{Op::Box, {0x002973}, {0.0f, 0.0f, 1.5f, 1.0f, 0.0f}},
                         {Op::Union, {}, {0.0f, 0.5f, 0.75f, 1.0f}},
                         {Op::Star, {0xFFFFFF}, {0.375f, 0.25f, 0.14f, 0.45f}},
                         {Op::Star, {0xFFFFFF}, {1.12f, 0.18f, 0.07f, 0.42f}},
                         {Op::Star, {0xFFFFFF}, {0.95f, 0.5f, 0.06f, 0.42f}},
                         {Op::Star, {0xFFFFFF}, {1.12f, 0.78f, 0.07f, 0.42f}},
                         {Op::Star, {0xFFFFFF}, {1.3f, 0.56f, 0.06f, 0.42f}}};

// The count is stored because a pointer to the steps no longer knows the array's length.
struct Entry {
  std::string_view code;
  const Step* steps;
  size_t count;
};

// A new flag needs its step array and a line here. Codes must be lower case, as Find lowers its
// argument but not these.
constexpr Entry kFlags[] = {
    {"row", k_row, std::size(k_row)}, {"us", k_us, std::size(k_us)}, {"gb", k_gb, std::size(k_gb)},
    {"de", k_de, std::size(k_de)},    {"fr", k_fr, std::size(k_fr)}, {"it", k_it, std::size(k_it)},
    {"es", k_es, std::size(k_es)},    {"pt", k_pt, std::size(k_pt)}, {"nl", k_nl, std::size(k_nl)},
    {"se", k_se, std::size(k_se)},    {"pl", k_pl, std::size(k_pl)}, {"ua", k_ua, std::size(k_ua)},
    {"tr", k_tr, std::size(k_tr)},    {"br", k_br, std::size(k_br)}, {"ar", k_ar, std::size(k_ar)},
    {"mx", k_mx, std::size(k_mx)},    {"ca", k_ca, std::size(k_ca)}, {"jp", k_jp, std::size(k_jp)},
    {"kr", k_kr, std::size(k_kr)},    {"in", k_in, std::size(k_in)}, {"au", k_au, std::size(k_au)},
};

const std::vector<VectorSprite>& Table() {
  // Built once, on first use, and not changed afterwards, so pointers to its elements stay valid
  // for later callers.
  static const std::vector<VectorSprite> table = [] {
    std::vector<VectorSprite> flags;
    for (const Entry& entry : kFlags) {
      VectorSprite f(W);
      for (size_t i = 0; i < entry.count; ++i) Draw(f, entry.steps[i]);
      flags.push_back(std::move(f));
    }
    return flags;
  }();
  return table;
}

}  // namespace

const VectorSprite* FlagLibrary::Find(std::string_view code) {
  std::string lower(code);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char above 127 can be.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "US" becomes "us" and matches entry 1, so sprite 1 is returned. An unknown code returns
  // without building the table.
  for (size_t i = 0; i < std::size(kFlags); ++i)
    if (kFlags[i].code == lower) return &Table()[i];
  return nullptr;
}

const VectorSprite* FlagLibrary::ForSprite(std::string_view sprite) {
  // A name shorter than the prefix gives a shorter piece, which simply does not match. The
  // comparison respects case, so "flags/us" is refused, while "Flags/US" is found.
  if (sprite.substr(0, SpritePrefix.size()) != SpritePrefix) return nullptr;
  const VectorSprite* flag = Find(sprite.substr(SpritePrefix.size()));
  return flag ? flag : &Unknown();
}

const VectorSprite& FlagLibrary::Unknown() {
  static const VectorSprite unknown = [] {
    VectorSprite f(W);
    f.Box(0.0f, 0.0f, W, 1.0f, Color(0.55f, 0.58f, 0.64f));
    // Darkens the lower half of the box drawn before it.
    f.Box(0.0f, 0.0f, W, 0.5f, Color(0.45f, 0.48f, 0.55f));
    f.Disc(0.75f, 0.5f, 0.2f, Color(0.85f, 0.87f, 0.9f));
    return f;
  }();
  return unknown;
}

std::vector<std::string_view> FlagLibrary::Codes() {
  std::vector<std::string_view> codes;
  // The views point at string literals, so they outlive the returned vector.
  for (const Entry& entry : kFlags) codes.push_back(entry.code);
  return codes;
}

}  // namespace Engine
