/*
 * Holds a remote setting as a bool, starting from the built-in default.
 */
#include "tq/RemoteSettings/RemoteBool.h"

#include "tq/RemoteSettings/ZelRemoteSettingsProvider.h"
#include "tq/ZelTq.h"

namespace ZelkoTQ::RemoteSettings {

RemoteBool::RemoteBool(std::string remoteKey, bool defaultValue)
    : RemoteVariable(std::move(remoteKey)), _defaultValue(defaultValue), _value(std::move(defaultValue)) {
  // Must come last: it may call UpdateValue at once, which writes _value.
  Attach();
}

std::string RemoteBool::ConvertToString() const {
  return _value ? "True" : "False";
}

void RemoteBool::UpdateValue() {
  // Update has checked the key by now, so false is no substitute for _defaultValue.
  _value = ZelTq::RemoteSettings().GetBool(RemoteKey, false);
}

}  // namespace ZelkoTQ::RemoteSettings
