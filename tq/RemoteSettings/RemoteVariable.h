#pragma once

#include <string>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ::RemoteSettings {

// A typed value bound to a remote settings key, with a built-in default: it takes the remote value
// whenever settings become available and hold its key, and announces each update. Without a key it
// is a plain constant.
class RemoteVariable {
 public:
  virtual ~RemoteVariable() = default;
  RemoteVariable(const RemoteVariable&) = delete;
  RemoteVariable& operator=(const RemoteVariable&) = delete;

  Engine::Event<> ValueUpdated;
  bool IsUpdated = false;

  std::string ToString() const { return ConvertToString(); }
  operator std::string() const { return ConvertToString(); }

 protected:
  explicit RemoteVariable(std::string remoteKey) : RemoteKey(std::move(remoteKey)) {}

  // Called by each subclass at the end of its constructor, once its value exists: updates from the
  // settings at hand, then on every later arrival.
  void Attach();
  // One update from the provider: reads the value when settings are available and hold the key.
  void Update();

  virtual std::string ConvertToString() const = 0;
  // Reads the typed value from the provider into Value.
  virtual void UpdateValue() = 0;

  std::string RemoteKey;

 private:
  ZelkoLog::ZelLog _log{"RemoteVariable", ZelkoLog::DebugLevels::Info};
  Engine::Connection _subscription;
};

}  // namespace ZelkoTQ::RemoteSettings
