#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "navigation/ContentParams.h"

namespace ZelkoNavigation {

// Base of every view (panel, popup, overlay): a component on a pre-placed scene object that is
// activated to open and deactivated to close. A view reports "opened" only through OnOpened and
// "closed" only through OnClosed; its manager listens to Opened and Closed.
class ContentBase : public Engine::Behaviour {
 public:
  // Copied from the params on every open.
  std::string ContentType;
  ContentParams::CloseCallbackType CloseCallback;
  ContentParams::OpenCallbackType OpenCallback;

  Engine::Event<> Opening;
  Engine::Event<> Opened;
  Engine::Event<bool> Closed;

  // The params of the last open or initialization.
  const std::shared_ptr<ContentParams>& Params() const { return _params; }

  // Initializes from the params, then activates the view.
  virtual void Open(std::shared_ptr<ContentParams> params);
  // Deactivates the view's object; reporting the close is OnClosed's job.
  virtual void Close();
  // Raises Opened, then the open callback.
  virtual void OnOpened();
  // Raises Closed(IsSuccess), then the close callback. Takes effect once per open, so a view whose
  // own Close reports the close and a manager that reports it again do not notify twice.
  virtual void OnClosed();

 protected:
  ContentBase() = default;

  void Initialize(std::shared_ptr<ContentParams> params);
  // Activates the view's object, then raises Opening.
  void InternalActivateContent();

  // The outcome reported on close; subclasses set it.
  bool IsSuccess = false;

 private:
  std::shared_ptr<ContentParams> _params;
  bool _closeReported = false;
};

}  // namespace ZelkoNavigation
