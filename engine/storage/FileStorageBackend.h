#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "engine/storage/StorageBackend.h"

namespace Engine {

// Keeps the image in one file, <directory>/prefs.json (POSIX). Writes are atomic: a temp file in the
// same directory is written, flushed to disk and renamed over the real file, so a crash at any moment
// leaves either the old image or the new one, never a torn one.
//
// prefs.json may be a symbolic link: the image is read from and saved to where the link leads (the temp
// file in the target's folder), and the link stays. Anything but a regular file at the end is unreadable
// and is never opened (a FIFO would block); the store keeps it aside.
class FileStorageBackend : public StorageBackend {
 public:
  static constexpr std::string_view kFileName = "prefs.json";

  // Stores in DefaultDirectory().
  FileStorageBackend();
  explicit FileStorageBackend(std::string directory);

  // Also removes temp files left by writers that died mid-write.
  ReadResult Read() override;
  // Creates the directory (and its parents) first if needed.
  bool Write(std::string_view image, std::string* error) override;
  // Renames the file to prefs.json.corrupt-<UTC yyyymmddThhmmssZ>, adding -2, -3 ... if that is taken.
  bool KeepAside(std::string* keptAs, std::string* error) override;
  std::string Describe() const override { return Path(); }

  const std::string& Directory() const { return _directory; }
  std::string Path() const;

  // $BRAKKOR_DATA_DIR if set and non-empty, else $XDG_DATA_HOME/brakkor if XDG_DATA_HOME is absolute,
  // else $HOME/.local/share/brakkor; empty when none of them applies.
  static std::string DefaultDirectory();
  // The same rule over given values; null means unset.
  static std::string DirectoryFor(const char* dataDir, const char* xdgDataHome, const char* home);

  // Seconds since the epoch that date kept-aside files; the system clock unless a test sets one.
  void SetClock(std::function<std::time_t()> clock) { _clock = std::move(clock); }

 private:
  // Temp files next to `file` (the store or its link's target).
  void RemoveStaleTempFiles(const std::string& file) const;

  std::string _directory;
  std::function<std::time_t()> _clock;
};

}  // namespace Engine
