/*
 * Connects a platform's services to the static facades through a context binding and polls HTTP
 * from a frame hook. Detach serves both as the binding's undo step and as the platform
 * destructor's clean-up.
 */
#include "engine/platform/native/NativeServices.h"

#include "engine/core/Context.h"
#include "engine/device/SystemInfo.h"
#include "engine/device/SystemInfoProvider.h"
#include "engine/device/UrlOpener.h"
#include "engine/net/Http.h"
#include "engine/platform/native/CurlHttpClient.h"

namespace Engine {

void NativeServices::Attach(Context& context, CurlHttpClient& http, SystemInfoProvider& systemInfo,
                            UrlOpenerProvider& urls) {
  CurlHttpClient* client = &http;
  SystemInfoProvider* info = &systemInfo;
  UrlOpenerProvider* opener = &urls;
  // The callbacks keep plain pointers and own nothing, so the services must outlive them.
  context.AddBinding(
      [client, info, opener] {
        Http::Bind(client);
        SystemInfo::Bind(info);
        UrlOpener::Bind(opener);
      },
      [client, info, opener] { Detach(client, info, opener); });
  // Polling in the Input phase uses the context's real time, the clock that time-outs are measured
  // on.
  context.AddHook(FramePhase::Input,
                  [client, &context] { client->Poll(context.Clock().RealtimeSinceStartup()); });
}

// Comparing with the bound service first keeps one platform's teardown from unbinding what another
// has bound since.
void NativeServices::Detach(const CurlHttpClient* http, const SystemInfoProvider* systemInfo,
                            const UrlOpenerProvider* urls) {
  if (http && Http::Bound() == http) Http::Bind(nullptr);
  if (systemInfo && SystemInfo::Bound() == systemInfo) SystemInfo::Bind(nullptr);
  if (urls && UrlOpener::Bound() == urls) UrlOpener::Bind(nullptr);
}

}  // namespace Engine
