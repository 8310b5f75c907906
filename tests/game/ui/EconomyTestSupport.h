#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/ui/EconomyProfile.h"
#include "game/ui/numbers/ScientificFloat.h"

namespace EconomyTest {

using CpiTemplate::Game::Scripts::Models::EconomyProfile;
using Quenzo::FloatingPoint::ScientificFloat;

// A profile with PlayerData's behaviour (every write raises its event, levels by property name),
// bound for the lifetime of the object.
struct FakeProfile {
  ScientificFloat money;
  std::map<std::string, int, std::less<>> levels{
      {"CurrentLengthLevel", 1}, {"CurrentScaleLevel", 1}, {"CurrentIncomeLevel", 1}};
  // "Money" and the level property names, in write order.
  std::vector<std::string> writes;
  Engine::Event<> MoneyUpdated;
  Engine::Event<> UpgradesReset;
  Engine::Event<> Loaded;
  Engine::Event<> InsufficientFundOccured;

  FakeProfile() {
    EconomyProfile profile;
    profile.Money = [this] { return money; };
    profile.SetMoney = [this](const ScientificFloat& value) { SetMoney(value); };
    profile.FindUpgradeLevel = [this](std::string_view name) -> std::optional<EconomyProfile::LevelAccessor> {
      auto it = levels.find(name);
      if (it == levels.end()) return std::nullopt;
      std::string key = it->first;
      return EconomyProfile::LevelAccessor{[this, key] { return levels[key]; },
                                           [this, key](int value) {
                                             levels[key] = value;
                                             writes.push_back(key);
                                           }};
    };
    profile.MoneyUpdated = &MoneyUpdated;
    profile.UpgradesReset = &UpgradesReset;
    profile.LevelLoaded = &Loaded;
    profile.InsufficientFundOccured = &InsufficientFundOccured;
    EconomyProfile::Bind(std::move(profile));
  }
  ~FakeProfile() { EconomyProfile::Unbind(); }
  FakeProfile(const FakeProfile&) = delete;
  FakeProfile& operator=(const FakeProfile&) = delete;

  void SetMoney(const ScientificFloat& value) {
    money = value;
    writes.push_back("Money");
    MoneyUpdated.Raise();
  }
};

// A folder of asset files under /tmp, removed with the object.
class TempAssets {
 public:
  TempAssets() {
    char pattern[] = "/tmp/econ-assets-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made) _root = made;
  }
  ~TempAssets() {
    std::error_code ignored;
    if (!_root.empty()) std::filesystem::remove_all(_root, ignored);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::string& Root() const { return _root; }
  void Write(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path path = std::filesystem::path(_root) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

 private:
  std::string _root;
};

// The engine on the headless platform over a temporary assets folder, with the fake profile bound.
class EconomyFixture : public ::testing::Test {
 protected:
  static constexpr double Frame = 0.01;

  EconomyFixture() : platform(Options(assets)) {}

  static Engine::HeadlessPlatform::Options Options(const TempAssets& assets) {
    Engine::HeadlessPlatform::Options options;
    options.assetsDirectory = assets.Root();
    return options;
  }
  // Advances whole frames of Frame seconds of real time, for about `seconds`.
  void Run(double seconds) { platform.Step(static_cast<int>(seconds / Frame + 0.5), Frame); }
  Engine::Scene& scene() { return platform.scene(); }

  Engine::LogCapture log;
  TempAssets assets;
  Engine::HeadlessPlatform platform;
  // Bound after the platform: a new context starts with no profile bound.
  FakeProfile profile;
};

}  // namespace EconomyTest
