#pragma once

#include <string>

#include "engine/math/Color.h"

namespace Engine {

// A stretch of text drawn in one style: what rich text parses into, and what the renderer draws.
struct TextRun {
  std::string text;  // UTF-8, tags removed; may hold line breaks
  Color color;
  float size = 0.0f;
  bool bold = false;
  std::string link;  // the id of the enclosing <link>, empty outside links

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

}  // namespace Engine
