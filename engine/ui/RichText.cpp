/*
 * Turns tagged text into styled runs in one left-to-right pass, and filters tags by the same
 * bracket rule. The parser keeps a stack per kind of style: opening tags push, closing tags pop,
 * and text takes the tops of the stacks or the base style. StripTags goes through Parse, while
 * KeepTags scans for itself, so both scanners must agree on where a tag ends.
 */
#include "engine/ui/RichText.h"

#include <optional>

#include "engine/math/ColorUtility.h"

namespace Engine {

namespace {

// Folds ASCII letters only, so the locale has no say and UTF-8 bytes pass unchanged.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// `expected` must already be lower case, because only `name` is folded.
bool NameIs(std::string_view name, std::string_view expected) {
  if (name.size() != expected.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (Lower(name[i]) != expected[i]) return false;
  return true;
}

// Strips one matching pair of quotes. The length check keeps a lone quote from counting as both
// ends.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Digits with an optional fraction, written the same in every locale.
std::optional<float> ParseUnsigned(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0.0, scale = 1.0;
  bool digits = false, fraction = false;
  for (char c : text) {
    // A second dot fails this test and the digit test, so "1.2.3" is refused.
    if (c == '.' && !fraction) {
      fraction = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (fraction) {
        scale /= 10.0;
        value += (c - '0') * scale;
      } else {
        value = value * 10.0 + (c - '0');
      }
      // Checked after every digit, so a long row of digits is refused before the value can
      // overflow.
      if (value > 1e6) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return static_cast<float>(value);
}

// With a base size of 36, "+4" gives 40, "-4" gives 32, "50%" gives 18 and "20px" gives 20. The
// sign is tested first, so "+50%" is refused at its percent sign.
std::optional<float> ParseSize(std::string_view value, float baseSize) {
  value = Unquote(value);
  if (value.empty()) return std::nullopt;
  std::optional<float> size;
  char sign = value.front();
  if (sign == '+' || sign == '-') {
    std::optional<float> n = ParseUnsigned(value.substr(1));
    if (n) size = sign == '+' ? baseSize + *n : baseSize - *n;
  } else if (value.back() == '%') {
    std::optional<float> n = ParseUnsigned(value.substr(0, value.size() - 1));
    if (n) size = baseSize * *n / 100.0f;
  } else {
    if (value.size() > 2 && NameIs(value.substr(value.size() - 2), "px")) value.remove_suffix(2);
    size = ParseUnsigned(value);
  }
  // A relative size can fall to zero or below: "-40" on a base of 36 gives -4 and is refused.
  if (!size || !(*size > 0.0f)) return std::nullopt;
  return size;
}

// Good for one text only: Run moves the runs out and leaves the stacks as the text ended.
class Parser {
 public:
  explicit Parser(const RichText::Style& base) : _base(base) {}

  std::vector<TextRun> Run(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '<') {
        size_t close = text.find('>', i + 1);
        // With no further '<' this is npos, the largest value, so the test below still passes. In
        // "<a <b>" the second '<' comes before the '>', so the first stays literal and "<b>" is
        // read as a tag.
        size_t reopen = text.find('<', i + 1);
        if (close != std::string_view::npos && reopen > close && Apply(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      // Goes byte by byte; the bytes of a multi-byte character share one style and so join in one
      // run.
      Append(text.substr(i, 1));
      ++i;
    }
    return std::move(_runs);
  }

 private:
  // Returns false with no state changed, and the caller then shows the tag as text.
  bool Apply(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') {
      std::string_view name = tag.substr(1);
      if (NameIs(name, "b")) return Pop(_bold);
      if (NameIs(name, "color")) return Pop(_colors);
      if (NameIs(name, "size")) return Pop(_sizes);
      if (NameIs(name, "link")) return Pop(_links);
      return false;
    }
    if (NameIs(tag, "b")) {
      _bold.push_back(true);
      return true;
    }
    if (NameIs(tag, "br")) {
      Append("\n");
      return true;
    }
    size_t eq = tag.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
    if (NameIs(name, "color")) {
      std::optional<Color> color = ColorUtility::TryParseHtmlString(Unquote(value));
      if (!color) return false;
      _colors.push_back(*color);
      return true;
    }
    if (NameIs(name, "size")) {
      // Percentages and offsets refer to the label's size, not the enclosing tag's, so nested
      // "50%" tags do not multiply.
      std::optional<float> size = ParseSize(value, _base.size);
      if (!size) return false;
      _sizes.push_back(*size);
      return true;
    }
    if (NameIs(name, "link")) {
      std::string_view id = Unquote(value);
      // An empty link in a run means no link, so an empty id cannot be one.
      if (id.empty()) return false;
      _links.emplace_back(id);
      return true;
    }
    return false;
  }

  // Returns true even on an empty stack, so a stray closing tag is swallowed and not shown.
  template <class T>
  static bool Pop(std::vector<T>& stack) {
    if (!stack.empty()) stack.pop_back();
    return true;
  }

  // Extends the last run when all four style fields match, so a tag pair that changes nothing does
  // not split a run.
  void Append(std::string_view chars) {
    TextRun style;
    style.color = _colors.empty() ? _base.color : _colors.back();
    style.size = _sizes.empty() ? _base.size : _sizes.back();
    style.bold = _base.bold || !_bold.empty();
    style.link = _links.empty() ? std::string() : _links.back();
    if (!_runs.empty()) {
      TextRun& last = _runs.back();
      if (last.color == style.color && last.size == style.size && last.bold == style.bold &&
          last.link == style.link) {
        last.text += chars;
        return;
      }
    }
    style.text = std::string(chars);
    _runs.push_back(std::move(style));
  }

  RichText::Style _base;
  std::vector<Color> _colors;
  std::vector<float> _sizes;
  // Only the depth counts; the stored values are not read.
  std::vector<bool> _bold;
  std::vector<std::string> _links;
  std::vector<TextRun> _runs;
};

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const Style& base) {
  return Parser(base).Run(text);
}

std::string RichText::KeepTags(std::string_view text, std::initializer_list<std::string_view> keep) {
  // Must name the same tags as Apply, or the two scanners would disagree on what a tag is.
  static constexpr std::string_view Known[] = {"b", "br", "color", "size", "link"};
  std::string kept;
  kept.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      // The parser's own reading: a tag runs to the first '>' with no '<' before it.
      const size_t close = text.find('>', i + 1);
      const size_t reopen = text.find('<', i + 1);
      if (close != std::string_view::npos && reopen > close) {
        std::string_view name = text.substr(i + 1, close - i - 1);
        if (!name.empty() && name.front() == '/') name.remove_prefix(1);
        // Without '=' find gives npos and the whole name is kept.
        name = name.substr(0, name.find('='));
        bool known = false, allowed = false;
        for (std::string_view k : Known) known = known || NameIs(name, k);
        for (std::string_view k : keep) allowed = allowed || NameIs(name, k);
        if (known && !allowed) {
          i = close + 1;
          continue;
        }
      }
    }
    kept += text[i];
    ++i;
  }
  return kept;
}

std::string RichText::StripTags(std::string_view text) {
  std::string plain;
  for (const TextRun& run : Parse(text, Style{})) plain += run.text;
  return plain;
}

}  // namespace Engine
