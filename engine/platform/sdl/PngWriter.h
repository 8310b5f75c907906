#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Writes RGBA pixels (top row first) as a PNG file.
class PngWriter {
 public:
  PngWriter() = delete;

  // False with the reason when the size does not match the pixels or the file cannot be written.
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                    std::string* error);
};

}  // namespace Engine
