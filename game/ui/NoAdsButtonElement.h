#pragma once

#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Game::Scripts::Views::Elements {

// The pieces of a "no ads" purchase button for whoever sells the purchase: its product id, the button
// and its content. It has no behaviour of its own.
class NoAdsButtonElement : public Engine::Behaviour {
 public:
  const std::string& PurchaseID() const { return _purchaseID; }
  void SetPurchaseID(std::string purchaseID) { _purchaseID = std::move(purchaseID); }
  Engine::Button* Button() const { return _button.Get(); }
  void SetButton(Engine::Button* button) { _button = button; }
  Engine::GameObject* Content() const { return _content.Get(); }
  void SetContent(Engine::GameObject* content) { _content = content; }

 private:
  std::string _purchaseID = "noads";
  Engine::Ref<Engine::Button> _button;
  Engine::Ref<Engine::GameObject> _content;
};

}  // namespace Game::Scripts::Views::Elements
