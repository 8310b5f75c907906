#pragma once

#include <string>

#include "tq/RemoteSettings/RemoteVariable.h"

namespace ZelkoTQ::RemoteSettings {

// A remote float (its text is the shortest that reads back).
class RemoteFloat : public RemoteVariable {
 public:
  RemoteFloat(std::string remoteKey, float defaultValue);

  const float& Default() const { return _defaultValue; }
  const float& Value() const { return _value; }
  operator float() const { return _value; }

 protected:
  std::string ConvertToString() const override;
  void UpdateValue() override;

 private:
  float _defaultValue;
  float _value;
};

}  // namespace ZelkoTQ::RemoteSettings
