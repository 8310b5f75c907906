#pragma once

#include "tq/ZelTqControllerBase.h"

namespace ZelkoGames {

// This game's backend controller, the component placed in its scene.
class ZelTqController : public ZelkoTQ::ZelTqControllerBase {
 protected:
  void OnAwake() override { ZelTqControllerBase::OnAwake(); }
  void OnApplicationPause(bool paused) override { ZelTqControllerBase::OnApplicationPause(paused); }
  void OnApplicationFocus(bool focused) override { ZelTqControllerBase::OnApplicationFocus(focused); }
  void OnQualitySettingsApplied(int qualitySetting) override {
    ZelTqControllerBase::OnQualitySettingsApplied(qualitySetting);
  }
};

}  // namespace ZelkoGames
