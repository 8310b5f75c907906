#pragma once

#include <string>

#include "tq/RemoteSettings/RemoteVariable.h"

namespace ZelkoTQ::RemoteSettings {

// A remote bool (its text is "True" or "False").
class RemoteBool : public RemoteVariable {
 public:
  RemoteBool(std::string remoteKey, bool defaultValue);

  const bool& Default() const { return _defaultValue; }
  const bool& Value() const { return _value; }
  operator bool() const { return _value; }

 protected:
  std::string ConvertToString() const override;
  void UpdateValue() override;

 private:
  bool _defaultValue;
  bool _value;
};

}  // namespace ZelkoTQ::RemoteSettings
