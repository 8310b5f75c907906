#pragma once

namespace Engine {

class Context;
class CurlHttpClient;
class SystemInfoProvider;
class UrlOpenerProvider;

// What the desktop and headless platforms do alike with their HTTP client, device facts and address
// opener: bind them to the static facades while the platform's context is current, and poll the
// client at the start of every frame. All must outlive the context's frames; Detach in the
// platform's destructor.
class NativeServices {
 public:
  static void Attach(Context& context, CurlHttpClient& http, SystemInfoProvider& systemInfo,
                     UrlOpenerProvider& urls);
  // Unbinds each one that is still the bound one; null (a platform that never made it) is fine.
  static void Detach(const CurlHttpClient* http, const SystemInfoProvider* systemInfo,
                     const UrlOpenerProvider* urls);
};

}  // namespace Engine
