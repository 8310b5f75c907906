#pragma once

#include <string>

#include "tq/RemoteSettings/RemoteVariable.h"

namespace ZelkoTQ::RemoteSettings {

// A remote int (its text is the decimal number).
class RemoteInt : public RemoteVariable {
 public:
  RemoteInt(std::string remoteKey, int defaultValue);

  const int& Default() const { return _defaultValue; }
  const int& Value() const { return _value; }
  operator int() const { return _value; }

 protected:
  std::string ConvertToString() const override;
  void UpdateValue() override;

 private:
  int _defaultValue;
  int _value;
};

}  // namespace ZelkoTQ::RemoteSettings
