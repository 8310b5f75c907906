#pragma once

#include <fstream>
#include <sstream>
#include <string>

#ifndef BRAKKOR_SOURCE_ASSETS
#define BRAKKOR_SOURCE_ASSETS "assets"
#endif

namespace Engine::Testing {

// The game's UI font, read from the source tree.
inline std::string ReadUiFont() {
  std::ifstream in(std::string(BRAKKOR_SOURCE_ASSETS) + "/fonts/DejaVuSans-Bold-Subset.ttf",
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace Engine::Testing
