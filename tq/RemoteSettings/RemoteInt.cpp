/*
 * Holds a remote setting as an int, starting from the built-in default.
 */
#include "tq/RemoteSettings/RemoteInt.h"

#include "tq/RemoteSettings/ZelRemoteSettingsProvider.h"
#include "tq/ZelTq.h"

namespace ZelkoTQ::RemoteSettings {

RemoteInt::RemoteInt(std::string remoteKey, int defaultValue)
    : RemoteVariable(std::move(remoteKey)), _defaultValue(defaultValue), _value(std::move(defaultValue)) {
  // Runs in the body, after both members are set, because it may overwrite _value immediately.
  Attach();
}

std::string RemoteInt::ConvertToString() const {
  return std::to_string(_value);
}

void RemoteInt::UpdateValue() {
  _value = ZelTq::RemoteSettings().GetInt(RemoteKey, 0);
}

}  // namespace ZelkoTQ::RemoteSettings
