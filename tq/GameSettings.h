#pragma once

#include <string>

namespace ZelkoTQ {

// The few settings the game's scene gives the backend controller.
struct GameSettings {
  std::string AppStoreId;
  bool PersistentProgressEnabled = false;
  bool SubscriptionEnabled = false;
  bool LegacyMarketingEnabled = false;
};

}  // namespace ZelkoTQ
