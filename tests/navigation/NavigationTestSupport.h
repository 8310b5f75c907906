#pragma once

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Color.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "navigation/AsyncPopupView.h"
#include "navigation/BlackenManager.h"
#include "navigation/IPanelAnimationsHandler.h"
#include "navigation/OverlayManager.h"
#include "navigation/OverlayView.h"
#include "navigation/PanelManager.h"
#include "navigation/PanelView.h"
#include "navigation/PopupManager.h"
#include "navigation/PopupView.h"
#include "navigation/UtcClock.h"
#include "utils/ZelLog.h"

namespace NavTest {

using Journal = std::vector<std::string>;
namespace Nav = ZelkoNavigation;

// A panel as the game writes them: optionally reports "opened" itself, or reports "closed" from
// its own Close (which the manager then reports again).
class TestPanel : public Nav::PanelView {
 public:
  using PanelView::Open;
  bool reportsOpened = false;
  bool closeReportsItself = false;

  void Open(std::shared_ptr<Nav::PanelParams> params) override {
    PanelView::Open(std::move(params));
    if (reportsOpened) OnOpened();
  }
  void Close() override {
    PanelView::Close();
    if (closeReportsItself) OnClosed();
  }
  void SetSuccess(bool success) { IsSuccess = success; }
  const std::shared_ptr<Nav::PanelParams>& StoredParameters() const { return Parameters(); }
};

// A panel that animates after opening until Finish().
class AnimatedPanel : public TestPanel, public Nav::IPanelAnimationsHandler {
 public:
  bool finished = false;
  Engine::Event<bool> allFinished;

  Engine::Event<bool>& AllAnimationsFinished() override { return allFinished; }
  bool IsAnimationsFinished() const override { return finished; }
  void Finish() {
    finished = true;
    allFinished.Raise(false);
  }
};

class TestPopup : public Nav::PopupView {
 public:
  std::vector<std::any> restoredWith;

 protected:
  void Restore(const std::any& info) override {
    restoredWith.push_back(info);
    PopupView::Restore(info);
  }
};

class TestOverlay : public Nav::OverlayView {};

// An async popup whose content is ready once `ready` is set (checked every frame).
class TestAsyncPopup : public Nav::AsyncPopupView {
 public:
  bool conditions = true;
  bool ready = false;
  int conditionChecks = 0;
  std::shared_ptr<Nav::AsyncPopupParams> checkedWith;
  const std::shared_ptr<Nav::AsyncPopupParams>& ParamsInUse() const { return PopupParams; }

 protected:
  bool CheckRequiredConditions(const std::shared_ptr<Nav::AsyncPopupParams>& params) override {
    ++conditionChecks;
    checkedWith = params;
    return conditions;
  }
  Engine::Routine InitializeContent() override {
    return WaitUntilReady(Engine::Ref<TestAsyncPopup>(this)).Named("TestAsyncPopup.Content");
  }

 private:
  static Engine::Routine WaitUntilReady(Engine::Ref<TestAsyncPopup> self) {
    while (self && !self->ready) co_yield Engine::Wait::NextFrame();
  }
};

// One scene with the three managers, the dimmer and pre-placed inactive views:
//   panels   A, B, C, MainMenuPanel (TestPanel), Animated (AnimatedPanel), Reporting (reports
//            opened), SelfClosing (reports closed from its own Close), NotAPanel (an overlay)
//   popups   P1..P4, Closable (with a close button), Transparent (transparent background),
//            Async (TestAsyncPopup, with a close button)
//   overlays X, Y (with a close button), LoadingOverlay
// The popup manager's canvas has sorting order 10. Manager events are written to `journal` as
// "panel:Opening A", "popup:Closed P1", "popup:AllPopupsClosed", ...
class NavWorld {
 public:
  static constexpr int CanvasOrder = 10;
  static constexpr float DimAlpha = 0.6f;

  NavWorld();
  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  void Step(int frames = 1, double seconds = Engine::HeadlessPlatform::DefaultFrameSeconds) {
    platform.Step(frames, seconds);
  }
  // Enough frames for any deferred step (physics-step waits, routine starts, 0.3 s animations).
  void Settle(double seconds = 1.0) { Step(static_cast<int>(seconds * 60.0) + 1); }
  void Mark(const std::string& text) { journal.push_back(text); }

  template <class T = TestPanel>
  T& Panel(const std::string& type) {
    return *dynamic_cast<T*>(panels->Definitions()[type].Get());
  }
  template <class T = TestPopup>
  T& Popup(const std::string& type) {
    return *dynamic_cast<T*>(popups->Definitions()[type].Get());
  }
  TestOverlay& Overlay(const std::string& type) {
    return *dynamic_cast<TestOverlay*>(overlays->Definitions()[type].Get());
  }
  std::string ActivePanel() const { return panels->ActiveView ? panels->ActiveView->ContentType : ""; }
  std::string ActivePopup() const { return popups->ActiveView ? popups->ActiveView->ContentType : ""; }
  std::string ActiveOverlay() const { return overlays->ActiveView ? overlays->ActiveView->ContentType : ""; }
  // Journal entries of one kind ("popup:Opening"), without the kind.
  std::vector<std::string> Entries(const std::string& kind) const;
  std::vector<std::string> Errors() const { return log.Texts(Engine::LogType::Error); }
  std::vector<std::string> Warnings() const { return log.Texts(Engine::LogType::Warning); }
  // The UTC clock the navigation reads follows the platform's time plus this offset.
  void AdvanceUtc(std::chrono::milliseconds offset) { _utcOffset += offset; }

  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
  Journal journal;

  Nav::PanelManager* panels = nullptr;
  Nav::PopupManager* popups = nullptr;
  Nav::OverlayManager* overlays = nullptr;
  Nav::BlackenManager* dimmer = nullptr;
  Engine::Transform* popupRoot = nullptr;
  Engine::Transform* overlayRoot = nullptr;
  Engine::Transform* background = nullptr;
  Engine::Image* backgroundImage = nullptr;
  Engine::Transform* hud = nullptr;
  Engine::Transform* lifted1 = nullptr;
  Engine::Transform* lifted2 = nullptr;
  Engine::Button* popupCloseButton = nullptr;
  Engine::Button* overlayCloseButton = nullptr;
  Engine::Button* asyncCloseButton = nullptr;

 private:
  template <class T>
  T& AddView(Nav::ContentManagerBase& manager, Engine::Transform& root, const std::string& type);
  void Record(Nav::ContentManagerBase& manager, const std::string& kind);

  std::vector<Engine::Connection> _connections;
  std::chrono::milliseconds _utcOffset{0};
};

}  // namespace NavTest
