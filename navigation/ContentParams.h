#pragma once

#include <functional>
#include <string>
#include <utility>

namespace ZelkoNavigation {

// What to open and whom to tell: the content type id and the open and close callbacks. Shared by
// reference (std::shared_ptr) between the caller, the manager and the view, as the views keep them.
class ContentParams {
 public:
  using CloseCallbackType = std::function<void(bool isSuccess)>;
  using OpenCallbackType = std::function<void()>;

  ContentParams() = default;
  explicit ContentParams(std::string contentType) : _contentType(std::move(contentType)) {}
  virtual ~ContentParams() = default;

  const std::string& ContentType() const { return _contentType; }
  void SetContentType(std::string contentType) { _contentType = std::move(contentType); }
  const CloseCallbackType& CloseCallback() const { return _closeCallback; }
  void SetCloseCallback(CloseCallbackType callback) { _closeCallback = std::move(callback); }
  const OpenCallbackType& OpenCallback() const { return _openCallback; }
  void SetOpenCallback(OpenCallbackType callback) { _openCallback = std::move(callback); }

 private:
  std::string _contentType;
  CloseCallbackType _closeCallback;
  OpenCallbackType _openCallback;
};

}  // namespace ZelkoNavigation
