#include "engine/platform/native/NativeServices.h"

#include "engine/core/Context.h"
#include "engine/device/SystemInfo.h"
#include "engine/device/SystemInfoProvider.h"
#include "engine/net/Http.h"
#include "engine/platform/native/CurlHttpClient.h"

namespace Engine {

void NativeServices::Attach(Context& context, CurlHttpClient& http, SystemInfoProvider& systemInfo) {
  CurlHttpClient* client = &http;
  SystemInfoProvider* info = &systemInfo;
  context.AddBinding(
      [client, info] {
        Http::Bind(client);
        SystemInfo::Bind(info);
      },
      [client, info] { Detach(client, info); });
  context.AddHook(FramePhase::Input,
                  [client, &context] { client->Poll(context.Clock().RealtimeSinceStartup()); });
}

void NativeServices::Detach(const CurlHttpClient* http, const SystemInfoProvider* systemInfo) {
  if (http && Http::Bound() == http) Http::Bind(nullptr);
  if (systemInfo && SystemInfo::Bound() == systemInfo) SystemInfo::Bind(nullptr);
}

}  // namespace Engine
