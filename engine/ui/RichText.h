#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/TextRun.h"

namespace Engine {

// The rich-text subset of text labels. Tags, names in any case:
//   <b> </b>                          bold
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=name> (also #RGB, #RGBA, quoted values) </color>
//   <size=N> <size=Npx> <size=N%> (of the label's size) <size=+N> <size=-N> (relative to it) </size>
//   <link=id> <link="id"> </link>     a tappable range; the id is handed back by hit tests
//   <br>                              a line break
// Opening tags nest; a closing tag ends the innermost one of its kind (one with nothing open is
// dropped). Anything else in angle brackets, and a tag with a value that does not parse, stays as
// literal text. Never fails: any input gives runs.
class RichText {
 public:
  struct Style {
    Color color = Color::White();
    float size = 36.0f;
    bool bold = false;
  };

  RichText() = delete;

  // Adjacent characters with the same style share a run; no run is empty.
  static std::vector<TextRun> Parse(std::string_view text, const Style& base);
  // The text with every tag of the subset above removed unless its name (lower case) is in `keep`;
  // the text between removed tags stays. For texts from outside the game, e.g. keep {"b", "color"}
  // so that no link or size comes with them. Everything else is kept as it is.
  static std::string KeepTags(std::string_view text, std::initializer_list<std::string_view> keep);
  // The text as shown: tags removed, literal brackets kept.
  static std::string StripTags(std::string_view text);
};

}  // namespace Engine
