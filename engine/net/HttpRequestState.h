#pragma once

#include <cstdint>

#include "engine/net/HttpResponse.h"

namespace Engine {

class HttpClient;

// One request as its client and its handle share it. The client fills `response` and sets `done`
// on the main thread, from its Poll; `client` is null once the client has let go of it.
struct HttpRequestState {
  HttpClient* client = nullptr;
  uint64_t id = 0;
  bool done = false;
  HttpResponse response;
};

}  // namespace Engine
