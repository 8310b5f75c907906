#pragma once

#include "tq/ZelTqPlayerProgress.h"

namespace ZelkoTQ {

// The backend client's static facade. Stand-in: only the progress reporter exists.
class ZelTq {
 public:
  ZelTq() = delete;

  static ZelTqPlayerProgress& PlayerProgress();
};

}  // namespace ZelkoTQ
