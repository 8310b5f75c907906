/*
 * Answers questions about the device from the browser's own objects. Each fact is fetched by
 * number through one JavaScript function, and Fact copies the returned text and frees it. An
 * exception while a fact is gathered gives an empty text, which callers then treat as a missing
 * answer. The installation id is kept in the object once it is known, while the other facts are
 * asked for again on each call.
 */
#include "engine/platform/web/WebSystemInfo.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/device/SystemInfo.h"

namespace Engine {
namespace {

// One call for the page's facts (0 platform, 1 language, 2 online, 3 the installation id, made on
// first use); the answer is a malloc'd UTF-8 text the caller frees.
// clang-format off
EM_JS(char*, brakkor_device_fact, (int fact, const char* idKey), {
  var answer = "";
  try {
    if (fact === 0) {
      answer = String(navigator.platform || "Unknown");
    } else if (fact === 1) {
      answer = String(navigator.language || "en");
    } else if (fact === 2) {
      answer = navigator.onLine === false ? "0" : "1";
    } else {
      var key = UTF8ToString(idKey);
      var id = null;
      try { id = window.localStorage.getItem(key); } catch (e) {}
      if (!id || !/^[0-9a-f]{16}$/.test(id)) {
        var bytes = new Uint8Array(8);
        crypto.getRandomValues(bytes);
        // Padding bytes below 16 (10 becomes "0a") makes eight bytes give exactly the sixteen
        // digits the test above accepts.
        id = Array.prototype.map.call(bytes, function (b) { return (b < 16 ? "0" : "") + b.toString(16); }).join("");
        // If storage refuses the write, the new id is still returned and lasts as long as
        // _deviceId does.
        try { window.localStorage.setItem(key, id); } catch (e) {}
      }
      answer = id;
    }
  } catch (e) {
    answer = "";
  }
  var size = lengthBytesUTF8(answer) + 1;
  var text = _malloc(size);
  stringToUTF8(answer, text, size);
  return text;
});
// clang-format on

std::string Fact(int fact) {
  char* text = brakkor_device_fact(fact, WebSystemInfo::DeviceIdKey);
  if (text == nullptr) return {};
  std::string value(text);
  std::free(text);
  return value;
}

}  // namespace

std::string WebSystemInfo::OperatingSystem() {
  return Fact(0);
}

std::string WebSystemInfo::DeviceUniqueIdentifier() {
  if (_deviceId.empty()) _deviceId = Fact(3);
  return _deviceId;
}

std::string WebSystemInfo::SystemLanguage() {
  return SystemInfo::LanguageName(Fact(1));
}

NetworkReachability WebSystemInfo::InternetReachability() {
  if (_offline || Fact(2) != "1") return NetworkReachability::NotReachable;
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace Engine
