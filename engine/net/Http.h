#pragma once

#include <string>

#include "engine/net/HttpForm.h"
#include "engine/net/HttpRequest.h"

namespace Engine {

class HttpClient;

// Static access to the running platform's HTTP client, for framework code:
//
//   Engine::HttpRequest request = Engine::Http::PostForm(url, form, 5.0);
//   co_yield request;
//   if (request.Response().status == 200) ...
//
// With no client bound a request finishes at once with status 0.
class Http {
 public:
  static HttpRequest PostForm(const std::string& url, const HttpForm& form, double timeoutSeconds);

  // The platform binds its client while it runs; Bind(nullptr) unbinds. The client must outlive
  // the binding.
  static void Bind(HttpClient* client);
  static HttpClient* Bound();
};

}  // namespace Engine
