/*
 * Builds an address on demand, relying on the path's own leading slash.
 */
#include "tq/ZelTqEndpoints.h"

#include "tq/ZelTq.h"

namespace ZelkoTQ {

std::string ZelTqEndpoints::Url(const char* path) {
  return ZelTq::ZelTqTrackerUrl() + path;
}

}  // namespace ZelkoTQ
