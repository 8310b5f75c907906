/*
 * Checks that a pixel buffer fits its stated size, then has stb_image_write encode it to a file.
 */
#include "engine/platform/sdl/PngWriter.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace Engine {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string* error) {
  // Widened before multiplying, so large sizes cannot overflow int; a 2x3 picture needs exactly 24
  // bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = "the picture is empty or its size does not match its pixels";
    return false;
  }
  // Cleared so that a stale errno is not reported as the cause.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error)
      *error = "cannot write '" + path + "'" + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

}  // namespace Engine
