#include "tq/ZelTq.h"

namespace ZelkoTQ {

ZelTqPlayerProgress& ZelTq::PlayerProgress() {
  static ZelTqPlayerProgress progress;
  return progress;
}

}  // namespace ZelkoTQ
