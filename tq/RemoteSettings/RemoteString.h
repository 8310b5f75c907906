/*
 * Declares a remote setting held as text, with the default kept apart so that updates leave it
 * alone.
 */
#pragma once

#include <string>

#include "tq/RemoteSettings/RemoteVariable.h"

namespace ZelkoTQ::RemoteSettings {

// A remote std::string (its text is itself).
class RemoteString : public RemoteVariable {
 public:
  RemoteString(std::string remoteKey, std::string defaultValue);

  const std::string& Default() const { return _defaultValue; }
  // The reference follows later updates; copy the string to keep the present text.
  const std::string& Value() const { return _value; }
  operator std::string() const { return _value; }

 protected:
  std::string ConvertToString() const override;
  void UpdateValue() override;

 private:
  std::string _defaultValue;
  std::string _value;
};

}  // namespace ZelkoTQ::RemoteSettings
