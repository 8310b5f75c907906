/*
 * Turns a sprite's name into the way it is drawn. Flags and icons are looked up first, then the
 * name is searched for known words, and a name that matches nothing becomes a rounded rectangle.
 */
#include "engine/render/SpriteLibrary.h"

#include <cctype>

#include "engine/render/FlagLibrary.h"
#include "engine/render/IconLibrary.h"

namespace Engine {

namespace {

// Only the name is lowercased, so `word` must be given in lower case. It matches anywhere in the
// name, even inside a longer word.
bool Has(std::string_view name, std::string_view word) {
  for (size_t i = 0; i + word.size() <= name.size(); ++i) {
    size_t k = 0;
    while (k < word.size() && std::tolower(static_cast<unsigned char>(name[i + k])) == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

}  // namespace

SpriteLibrary::Look SpriteLibrary::Find(std::string_view sprite) {
  if (sprite.empty()) return {};
  const VectorSprite* vector = FlagLibrary::ForSprite(sprite);
  if (!vector) vector = IconLibrary::Find(sprite);
  if (vector) {
    Look look;
    look.vector = vector;
    return look;
  }
  if (Has(sprite, "hand")) return {SpriteShape::Hand, 0.0f, 0.0f, true};
  // The order of the tests decides names with several words: "coin_ring" is a ring, not an
  // ellipse.
  if (Has(sprite, "ring")) return {SpriteShape::Ring, 0.0f, 0.18f, false};
  for (std::string_view round : {"circle", "dot", "coin", "icon", "emoji"})
    if (Has(sprite, round)) return {SpriteShape::Ellipse, 0.0f, 0.0f, false};
  if (Has(sprite, "arrow") || Has(sprite, "indicator")) return {SpriteShape::Triangle, 0.0f, 0.0f, true};
  if (Has(sprite, "shadow")) return {SpriteShape::SoftDisc, 0.0f, 0.0f, false};
  for (std::string_view plain : {"square", "white", "fill"})
    if (Has(sprite, plain)) return {};
  return {SpriteShape::RoundedRect, 0.22f, 0.0f, false};
}

}  // namespace Engine
