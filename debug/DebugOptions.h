#pragma once

#include <functional>
#include <string>
#include <vector>

#include "debug/DebugOption.h"
#include "engine/core/Event.h"

namespace ZelkoDebug {

class DebugOptions;
using DebugOptionsPropertyChanged =
    std::function<void(DebugOptions& sender, const std::string& propertyName)>;

// The debug page's options: build and backend information to read, the player's level, money, A/B
// test assignment and league state to edit, and actions that clear the stored data, send the A/B
// assignment again and fire two analytics test events. One instance, Current().
class DebugOptions {
 public:
  using AbTestUpdate = std::function<void(int abTestId, int abTestGroup, std::function<void(bool)> done)>;

  static constexpr const char* NotInitialized = "Not Initialized yet.";

  static DebugOptions& Current();

  // The host's change notification; no option raises it by itself.
  Engine::Event<DebugOptions&, const std::string&> PropertyChanged;
  void OnPropertyChanged(const std::string& propertyName);

  std::string ItemName() const;
  std::string BuildNumber() const;
  // One line per parameter.
  std::string BuildParameters() const;
  std::string BundleIdentifier() const;
  std::string BundleVersion() const;
  std::string BundleVersionCode() const;
  // Deletes every stored value (keeping the backend's device id), writes the store and quits.
  void ClearStorage();
  std::string PlayerId() const;
  std::string ConnectedServer() const;
  int Level() const;
  void SetLevel(int value);
  float CoinAmount() const;
  void SetCoinAmount(float value);
  int AbTestId() const;
  void SetAbTestId(int value);
  int AbTestGroup() const;
  void SetAbTestGroup(int value);
  // Sends the assignment to the backend; on success clears the store and quits.
  void UpdateAbTest();
  void ClearAbTest();
  void SendStringAndIntParameter();
  void SendOnlyStringParameter();
  std::string IsEngineAnalyticsEnabled() const;
  std::string LeagueData() const;
  int League() const;
  void SetLeague(int value);
  int PositionInTheLeague() const;
  void SetPositionInTheLeague(int value);

  // Every option in declaration order, for the page.
  std::vector<DebugOption> Options();

  // Sends the A/B assignment instead of the backend client's reporting (tests); null: the client's.
  static inline AbTestUpdate UpdateAbTestAttributes;

  // Hooks dropped (registered with StaticFacades).
  static void ResetStaticState();

 private:
  void SendAbTest(int abTestId, int abTestGroup);
};

}  // namespace ZelkoDebug
