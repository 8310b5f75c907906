// The texts big numbers are read from: the stored money (JSON), "<prefix>e<power>" and digit strings,
// and the culture-aware number parser under them.
#include <cmath>
#include <cstdint>
#include <exception>
#include <string_view>

#include "engine/text/NumberParser.h"
#include "game/ui/numbers/Extensions.h"
#include "game/ui/numbers/ScientificFloat.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SilenceLog();
  using Quenzo::FloatingPoint::Extensions;
  using Quenzo::FloatingPoint::ScientificFloat;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto money = ScientificFloat::FromJsonText(text)) {
    // What reads from its stored form writes back to a form that reads the same.
    auto again = ScientificFloat::FromJsonText(money->ToJsonText());
    if (!again || !(again->Prefix() == money->Prefix() && again->Power() == money->Power()))
      Fuzz::Broken("a stored amount changes on a round trip");
    (void)money->ToString();
  }
  try {
    ScientificFloat value = Extensions::ParseScientificFloatString(text);
    (void)Extensions::Beautify(value, 2);
    (void)Extensions::ToDouble(value);
  } catch (const std::exception&) {
    // Refusing the text is its documented answer.
  }
  (void)Extensions::ParseScientificFloat(text);
  (void)Engine::NumberParser::ParseDouble(text);
  (void)Engine::NumberParser::ParseSingle(text);
  (void)Engine::NumberParser::ParseInt32(text);
  (void)Engine::NumberParser::ParseInt64(text);
  return 0;
}
