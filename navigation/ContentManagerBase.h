#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "navigation/ContentBase.h"
#include "navigation/ContentDefinitionDictionary.h"
#include "navigation/ContentParams.h"
#include "navigation/UiVariationsDictionary.h"
#include "utils/ZelLog.h"

namespace ZelkoNavigation {

// What the panel, popup and overlay managers share: resolving a content type to its view,
// tracking the one active view and relaying its open and close as manager events.
class ContentManagerBase : public Engine::Behaviour {
 public:
  using Action = std::function<void()>;

  static inline const std::string DefaultVariation = "Default";

  // Variation name → definitions (editor data); a new manager holds an empty "Default".
  UiVariationsDictionary Variations;
  // The params and view of the open (or opening) content; null when nothing is open.
  std::shared_ptr<ContentParams> ActiveParams;
  Engine::Ref<ContentBase> ActiveView;

  Engine::Event<const std::string&> Opening;
  Engine::Event<const std::string&> Opened;
  Engine::Event<const std::string&> Closing;
  Engine::Event<const std::string&> Closed;
  Engine::Event<const std::string&> ActiveViewChanged;

  ZelkoLog::ZelLog Log{"ContentManagerBase", ZelkoLog::DebugLevels::Info};

  ContentManagerBase();

  // The definitions of the selected variation ("Default").
  const ContentDefinitionDictionary& Definitions() const;

  // The view registered for the view class T (known once the manager has started); null when
  // the class is not registered (an error) or its entry is null.
  template <class T>
  T* GetDefinition() const {
    auto type = _typeDictionary.find(std::type_index(typeid(T)));
    if (type == _typeDictionary.end()) {
      Log.Error("GetDefinition: no view of class " + Engine::TypeName::Of<T>() + " is defined");
      return nullptr;
    }
    auto view = Definitions().TryGetValue(type->second);
    return view ? dynamic_cast<T*>(view->Get()) : nullptr;
  }

  // Adds a definition (creating the variation with a warning); an existing content type is kept.
  void AddDefinition(const std::string& contentType, ContentBase* content,
                     const std::string& variation = DefaultVariation);

  // Makes the params' content the active one (whatever was active before); the view or null.
  virtual ContentBase* Initialize(std::shared_ptr<ContentParams> params);
  // Announces the closing of the active view; subclasses do the closing.
  virtual void Close();
  // Closes the active view and runs onClosed one physics step after it reported closed (at once
  // when nothing is active). A later call replaces a pending action.
  void CloseAndDo(Action onClosed);

  // A view is active and its ContentType equals contentType.
  bool CompareActiveContentType(const std::string& contentType) const;

 protected:
  // Fills the type dictionary from the definitions.
  void Start() override;
  void OnDestroy() override;

  // Handlers of the active view's Opened and Closed.
  virtual void ContentOpened();
  virtual void ContentClosed(bool isSuccess);

 private:
  struct ViewSubscription {
    Engine::Ref<ContentBase> view;
    Engine::EventToken opened;
    Engine::EventToken closed;
  };

  void SubscribeToView(ContentBase& view);
  void UnsubscribeOpened(ContentBase& view);
  void UnsubscribeClosed(ContentBase& view);
  // Relays a view's report only when it comes from the active view: a view replaced by an
  // unguarded open, or one whose stale report arrives later, is ignored.
  void ViewOpened(const Engine::Ref<ContentBase>& view);
  void ViewClosed(const Engine::Ref<ContentBase>& view, bool isSuccess);
  void OnPreviousContentClosed(const std::string& closedContentType);

  std::unordered_map<std::type_index, std::string> _typeDictionary;
  std::unordered_map<const ContentBase*, ViewSubscription> _viewSubscriptions;
  Action _pendingAfterClose;
};

}  // namespace ZelkoNavigation
