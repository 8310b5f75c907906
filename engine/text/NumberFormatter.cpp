/*
 * Turns numbers into text by a format string and a culture. Each public method builds a
 * DecimalNumber, so the layout code works on decimal digits and not on the binary value; NaN and
 * the infinities leave early with the culture's symbols. ParseSpecifier decides the route: a
 * letter with optional digits is a standard format, other text goes to FormatCustom as a pattern.
 * Both routes round the number in place before writing and look at the sign afterwards, so a value
 * that rounds to zero gets no minus.
 */
#include "engine/text/NumberFormatter.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "engine/text/DecimalNumber.h"
#include "engine/text/FormatException.h"

namespace Engine {
namespace {

using detail::DecimalNumber;

// Significant digits used at first and the larger number that is enough to identify a value: 17
// for a double, 9 for a float. The integer ones, 19 and 20, are the longest magnitudes of their
// types, so plain "G" shows integers in full.
constexpr int kDoublePrecision = 15;
constexpr int kDoubleRoundTripPrecision = 17;
constexpr int kSinglePrecision = 7;
constexpr int kSingleRoundTripPrecision = 9;
constexpr int kInt64Precision = 19;
constexpr int kUInt64Precision = 20;
constexpr char kPerMille[] = "\xE2\x80\xB0";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A standard format is one letter and at most two digits; letter 0 marks a custom format.
struct Specifier {
  char letter;
  int digits;
};

// Empty means "G", and -1 means no precision given. "N2" gives N and 2; "#,##0" starts with no
// letter and "F2 m" has text after the digits, so both are custom. A lone letter counts as
// standard even when no case handles it.
Specifier ParseSpecifier(std::string_view format) {
  if (format.empty()) return {'G', -1};
  if (!IsLetter(format[0])) return {0, -1};
  size_t i = 1;
  int digits = -1;
  if (i < format.size() && IsDigit(format[i])) {
    digits = format[i++] - '0';
    while (i < format.size() && IsDigit(format[i])) {
      digits = digits * 10 + (format[i++] - '0');
      // Stopping once the value has two digits leaves a third one unread, so "F123" ends up as
      // custom.
      if (digits >= 10) break;
    }
  }
  if (i == format.size()) return {format[0], digits};
  return {0, -1};
}

bool IsPerMille(std::string_view format, size_t at) {
  return format.substr(at, 3) == kPerMille;
}

void AppendExponent(std::string& out, const CultureInfo& culture, int value, char expChar, int minDigits,
                    bool positiveSign) {
  out += expChar;
  long long magnitude = value;
  if (magnitude < 0) {
    out += culture.NegativeSign();
    magnitude = -magnitude;
  } else if (positiveSign) {
    out += culture.PositiveSign();
  }
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
  int length = static_cast<int>(end - buffer);
  if (length < minDigits) out.append(static_cast<size_t>(minDigits - length), '0');
  out.append(buffer, end);
}

// Digits of the integer part with separators by the culture's group sizes, counted from the right.
void AppendGrouped(std::string& out, const std::string& integer, const CultureInfo& culture) {
  const std::vector<int>& sizes = culture.NumberGroupSizes();
  std::vector<size_t> cuts;  // digits to the right of each separator
  if (!sizes.empty() && !culture.NumberGroupSeparator().empty()) {
    size_t index = 0;
    int size = sizes[0];
    size_t total = 0;
    // Strictly less, so no separator lands before the first digit. With sizes {3, 2}, "1234567"
    // gets cuts at 3 and 5 and becomes "12,34,567"; 5 + 2 reaches the full length and ends the
    // loop. A size of 0 ends it too.
    while (size > 0 && total + static_cast<size_t>(size) < integer.size()) {
      total += static_cast<size_t>(size);
      cuts.push_back(total);
      if (index + 1 < sizes.size()) size = sizes[++index];
    }
  }
  for (size_t i = 0; i < integer.size(); ++i) {
    out += integer[i];
    size_t right = integer.size() - i - 1;
    for (size_t cut : cuts) {
      if (cut == right) out += culture.NumberGroupSeparator();
    }
  }
}

// Expects a number already rounded to maxDigits decimals and writes no sign. The stored digits
// lack trailing zeros, so both parts fill up with '0': "12345" at scale 4 with two decimals gives
// 1234.50.
void FormatFixed(std::string& out, const DecimalNumber& number, int maxDigits, const CultureInfo& culture,
                 bool grouped) {
  int digPos = number.scale;
  size_t cur = 0;
  if (digPos > 0) {
    std::string integer;
    integer.reserve(static_cast<size_t>(digPos));
    for (int i = 0; i < digPos; ++i) integer += cur < number.digits.size() ? number.digits[cur++] : '0';
    if (grouped) {
      AppendGrouped(out, integer, culture);
    } else {
      out += integer;
    }
  } else {
    out += '0';
  }
  if (maxDigits > 0) {
    out += culture.NumberDecimalSeparator();
    // A negative scale means zeros right after the point: "1" at scale -1 with two decimals writes
    // one zero, then the 1, giving 0.01.
    if (digPos < 0) {
      int zeroes = std::min(-digPos, maxDigits);
      out.append(static_cast<size_t>(zeroes), '0');
      maxDigits -= zeroes;
    }
    for (; maxDigits > 0; --maxDigits) out += cur < number.digits.size() ? number.digits[cur++] : '0';
  }
}

// maxDigits counts the digit before the point too, so "E2" arrives as 3 and 1234.5 gives
// 1.23E+003. With 1 there is no fraction and no separator.
void FormatScientific(std::string& out, const DecimalNumber& number, int maxDigits,
                      const CultureInfo& culture, char expChar) {
  size_t cur = 0;
  out += cur < number.digits.size() ? number.digits[cur++] : '0';
  if (maxDigits != 1) out += culture.NumberDecimalSeparator();
  while (--maxDigits > 0) out += cur < number.digits.size() ? number.digits[cur++] : '0';
  int exponent = number.IsZero() ? 0 : number.scale - 1;
  AppendExponent(out, culture, exponent, expChar, 3, true);
}

void FormatGeneral(std::string& out, const DecimalNumber& number, int maxDigits, const CultureInfo& culture,
                   char expChar, bool suppressScientific) {
  int digPos = number.scale;
  bool scientific = false;
  // Plain notation holds from 0.0001 (scale -3) up to maxDigits integer digits. With 15, 1E+15 has
  // scale 16 and turns scientific, while 1E+14 is written out.
  if (!suppressScientific && (digPos > maxDigits || digPos < -3)) {
    digPos = 1;
    scientific = true;
  }
  size_t cur = 0;
  if (digPos > 0) {
    do {
      out += cur < number.digits.size() ? number.digits[cur++] : '0';
    } while (--digPos > 0);
  } else {
    out += '0';
  }
  // Nothing is padded here: the separator appears only if digits are left or zeros must precede
  // them, so 5 stays "5" and 0.05 gets one zero after the separator.
  if (cur < number.digits.size() || digPos < 0) {
    out += culture.NumberDecimalSeparator();
    for (; digPos < 0; ++digPos) out += '0';
    while (cur < number.digits.size()) out += number.digits[cur++];
  }
  if (scientific) AppendExponent(out, culture, number.scale - 1, expChar, 2, true);
}

std::string FormatStandard(DecimalNumber& number, char letter, int maxDigits, const CultureInfo& culture) {
  std::string out;
  switch (letter) {
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      if (maxDigits < 0) maxDigits = culture.NumberDecimalDigits();
      // Scale plus decimals is the count of digits to keep: 1234.567 at scale 4 with two decimals
      // keeps 6. The sign is read after this, as Round clears it when nothing is left: -0.001 as
      // "F2" is 0.00.
      number.Round(number.scale + maxDigits);
      if (number.negative) out += culture.NegativeSign();
      FormatFixed(out, number, maxDigits, culture, letter == 'N' || letter == 'n');
      return out;
    }
    case 'E':
    case 'e': {
      if (maxDigits < 0) maxDigits = 6;
      ++maxDigits;
      number.Round(maxDigits);
      if (number.negative) out += culture.NegativeSign();
      FormatScientific(out, number, maxDigits, culture, letter);
      return out;
    }
    case 'G':
    case 'g': {
      bool enableRounding = true;
      if (maxDigits < 1) {
        // A scaled integer with plain "G" shows all its digits and stays out of scientific
        // notation. "G0" arrives as 0, not -1, and takes the number's own precision like the other
        // sources.
        if (number.source == DecimalNumber::Source::Decimal && maxDigits == -1) {
          enableRounding = false;
        } else {
          maxDigits = number.precision;
        }
      }
      if (enableRounding) number.Round(maxDigits);
      if (number.negative) out += culture.NegativeSign();
      FormatGeneral(out, number, maxDigits, culture, letter == 'G' ? 'E' : 'e', !enableRounding);
      return out;
    }
    case 'D':
    case 'd': {
      if (number.source != DecimalNumber::Source::Integer) break;
      std::string digits;
      // The scale is the number of integer digits, and trimmed zeros are put back: 1500 is stored
      // as "15" with scale 4. Zero has scale 0 and gets its single '0' below. Padding goes after
      // the sign, so -42 as "D5" is -00042.
      for (int i = 0; i < number.scale; ++i) {
        char digit = number.DigitAt(static_cast<size_t>(i));
        digits += digit != '\0' ? digit : '0';
      }
      if (digits.empty()) digits.push_back('0');
      if (number.negative) out += culture.NegativeSign();
      if (maxDigits > static_cast<int>(digits.size()))
        out.append(static_cast<size_t>(maxDigits) - digits.size(), '0');
      out += digits;
      return out;
    }
    default:
      break;
  }
  throw FormatException(std::string("Unsupported number format specifier '") + letter + "'");
}

// Start of the section to use: 0 positive, 1 negative, 2 zero; a missing or empty section gives 0.
size_t FindSection(std::string_view format, int section) {
  if (section == 0) return 0;
  size_t src = 0;
  while (true) {
    if (src >= format.size()) return 0;
    char ch = format[src++];
    switch (ch) {
      case '\'':
      // A semicolon in quoted text or after a backslash does not end a section, so both are
      // skipped.
      case '"':
        while (src < format.size() && format[src] != '\0' && format[src++] != ch) {
        }
        break;
      case '\\':
        if (src < format.size() && format[src] != '\0') ++src;
        break;
      case ';':
        if (--section != 0) break;
        // In "0.0;(0.0);none" section 1 starts at 4 and section 2 at 10. A section found here
        // cannot start at 0, so FormatCustom can take 0 to mean the first one.
        if (src < format.size() && format[src] != '\0' && format[src] != ';') return src;
        return 0;
      case '\0':
        return 0;
      default:
        break;
    }
  }
}

// Works in two passes over the chosen section. The first counts placeholders, finds the point,
// forced zeros, commas, percent signs and exponent, and rounds the number to fit; the second
// writes, taking digits as it meets placeholders. Both must step over quotes, escapes and
// exponents alike, or the counts stop matching the output.
std::string FormatCustom(DecimalNumber& number, std::string_view format, const CultureInfo& info) {
  int digitCount = 0;
  int decimalPos = -1;
  int firstDigit = 0;
  int lastDigit = 0;
  bool scientific = false;
  int thousandPos = -1;
  int thousandCount = 0;
  bool thousandSeps = false;
  int scaleAdjust = 0;
  const size_t size = format.size();

  size_t section = FindSection(format, number.IsZero() ? 2 : number.negative ? 1 : 0);
  while (true) {
    digitCount = 0;
    decimalPos = -1;
    firstDigit = std::numeric_limits<int>::max();
    lastDigit = 0;
    scientific = false;
    thousandPos = -1;
    thousandSeps = false;
    scaleAdjust = 0;
    size_t src = section;
    while (src < size) {
      char ch = format[src++];
      if (ch == '\0' || ch == ';') break;
      switch (ch) {
        case '#':
          ++digitCount;
          break;
        case '0':
          // firstDigit counts the placeholders before the first '0', and lastDigit those up to and
          // including the last. "#,##0.00" gives 3 and 6, with decimalPos 4.
          if (firstDigit == std::numeric_limits<int>::max()) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          // Commas count only after a placeholder and before the point. A run at one place adds to
          // thousandCount; a comma at a second place means grouping is wanted.
          if (digitCount > 0 && decimalPos < 0) {
            if (thousandPos >= 0) {
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = true;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%':
          scaleAdjust += 2;
          break;
        case '\'':
        case '"':
          while (src < size && format[src] != '\0' && format[src++] != ch) {
          }
          break;
        case '\\':
          if (src < size && format[src] != '\0') ++src;
          break;
        case 'E':
        case 'e':
          if ((src < size && format[src] == '0') ||
              (src + 1 < size && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
            while (++src < size && format[src] == '0') {
            }
            scientific = true;
          }
          break;
        default:
          if (IsPerMille(format, src - 1)) {
            scaleAdjust += 3;
            src += 2;
          }
          break;
      }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
      // Commas at the end of the integer placeholders divide by a thousand each: "0,," shows
      // 1234567 as 1. Commas further left ask for group separators.
      if (thousandPos == decimalPos) {
        scaleAdjust -= thousandCount * 3;
      } else {
        thousandSeps = true;
      }
    }
    if (!number.IsZero()) {
      number.scale += scaleAdjust;
      // The digits to keep: with "0.00" a number at scale 4 keeps 4 + 3 - 1 = 6, since integer
      // digits beyond the placeholders are still shown. In scientific form there is one digit per
      // placeholder.
      int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
      number.Round(pos);
      // A number that rounds to nothing changes to the zero section, so 0.01 with "0.0;;zero"
      // gives "zero". That section needs its own counts, hence another round, which is the last
      // because zero takes the other branch.
      if (number.IsZero()) {
        size_t zeroSection = FindSection(format, 2);
        if (zeroSection != section) {
          section = zeroSection;
          continue;
        }
      }
    } else {
      number.scale = 0;
    }
    break;
  }

  // From here both are relative to the point: firstDigit is how many integer places must show,
  // lastDigit is minus the number of decimals that must. "#,##0.00" gives 1 and -2.
  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos;
  int adjust;
  if (scientific) {
    digPos = decimalPos;
    adjust = 0;
  } else {
    // digPos is the integer place about to be written, counting down to 0 at the point. adjust is
    // the surplus of integer digits over placeholders or, if negative, the places to pass before
    // the first digit: 42 in "0000" gives digPos 4 and adjust -2.
    digPos = number.scale > decimalPos ? number.scale : decimalPos;
    adjust = number.scale - decimalPos;
  }

  // Where separators go, as counts of integer digits to their right, innermost last.
  std::vector<int> thousandsSepPos;
  int thousandsSepCtr = -1;
  if (thousandSeps && !info.NumberGroupSeparator().empty()) {
    const std::vector<int>& groupDigits = info.NumberGroupSizes();
    size_t groupSizeIndex = 0;
    int groupTotalSizeCount = groupDigits.empty() ? 0 : groupDigits[0];
    int groupSize = groupTotalSizeCount;
    // Integer digits that will really show, forced zeros included: 42 in "#,##0" has two and gets
    // no separator, but in "0,000" firstDigit is 4 and the result is 0,042.
    int totalDigits = digPos + (adjust < 0 ? adjust : 0);
    int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
    while (numDigits > groupTotalSizeCount) {
      if (groupSize <= 0) break;
      thousandsSepPos.push_back(groupTotalSizeCount);
      ++thousandsSepCtr;
      if (groupSizeIndex + 1 < groupDigits.size()) groupSize = groupDigits[++groupSizeIndex];
      groupTotalSizeCount += groupSize;
    }
  }

  std::string out;
  // A negative number with its own section gets no automatic sign; that section supplies its own
  // marks, such as parentheses.
  if (number.negative && section == 0) out += info.NegativeSign();

  const std::string& digits = number.digits;
  size_t cur = 0;
  // Positions were pushed from the point outwards, so the counter starts at the leftmost separator
  // and moves down. It must run before digPos is lowered for the digit just written.
  auto separatorAfterDigit = [&]() {
    if (thousandSeps && digPos > 1 && thousandsSepCtr >= 0 &&
        digPos == thousandsSepPos[static_cast<size_t>(thousandsSepCtr)] + 1) {
      out += info.NumberGroupSeparator();
      --thousandsSepCtr;
    }
  };
  bool decimalWritten = false;
  size_t src = section;
  while (src < size) {
    char ch = format[src++];
    if (ch == '\0' || ch == ';') break;
    // Literal text ahead of the placeholder is already out: 1234 in "$0" has adjust 3, so "$"
    // comes first, then 123 here and 4 from the '0' itself.
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      // The integer digits the format has no placeholders for all come out at the first placeholder.
      while (adjust > 0) {
        out += cur < digits.size() ? digits[cur++] : '0';
        separatorAfterDigit();
        --digPos;
        --adjust;
      }
    }
    switch (ch) {
      case '#':
      case '0': {
        char c;
        // Places to the left of the number's first digit: '0' where firstDigit demands one,
        // otherwise nothing. 0.05 in "0.00" passes two such places before its 5.
        if (adjust < 0) {
          ++adjust;
          c = digPos <= firstDigit ? '0' : '\0';
        } else {
          // Past the last digit, zeros go on as far as lastDigit asks: 1.5 gives 1.50 in "0.00"
          // and 1.5 in "0.##".
          c = cur < digits.size() ? digits[cur++] : (digPos > lastDigit ? '0' : '\0');
        }
        if (c != '\0') {
          out += c;
          separatorAfterDigit();
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;
        // Leaves out a separator with nothing after it: 5 in "0.##" is just 5.
        if (lastDigit < 0 || (decimalPos < digitCount && cur < digits.size())) {
          out += info.NumberDecimalSeparator();
          decimalWritten = true;
        }
        break;
      case '%':
        out += info.PercentSymbol();
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (src < size && format[src] != '\0' && format[src] != ch) out += format[src++];
        if (src < size && format[src] != '\0') ++src;
        break;
      case '\\':
        if (src < size && format[src] != '\0') out += format[src++];
        break;
      case 'E':
      case 'e': {
        if (!scientific) {
          out += ch;
          if (src < size) {
            if (format[src] == '+' || format[src] == '-') out += format[src++];
            while (src < size && format[src] == '0') out += format[src++];
          }
          break;
        }
        bool positiveSign = false;
        int minDigits = 0;
        if (src < size && format[src] == '0') {
          ++minDigits;
        } else if (src + 1 < size && format[src] == '+' && format[src + 1] == '0') {
          positiveSign = true;
        } else if (src + 1 < size && format[src] == '-' && format[src + 1] == '0') {
          // "E-0": a sign for negative exponents only.
        } else {
          out += ch;
          break;
        }
        while (++src < size && format[src] == '0') ++minDigits;
        if (minDigits > 10) minDigits = 10;
        // The digits before the point are taken off the scale: 1234.5 in "0.00E+00" has 4 - 1 = 3
        // and gives 1.23E+03.
        int exponent = number.IsZero() ? 0 : number.scale - decimalPos;
        AppendExponent(out, info, exponent, ch, minDigits, positiveSign);
        scientific = false;
        break;
      }
      default:
        if (IsPerMille(format, src - 1)) {
          out += info.PerMilleSymbol();
          src += 2;
        } else {
          out += ch;
        }
        break;
    }
  }
  return out;
}

std::string FormatSpecial(const DecimalNumber& number, const CultureInfo& culture) {
  if (number.kind == DecimalNumber::Kind::NaN) return culture.NaNSymbol();
  return number.negative ? culture.NegativeInfinitySymbol() : culture.PositiveInfinitySymbol();
}

std::string FormatNumber(DecimalNumber& number, Specifier specifier, std::string_view format,
                         const CultureInfo& culture) {
  if (specifier.letter == 0) return FormatCustom(number, format, culture);
  return FormatStandard(number, specifier.letter, specifier.digits, culture);
}

std::string FormatFloating(double value, bool single, std::string_view format, const CultureInfo& culture) {
  Specifier specifier = ParseSpecifier(format);
  const int precision = single ? kSinglePrecision : kDoublePrecision;
  const int roundTripPrecision = single ? kSingleRoundTripPrecision : kDoubleRoundTripPrecision;
  if (specifier.letter == 'R' || specifier.letter == 'r') {
    DecimalNumber number = DecimalNumber::FromDouble(value, precision);
    if (number.kind != DecimalNumber::Kind::Finite) return FormatSpecial(number, culture);
    // Reads the shorter digits back to see if they identify the value; the exponent is scale minus
    // length because DecimalToDouble takes the digits as an integer. 0.1 passes with 15 digits,
    // while 0.1 + 0.2 does not and comes out with 17 as 0.30000000000000004.
    auto back = detail::DecimalToDouble(
        number.negative, number.digits,
        static_cast<std::int64_t>(number.scale) - static_cast<std::int64_t>(number.digits.size()));
    bool readsBack =
        back && (single ? static_cast<float>(*back) == static_cast<float>(value) : *back == value);
    if (!readsBack) number = DecimalNumber::FromDouble(value, roundTripPrecision);
    return FormatStandard(number, 'G', readsBack ? precision : roundTripPrecision, culture);
  }
  int digits = precision;
  // "E" shows one digit more than its precision, so "E14" still fits in 15 significant digits and
  // "E15" does not.
  if ((specifier.letter == 'E' || specifier.letter == 'e') && specifier.digits > precision - 1)
    digits = roundTripPrecision;
  if ((specifier.letter == 'G' || specifier.letter == 'g') && specifier.digits > precision)
    digits = roundTripPrecision;
  if (specifier.letter == 'D' || specifier.letter == 'd')
    throw FormatException("Unsupported number format specifier 'D' for a floating-point value");
  // Fixed and custom formats start from 15 significant digits, or 7 for a float; places beyond
  // those are filled with zeros.
  DecimalNumber number = DecimalNumber::FromDouble(value, digits);
  if (number.kind != DecimalNumber::Kind::Finite) return FormatSpecial(number, culture);
  return FormatNumber(number, specifier, format, culture);
}

std::string FormatInteger(DecimalNumber number, std::string_view format, const CultureInfo& culture) {
  Specifier specifier = ParseSpecifier(format);
  if (specifier.letter == 'R' || specifier.letter == 'r')
    throw FormatException("Unsupported number format specifier 'R' for an integer");
  return FormatNumber(number, specifier, format, culture);
}

}  // namespace

std::string NumberFormatter::FormatDouble(double value, std::string_view format, const CultureInfo& culture) {
  return FormatFloating(value, false, format, culture);
}

std::string NumberFormatter::FormatSingle(float value, std::string_view format, const CultureInfo& culture) {
  return FormatFloating(static_cast<double>(value), true, format, culture);
}

std::string NumberFormatter::FormatInt64(std::int64_t value, std::string_view format,
                                         const CultureInfo& culture) {
  // Negating as unsigned also holds for the smallest int64, whose magnitude does not fit in an
  // int64.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return FormatInteger(DecimalNumber::FromInteger(magnitude, value < 0, kInt64Precision), format, culture);
}

std::string NumberFormatter::FormatUInt64(std::uint64_t value, std::string_view format,
                                          const CultureInfo& culture) {
  return FormatInteger(DecimalNumber::FromInteger(value, false, kUInt64Precision), format, culture);
}

std::string NumberFormatter::FormatDecimal(std::int64_t unscaled, int decimals, std::string_view format,
                                           const CultureInfo& culture) {
  // A negative count of decimals is read as none, not as a multiplier.
  if (decimals < 0) decimals = 0;
  DecimalNumber number = DecimalNumber::FromDecimal(unscaled, decimals);
  Specifier specifier = ParseSpecifier(format);
  if (specifier.letter == 'R' || specifier.letter == 'r' || specifier.letter == 'D' ||
      specifier.letter == 'd')
    throw FormatException(std::string("Unsupported number format specifier '") + specifier.letter +
                          "' for a decimal");
  return FormatNumber(number, specifier, format, culture);
}

}  // namespace Engine
