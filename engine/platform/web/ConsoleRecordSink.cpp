/*
 * Sends each record to the browser console as one tagged line, through a small JavaScript
 * function.
 */
#include "engine/platform/web/ConsoleRecordSink.h"

#include <emscripten/emscripten.h>

namespace Engine {
namespace {

// clang-format off
EM_JS(void, brakkor_console_record, (const char* text, int length), {
  console.info(UTF8ToString(text, length));
});
// clang-format on

}  // namespace

// Reports success every time, as the console call returns nothing to check.
bool ConsoleRecordSink::Append(std::string_view line) {
  std::string text = _tag;
  text += ' ';
  text += line;
  brakkor_console_record(text.data(), static_cast<int>(text.size()));
  return true;
}

}  // namespace Engine
