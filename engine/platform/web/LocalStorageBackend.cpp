#include "engine/platform/web/LocalStorageBackend.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace Engine {
namespace {

// Each call answers with a malloc'd UTF-8 text that the caller frees: "I" + the image, "N" for nothing
// stored, "E" + the reason for a failure (or for success, "K" + where the image went).
// clang-format off
EM_JS(char*, brakkor_local_storage_read, (const char* key), {
  var answer;
  try {
    var value = window.localStorage.getItem(UTF8ToString(key));
    answer = value === null ? "N" : "I" + value;
  } catch (e) {
    answer = "E" + String(e && e.name ? e.name + ": " + e.message : e);
  }
  var size = lengthBytesUTF8(answer) + 1;
  var text = _malloc(size);
  stringToUTF8(answer, text, size);
  return text;
});

EM_JS(char*, brakkor_local_storage_write, (const char* key, const char* image, int length), {
  var answer = "K";
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(image, length));
  } catch (e) {
    answer = "E" + String(e && e.name ? e.name + ": " + e.message : e);
  }
  var size = lengthBytesUTF8(answer) + 1;
  var text = _malloc(size);
  stringToUTF8(answer, text, size);
  return text;
});

EM_JS(char*, brakkor_local_storage_keep_aside, (const char* key), {
  var answer;
  try {
    var name = UTF8ToString(key);
    var value = window.localStorage.getItem(name);
    var aside = name + ".corrupt-" + Date.now();
    if (value !== null) {
      window.localStorage.setItem(aside, value);
      window.localStorage.removeItem(name);
    }
    answer = "K" + aside;
  } catch (e) {
    answer = "E" + String(e && e.name ? e.name + ": " + e.message : e);
  }
  var size = lengthBytesUTF8(answer) + 1;
  var text = _malloc(size);
  stringToUTF8(answer, text, size);
  return text;
});
// clang-format on

// The answer's kind and text; frees the JS side's allocation.
std::pair<char, std::string> TakeAnswer(char* answer) {
  if (answer == nullptr) return {'E', "out of memory"};
  std::pair<char, std::string> result{answer[0], std::string(answer[0] ? answer + 1 : answer)};
  std::free(answer);
  return result;
}

}  // namespace

StorageBackend::ReadResult LocalStorageBackend::Read() {
  auto [kind, text] = TakeAnswer(brakkor_local_storage_read(_key.c_str()));
  if (kind == 'N') return ReadResult::NothingStored();
  if (kind == 'I') return ReadResult::Found(std::move(text));
  return ReadResult::Error(text.empty() ? "local storage cannot be read" : text);
}

bool LocalStorageBackend::Write(std::string_view image, std::string* error) {
  auto [kind, text] =
      TakeAnswer(brakkor_local_storage_write(_key.c_str(), image.data(), static_cast<int>(image.size())));
  if (kind == 'K') return true;
  if (error) *error = text.empty() ? "local storage cannot be written" : text;
  return false;
}

bool LocalStorageBackend::KeepAside(std::string* keptAs, std::string* error) {
  auto [kind, text] = TakeAnswer(brakkor_local_storage_keep_aside(_key.c_str()));
  if (kind == 'K') {
    if (keptAs) *keptAs = "localStorage['" + text + "']";
    return true;
  }
  if (error) *error = text.empty() ? "local storage cannot be changed" : text;
  return false;
}

}  // namespace Engine
