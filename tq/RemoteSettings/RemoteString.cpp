/*
 * Holds a remote setting as text, starting from the built-in default.
 */
#include "tq/RemoteSettings/RemoteString.h"

#include "tq/RemoteSettings/ZelRemoteSettingsProvider.h"
#include "tq/ZelTq.h"

namespace ZelkoTQ::RemoteSettings {

// The default is copied into the first member before the second takes it by move; swapping them
// would leave the default moved-from.
RemoteString::RemoteString(std::string remoteKey, std::string defaultValue)
    : RemoteVariable(std::move(remoteKey)), _defaultValue(defaultValue), _value(std::move(defaultValue)) {
  Attach();
}

std::string RemoteString::ConvertToString() const {
  return _value;
}

void RemoteString::UpdateValue() {
  _value = ZelTq::RemoteSettings().GetString(RemoteKey, "");
}

}  // namespace ZelkoTQ::RemoteSettings
