// Saves ever-changing stores as fast as it can until it is killed; the crash test's victim.
// Every save sets all keys to one counter value n, so a torn store shows as keys that disagree.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/storage/FileStorageBackend.h"
#include "engine/storage/KeyValueStore.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <directory> <keys>\n", argv[0]);
    return 64;
  }
  const int keys = std::atoi(argv[2]);
  const pid_t parent = ::getppid();
  Engine::KeyValueStore store(std::make_unique<Engine::FileStorageBackend>(argv[1]));
  if (!store.CanSave()) return 3;
  int n = store.GetInt("counter");
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  // Stops by itself should the test die and leave it behind.
  while (::getppid() == parent) {
    ++n;
    store.SetInt("counter", n);
    for (int i = 0; i < keys; ++i) store.SetInt("key" + std::to_string(i), n);
    store.SetFloat("half", static_cast<float>(n) * 0.5f);
    // The image changes length from save to save.
    store.SetString("text", std::string(static_cast<size_t>(n % 251), 'x') + std::to_string(n));
    if (!store.Save()) return 2;
  }
  return 0;
}
