#include "engine/platform/web/LocalStorageBackend.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace Engine {
namespace {

// One call for the three operations (0 read, 1 write, 2 keep aside), so that they share how they
// answer: a malloc'd UTF-8 text that the caller frees, "I" + the image, "N" for nothing stored,
// "K" (+ where the image went) for success, "E" + the reason for a failure.
// clang-format off
EM_JS(char*, brakkor_local_storage, (int operation, const char* key, const char* image, int length), {
  var answer;
  try {
    var name = UTF8ToString(key);
    var storage = window.localStorage;
    if (operation === 0) {
      var value = storage.getItem(name);
      answer = value === null ? "N" : "I" + value;
    } else if (operation === 1) {
      storage.setItem(name, UTF8ToString(image, length));
      answer = "K";
    } else {
      var kept = storage.getItem(name);
      var aside = name + ".corrupt-" + Date.now();
      if (kept !== null) {
        storage.setItem(aside, kept);
        storage.removeItem(name);
      }
      answer = "K" + aside;
    }
  } catch (e) {
    answer = "E" + String(e && e.name ? e.name + ": " + e.message : e);
  }
  var size = lengthBytesUTF8(answer) + 1;
  var text = _malloc(size);
  stringToUTF8(answer, text, size);
  return text;
});
// clang-format on

enum Operation { Read = 0, Write = 1, KeepAside = 2 };

// The answer's kind and text; frees the JS side's allocation.
std::pair<char, std::string> TakeAnswer(char* answer) {
  if (answer == nullptr) return {'E', "out of memory"};
  std::pair<char, std::string> result{answer[0], std::string(answer[0] ? answer + 1 : answer)};
  std::free(answer);
  return result;
}

}  // namespace

StorageBackend::ReadResult LocalStorageBackend::Read() {
  auto [kind, text] = TakeAnswer(brakkor_local_storage(Operation::Read, _key.c_str(), nullptr, 0));
  if (kind == 'N') return ReadResult::NothingStored();
  if (kind == 'I') return ReadResult::Found(std::move(text));
  return ReadResult::Error(text.empty() ? "local storage cannot be read" : text);
}

bool LocalStorageBackend::Write(std::string_view image, std::string* error) {
  auto [kind, text] = TakeAnswer(
      brakkor_local_storage(Operation::Write, _key.c_str(), image.data(), static_cast<int>(image.size())));
  if (kind == 'K') return true;
  if (error) *error = text.empty() ? "local storage cannot be written" : text;
  return false;
}

bool LocalStorageBackend::KeepAside(std::string* keptAs, std::string* error) {
  auto [kind, text] = TakeAnswer(brakkor_local_storage(Operation::KeepAside, _key.c_str(), nullptr, 0));
  if (kind == 'K') {
    if (keptAs) *keptAs = "localStorage['" + text + "']";
    return true;
  }
  if (error) *error = text.empty() ? "local storage cannot be changed" : text;
  return false;
}

}  // namespace Engine
