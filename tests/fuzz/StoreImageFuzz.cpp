// The stored image of the key/value store, as read from a player's disk or the browser's storage.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryStorageBackend.h"
#include "engine/storage/StorageImage.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SilenceLog();
  const std::string image(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto values = Engine::StorageImage::Decode(image, &error);
  if (values) {
    // What reads must write back to the same values.
    const std::string encoded = Engine::StorageImage::Encode(*values);
    auto again = Engine::StorageImage::Decode(encoded, &error);
    if (!again) Fuzz::Broken("an encoded image does not decode");
    if (Engine::StorageImage::Encode(*again) != encoded) Fuzz::Broken("an image changes on a round trip");
  }
  // The store over it: loads, keeps an unreadable image aside, saves.
  auto backend = std::make_unique<Engine::MemoryStorageBackend>(image);
  Engine::KeyValueStore store(std::move(backend));
  store.SetInt("fuzz", 1);
  (void)store.Save();
  return 0;
}
