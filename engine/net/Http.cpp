/*
 * Forwards form posts to the one shared client that Bind stores and Bound returns; the pointer
 * isn't owned here.
 */
#include "engine/net/Http.h"

#include <memory>

#include "engine/net/HttpClient.h"

namespace Engine {
namespace {
HttpClient* g_client = nullptr;
}

HttpRequest Http::PostForm(const std::string& url, const HttpForm& form, double timeoutSeconds) {
  if (g_client == nullptr) {
    auto state = std::make_shared<HttpRequestState>();
    // Already done, so a wait on this request ends without any client polling.
    state->done = true;
    state->response = {0, "no HTTP client on this platform", ""};
    return HttpRequest(std::move(state));
  }
  return HttpRequest(g_client->PostForm(url, form.Encode(), timeoutSeconds));
}

void Http::Bind(HttpClient* client) {
  g_client = client;
}

HttpClient* Http::Bound() {
  return g_client;
}

}  // namespace Engine
