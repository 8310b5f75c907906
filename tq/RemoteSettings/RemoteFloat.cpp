/*
 * Holds a remote setting as a float, starting from the built-in default.
 */
#include "tq/RemoteSettings/RemoteFloat.h"

#include "engine/text/NumberFormatter.h"
#include "tq/RemoteSettings/ZelRemoteSettingsProvider.h"
#include "tq/ZelTq.h"

namespace ZelkoTQ::RemoteSettings {

RemoteFloat::RemoteFloat(std::string remoteKey, float defaultValue)
    : RemoteVariable(std::move(remoteKey)), _defaultValue(defaultValue), _value(std::move(defaultValue)) {
  Attach();
}

std::string RemoteFloat::ConvertToString() const {
  return Engine::NumberFormatter::FormatSingle(_value, "R");
}

void RemoteFloat::UpdateValue() {
  // Update calls this only when the key exists. ZelTqRemoteSettings yields 0 for text it cannot
  // parse, so _value then becomes 0, not _defaultValue.
  _value = ZelTq::RemoteSettings().GetFloat(RemoteKey, 0.0f);
}

}  // namespace ZelkoTQ::RemoteSettings
