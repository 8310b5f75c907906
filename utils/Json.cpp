/*
 * Reads JSON by recursive descent over one shared position, _pos. NextToken skips white space and
 * classifies what comes next without consuming it; ParseByToken then hands over to the method that
 * consumes it, and ParseObject and ParseArray call back into ParseByToken for nested values.
 * Broken syntax yields null locally, while _abort, once set, ends the loops and makes ParseValue
 * discard the whole result.
 */
#include "utils/Json.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/text/NumberParser.h"
#include "utils/JsonObject.h"

namespace ZelkoUtils {
namespace {

// None stands both for the end of the text and for a word that starts no value.
enum class Token {
  None,
  CurlyOpen,
  CurlyClose,
  SquaredOpen,
  SquaredClose,
  Colon,
  Comma,
  String,
  Number,
  True,
  False,
  Null
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Ends a bare word, so in "[12,true]" the words are "12" and "true".
bool IsBreak(char c) {
  return IsSpace(c) || c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':' || c == '"';
}

// Writes one code point as one to four bytes, six bits in each continuation byte: 0x20AC becomes
// E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// An integer text as the permissive integer rules read it: [-]digits[e[+-]digits], whole and within
// 64 bits.
std::optional<int64_t> ParseWholeNumber(std::string_view text) {
  // The exponent is applied to the digits as text, so large integers are not rounded through a
  // double.
  const size_t e = text.find_first_of("eE");
  if (e == std::string_view::npos) return Engine::NumberParser::ParseInt64(text);
  std::string_view mantissa = text.substr(0, e);
  const std::optional<int32_t> exponent = Engine::NumberParser::ParseInt32(text.substr(e + 1));
  if (!exponent || mantissa.empty()) return std::nullopt;
  const bool negative = mantissa[0] == '-';
  std::string digits(negative ? mantissa.substr(1) : mantissa);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  if (*exponent >= 0) {
    // A nonzero digit followed by 20 or more zeros cannot fit 64 bits, so only a zero mantissa
    // passes. This also bounds the string built below, whatever the exponent.
    if (*exponent > 19)
      return digits.find_first_not_of('0') == std::string::npos ? std::optional<int64_t>(0) : std::nullopt;
    digits.append(static_cast<size_t>(*exponent), '0');
  } else {
    // Widened before negating, because the lowest 32-bit value has no positive counterpart.
    const size_t drop = static_cast<size_t>(-static_cast<int64_t>(*exponent));
    if (drop >= digits.size()) {
      if (digits.find_first_not_of('0') != std::string::npos) return std::nullopt;
      digits = "0";
    } else {
      // Only zeros may be cut off: "1500e-2" gives 15, while "1505e-2" is not whole and fails.
      if (digits.find_first_not_of('0', digits.size() - drop) != std::string::npos) return std::nullopt;
      digits.resize(digits.size() - drop);
    }
  }
  // The sign goes back on before parsing, since the lowest 64-bit integer has no positive
  // counterpart.
  return Engine::NumberParser::ParseInt64((negative ? "-" : "") + digits);
}

class Parser {
 public:
  explicit Parser(std::string_view text) : _text(text) {}

  JsonValue ParseValue() {
    JsonValue value = ParseByToken(NextToken());
    return _abort ? JsonValue() : value;
  }

 private:
  bool AtEnd() const { return _pos >= _text.size(); }
  char Peek() const { return _text[_pos]; }

  void SkipWhiteSpace() {
    while (!AtEnd() && IsSpace(Peek())) ++_pos;
  }

  std::string_view PeekWord() {
    size_t end = _pos;
    while (end < _text.size() && !IsBreak(_text[end])) ++end;
    return _text.substr(_pos, end - _pos);
  }

  // Leaves _pos on the token's first character, so asking again gives the same answer. Words must
  // match whole: "nullx" is None.
  Token NextToken() {
    SkipWhiteSpace();
    if (AtEnd()) return Token::None;
    switch (Peek()) {
      case '{':
        return Token::CurlyOpen;
      case '}':
        return Token::CurlyClose;
      case '[':
        return Token::SquaredOpen;
      case ']':
        return Token::SquaredClose;
      case ',':
        return Token::Comma;
      case '"':
        return Token::String;
      case ':':
        return Token::Colon;
      case '-':
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9':
        return Token::Number;
      default:
        break;
    }
    const std::string_view word = PeekWord();
    if (word == "false") return Token::False;
    if (word == "true") return Token::True;
    if (word == "null") return Token::Null;
    return Token::None;
  }

  // Expects _pos on the first character of the given token. Every token except None consumes at
  // least one character, which keeps the loop in ParseArray moving.
  JsonValue ParseByToken(Token token) {
    switch (token) {
      case Token::String:
        return JsonValue(ParseString());
      case Token::Number:
        return ParseNumber();
      case Token::CurlyOpen:
        return ParseObject();
      case Token::SquaredOpen:
        return ParseArray();
      case Token::True:
        _pos += 4;
        return JsonValue(true);
      case Token::False:
        _pos += 5;
        return JsonValue(false);
      case Token::Null:
        _pos += 4;
        return {};
      case Token::CurlyClose:
      case Token::SquaredClose:
      case Token::Colon:
      case Token::Comma:
        ++_pos;  // a stray mark where a value belongs reads as null, and the reading moves on
        return {};
      // Nothing is consumed, so an enclosing object meets None again on its next turn and ends as
      // null.
      case Token::None:
        return {};
    }
    return {};
  }

  JsonValue ParseObject() {
    // Level 64 is still read and level 65 aborts. The counter is not restored here because the
    // abort ends the whole parse.
    if (++_depth > Json::MaxDepth) {
      _abort = true;
      return {};
    }
    ++_pos;  // {
    JsonObject object;
    while (!_abort) {
      const Token token = NextToken();
      if (token == Token::None) break;
      // Commas are skipped wherever a name may stand, so doubled, trailing or absent ones make no
      // difference.
      if (token == Token::Comma) {
        ++_pos;
        continue;
      }
      if (token == Token::CurlyClose) {
        ++_pos;
        --_depth;
        return JsonValue(std::move(object));
      }
      // The object becomes null and _pos stays where reading stopped, so an enclosing list carries
      // on from there: "[{1}]" gives null, 1, null.
      if (token != Token::String) break;
      std::string name = ParseString();
      if (NextToken() != Token::Colon) break;
      ++_pos;
      JsonValue value = ParseByToken(NextToken());
      object.Set(std::move(name), std::move(value));
    }
    --_depth;
    return {};
  }

  JsonValue ParseArray() {
    if (++_depth > Json::MaxDepth) {
      _abort = true;
      return {};
    }
    ++_pos;  // [
    JsonValue::Array array;
    while (!_abort) {
      const Token token = NextToken();
      if (token == Token::None) break;
      if (token == Token::Comma) {
        ++_pos;
        continue;
      }
      if (token == Token::SquaredClose) {
        ++_pos;
        --_depth;
        return JsonValue(std::move(array));
      }
      // Stray marks become elements: "[1:2]" gives 1, null, 2.
      array.push_back(ParseByToken(token));
    }
    --_depth;
    return {};
  }

  // Moves _pos only when all four digits are valid. The subtraction cannot wrap, as callers never
  // leave _pos past the end.
  std::optional<uint32_t> ReadHex4() {
    if (_text.size() - _pos < 4) return std::nullopt;
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = _text[_pos + static_cast<size_t>(i)];
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    _pos += 4;
    return code;
  }

  std::string ParseString() {
    ++_pos;  // "
    std::string out;
    while (!AtEnd()) {
      const char c = _text[_pos++];
      if (c == '"') return out;
      if (c != '\\') {
        // Bytes are copied unchecked, so invalid UTF-8 in the text survives into the value.
        out.push_back(c);
        continue;
      }
      if (AtEnd()) break;
      const char escaped = _text[_pos++];
      switch (escaped) {
        case '"':
        case '\\':
        case '/':
          out.push_back(escaped);
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          std::optional<uint32_t> code = ReadHex4();
          if (!code) {
            _abort = true;
            return out;
          }
          // A high surrogate joins with a low one that follows directly: D83D and DE00 give
          // 0x10000 + 0xF400 + 0x200 = 0x1F600.
          if (*code >= 0xD800 && *code <= 0xDBFF && _text.substr(_pos, 2) == "\\u") {
            const size_t mark = _pos;
            _pos += 2;
            std::optional<uint32_t> low = ReadHex4();
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
              AppendUtf8(out, 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00));
              break;
            }
            // Not a pair, so the second escape is left to be read by itself on the next turn.
            _pos = mark;
          }
          // A lone surrogate has no valid UTF-8 form, so U+FFFD takes its place.
          AppendUtf8(out, *code >= 0xD800 && *code <= 0xDFFF ? 0xFFFD : *code);
          break;
        }
        default:
          break;  // an unknown escape is dropped
      }
    }
    return out;
  }

  // The whole word is consumed even when it does not parse. The "." alone picks the type: "2.5e1"
  // is a double, while "25e-1" counts as an integer, is not whole and reads 0.
  JsonValue ParseNumber() {
    const std::string_view word = PeekWord();
    _pos += word.size();
    if (word.find('.') == std::string_view::npos) return JsonValue(ParseWholeNumber(word).value_or(0));
    return JsonValue(Engine::NumberParser::ParseDouble(word).value_or(0.0));
  }

  // A view of the caller's text, which must outlive the parser; parsed strings are copies.
  std::string_view _text;
  size_t _pos = 0;
  int _depth = 0;
  bool _abort = false;
};

}  // namespace

JsonValue Json::Deserialize(std::optional<std::string_view> json) {
  if (!json) return {};
  return Parser(*json).ParseValue();
}

}  // namespace ZelkoUtils
