#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The number-formatting conventions of one culture: separators, digit grouping and signs. Every
// formatter takes one explicitly; the invariant culture is the default, so nothing depends on the
// process locale.
class CultureInfo {
 public:
  // The invariant culture: "." decimal point, "," groups of three, "-" and "+".
  CultureInfo();

  static const CultureInfo& Invariant();
  // Built-in presets: "" (invariant), "en-US", "en-IN", "de-DE", "fr-FR", "ru-RU"; nullopt otherwise.
  static std::optional<CultureInfo> Find(std::string_view name);

  // The culture of user-facing labels (the device's, once the platform injects it); invariant until set.
  // The reference stays valid until the next SetCurrent.
  static const CultureInfo& Current();
  static void SetCurrent(CultureInfo culture);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& NumberDecimalSeparator() const { return _numberDecimalSeparator; }
  void SetNumberDecimalSeparator(std::string s) { _numberDecimalSeparator = std::move(s); }
  const std::string& NumberGroupSeparator() const { return _numberGroupSeparator; }
  void SetNumberGroupSeparator(std::string s) { _numberGroupSeparator = std::move(s); }
  // Group sizes from the decimal point leftwards; the last repeats, a 0 ends grouping ({3}, {3, 2}).
  const std::vector<int>& NumberGroupSizes() const { return _numberGroupSizes; }
  void SetNumberGroupSizes(std::vector<int> sizes) { _numberGroupSizes = std::move(sizes); }
  // Decimal digits of "N" and "F" without an explicit precision.
  int NumberDecimalDigits() const { return _numberDecimalDigits; }
  void SetNumberDecimalDigits(int digits) { _numberDecimalDigits = digits; }
  const std::string& NegativeSign() const { return _negativeSign; }
  void SetNegativeSign(std::string s) { _negativeSign = std::move(s); }
  const std::string& PositiveSign() const { return _positiveSign; }
  void SetPositiveSign(std::string s) { _positiveSign = std::move(s); }
  const std::string& PercentSymbol() const { return _percentSymbol; }
  void SetPercentSymbol(std::string s) { _percentSymbol = std::move(s); }
  const std::string& PerMilleSymbol() const { return _perMilleSymbol; }
  void SetPerMilleSymbol(std::string s) { _perMilleSymbol = std::move(s); }
  const std::string& NaNSymbol() const { return _nanSymbol; }
  void SetNaNSymbol(std::string s) { _nanSymbol = std::move(s); }
  const std::string& PositiveInfinitySymbol() const { return _positiveInfinitySymbol; }
  void SetPositiveInfinitySymbol(std::string s) { _positiveInfinitySymbol = std::move(s); }
  const std::string& NegativeInfinitySymbol() const { return _negativeInfinitySymbol; }
  void SetNegativeInfinitySymbol(std::string s) { _negativeInfinitySymbol = std::move(s); }

 private:
  std::string _name;
  std::string _numberDecimalSeparator = ".";
  std::string _numberGroupSeparator = ",";
  std::vector<int> _numberGroupSizes{3};
  int _numberDecimalDigits = 2;
  std::string _negativeSign = "-";
  std::string _positiveSign = "+";
  std::string _percentSymbol = "%";
  std::string _perMilleSymbol = "\xE2\x80\xB0";
  std::string _nanSymbol = "NaN";
  std::string _positiveInfinitySymbol = "Infinity";
  std::string _negativeInfinitySymbol = "-Infinity";
};

}  // namespace Engine
