/*
 * Resolves a content type to a placed view, makes it the active one and turns that view's Opened
 * and Closed into manager events. Initialize selects and subscribes but does not open the view;
 * the view's later reports come back through ViewOpened and ViewClosed to ContentOpened and
 * ContentClosed. ActiveView and ActiveParams are the shared state: set between Opening and
 * ActiveViewChanged, and cleared just before Closed is raised. Subscriptions are kept per view
 * address together with a handle that tells whether the view still lives.
 */
#include "navigation/ContentManagerBase.h"

#include <utility>

#include "coroutine/CoroutineController.h"

namespace ZelkoNavigation {

ContentManagerBase::ContentManagerBase() {
  Variations.Add(DefaultVariation, ContentDefinitionDictionary());
}

const ContentDefinitionDictionary& ContentManagerBase::Definitions() const {
  const std::string& selected = DefaultVariation;
  if (!Variations.ContainsKey(selected)) {
    Log.Error("Variation " + selected + " definitions does not exist. Fallback to Default.");
  }
  if (Variations.ContainsKey(DefaultVariation)) return Variations[DefaultVariation];
  // Scene data without a "Default" entry: nothing is defined.
  static const ContentDefinitionDictionary empty;
  // Static, so the returned reference stays valid after the call.
  return empty;
}

// Keys are the views' runtime classes, so GetDefinition needs the exact class, not a base of it.
// Only this method fills the dictionary: a view added later can be opened by content type but is
// not found by class.
void ContentManagerBase::Start() {
  for (const auto& [contentType, view] : Definitions()) {
    const ContentBase* live = view.Get();
    if (live == nullptr) continue;
    // One entry per class: with two views of one class, GetDefinition finds the first.
    _typeDictionary.emplace(std::type_index(typeid(*live)), contentType);
  }
}

void ContentManagerBase::OnDestroy() {
  for (auto& [address, subscription] : _viewSubscriptions) {
    if (ContentBase* view = subscription.view.Get()) {
      view->Opened.Remove(subscription.opened);
      view->Closed.Remove(subscription.closed);
    }
  }
  _viewSubscriptions.clear();
}

void ContentManagerBase::AddDefinition(const std::string& contentType, ContentBase* content,
                                       const std::string& variation) {
  if (!Variations.ContainsKey(variation)) {
    Log.Warning("Variation " + variation + " does not exist. Adding new.");
    Variations.Add(variation, ContentDefinitionDictionary());
  }
  ContentDefinitionDictionary& definitions = Variations[variation];
  if (!definitions.ContainsKey(contentType)) {
    definitions.Add(contentType, Engine::Ref<ContentBase>(content));
    return;
  }
  Log.Error(contentType + " alreadys EXISTS in definitions!");
}

// On missing params or an unknown type it returns null before raising anything, leaving the active
// content as it was.
ContentBase* ContentManagerBase::Initialize(std::shared_ptr<ContentParams> params) {
  if (!params) {
    Log.Error("Content Params could NOT be found!");
    return nullptr;
  }
  const std::string contentType = params->ContentType();
  const ContentDefinitionDictionary& definitions = Definitions();
  // A definition whose view is gone counts as missing rather than opening nothing.
  ContentBase* view = definitions.ContainsKey(contentType) ? definitions[contentType].Get() : nullptr;
  if (view == nullptr) {
    Log.Error("Content Definition could NOT be found!");
    return nullptr;
  }
  // Raised while ActiveView still holds the previous view; handlers must take the new type from
  // the argument.
  Opening.Raise(contentType);
  ActiveParams = std::move(params);
  ActiveView = view;
  ActiveViewChanged.Raise(contentType);
  // Subscribed before the view is returned, so a report made during its opening is not missed.
  SubscribeToView(*view);
  return view;
}

void ContentManagerBase::SubscribeToView(ContentBase& view) {
  // Earlier subscriptions go first, so a view opened many times holds one of each.
  UnsubscribeOpened(view);
  UnsubscribeClosed(view);
  ViewSubscription& subscription = _viewSubscriptions[&view];
  subscription.view = &view;
  Engine::Ref<ContentManagerBase> self(this);
  Engine::Ref<ContentBase> source(&view);
  subscription.opened = view.Opened.Add([self, source] {
    if (self) self->ViewOpened(source);
  });
  subscription.closed = view.Closed.Add([self, source](bool isSuccess) {
    if (self) self->ViewClosed(source, isSuccess);
  });
}

// Clears only the token and keeps the map entry, since the Closed subscription in it may still be
// needed.
void ContentManagerBase::UnsubscribeOpened(ContentBase& view) {
  auto entry = _viewSubscriptions.find(&view);
  if (entry == _viewSubscriptions.end()) return;
  // A dead handle means another object now lives at this address: its events never saw ours.
  if (entry->second.view.Get() == &view && entry->second.opened) view.Opened.Remove(entry->second.opened);
  entry->second.opened = {};
}

void ContentManagerBase::UnsubscribeClosed(ContentBase& view) {
  auto entry = _viewSubscriptions.find(&view);
  if (entry == _viewSubscriptions.end()) return;
  if (entry->second.view.Get() == &view && entry->second.closed) view.Closed.Remove(entry->second.closed);
  entry->second.closed = {};
}

void ContentManagerBase::ViewOpened(const Engine::Ref<ContentBase>& view) {
  if (!view || ActiveView != view) return;
  ContentOpened();
}

void ContentManagerBase::ViewClosed(const Engine::Ref<ContentBase>& view, bool isSuccess) {
  if (!view || ActiveView != view) return;
  ContentClosed(isSuccess);
}

void ContentManagerBase::Close() {
  if (Closing.HasSubscribers() && ActiveView) {
    // Copied, so the text passed to the handlers survives a change of the active view during the
    // raise.
    const std::string contentType = ActiveView->ContentType;
    Closing.Raise(contentType);
  }
}

// The listener is added before Close, because a view may report closed within that call. If called
// with A and then B before the close, B replaces A; both listeners schedule a step, the first runs
// B and the second finds nothing pending.
void ContentManagerBase::CloseAndDo(Action onClosed) {
  if (!ActiveView) {
    if (onClosed) onClosed();
    return;
  }
  if (onClosed) _pendingAfterClose = std::move(onClosed);
  Engine::Ref<ContentManagerBase> self(this);
  Closed.AddOnce([self](const std::string& closedContentType) {
    if (self) self->OnPreviousContentClosed(closedContentType);
  });
  Close();
}

void ContentManagerBase::OnPreviousContentClosed(const std::string&) {
  Engine::Ref<ContentManagerBase> self(this);
  ZelkoCoroutine::CoroutineController::DoAfterFixedUpdate([self] {
    // The manager may be destroyed, or the action already taken, before the deferred step runs.
    if (!self || !self->_pendingAfterClose) return;
    // Cleared before the call, so an action that itself closes and does something keeps that.
    Action action = std::move(self->_pendingAfterClose);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly for the
    // check above.
    self->_pendingAfterClose = nullptr;
    action();
  });
}

bool ContentManagerBase::CompareActiveContentType(const std::string& contentType) const {
  return ActiveView && ActiveView->ContentType == contentType;
}

void ContentManagerBase::ContentOpened() {
  if (!ActiveView) {
    Log.Error("ActiveView is NULL!");
    return;
  }
  // Drops the subscription before the raise, so Opened is relayed once per Initialize.
  UnsubscribeOpened(*ActiveView);
  const std::string contentType = ActiveParams ? ActiveParams->ContentType() : ActiveView->ContentType;
  Opened.Raise(contentType);
  Log.Info("Content Opened: " + contentType);
}

void ContentManagerBase::ContentClosed(bool) {
  if (!ActiveView) {
    Log.Error("ActiveView is NULL!");
    return;
  }
  const std::string contentType = ActiveParams ? ActiveParams->ContentType() : ActiveView->ContentType;
  UnsubscribeClosed(*ActiveView);
  // Cleared before the raise, so handlers see nothing active, and one that initializes new content
  // does not have it wiped afterwards. BlackenManager's closing handlers depend on this when they
  // look up the active type.
  ActiveView = nullptr;
  ActiveParams = nullptr;
  Closed.Raise(contentType);
}

}  // namespace ZelkoNavigation
