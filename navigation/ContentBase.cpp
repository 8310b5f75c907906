#include "navigation/ContentBase.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace ZelkoNavigation {

void ContentBase::Initialize(std::shared_ptr<ContentParams> params) {
  _params = std::move(params);
  _closeReported = false;
  if (!_params) {
    OpenCallback = nullptr;
    CloseCallback = nullptr;
    return;
  }
  OpenCallback = _params->OpenCallback();
  CloseCallback = _params->CloseCallback();
  ContentType = _params->ContentType();
}

void ContentBase::Open(std::shared_ptr<ContentParams> params) {
  Initialize(std::move(params));
  InternalActivateContent();
}

void ContentBase::InternalActivateContent() {
  _closeReported = false;
  gameObject().SetActive(true);
  Opening.Raise();
}

void ContentBase::Close() {
  gameObject().SetActive(false);
}

void ContentBase::OnOpened() {
  Opened.Raise();
  // Copied: the callback may reopen this view, which replaces the field while it runs.
  if (OpenCallback) {
    ContentParams::OpenCallbackType callback = OpenCallback;
    callback();
  }
}

void ContentBase::OnClosed() {
  if (_closeReported) return;
  _closeReported = true;
  // Taken before the raise: a handler that reopens this view installs the next open's callback.
  ContentParams::CloseCallbackType callback = CloseCallback;
  bool isSuccess = IsSuccess;
  Closed.Raise(isSuccess);
  if (callback) callback(isSuccess);
}

}  // namespace ZelkoNavigation
