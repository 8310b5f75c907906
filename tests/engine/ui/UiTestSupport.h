/*
 * Shared support for the UI tests: a headless engine whose pointer input can be followed through
 * to handler callbacks. The fixture builds canvases, images and recorder components in its scene,
 * and the recorders it makes write to its one journal. A test moves the pointer, the engine calls
 * the handlers, and the test then reads the journal in call order. Recorders differ in the handler
 * interfaces they implement, which decides what events can reach them.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessPointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace UiTest {

using Engine::Vector2;

// One handler callback as seen by the test: "object.Event" plus the record's positions.
struct Call {
  std::string what;
  // These are copies, so an entry keeps the values of its own moment even if the event record
  // changes later.
  Vector2 position, pressPosition, delta;
};

// Entries are appended and not merged, so a repeated event shows up twice and the calls of
// different objects keep their order among each other.
class Journal {
 public:
  std::vector<Call> calls;
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& c : calls) names.push_back(c.what);
    return names;
  }
  // The component's name comes first, so a click on an object called "Button" reads
  // "Button.Click".
  void Note(const Engine::Component& c, const char* event, const Engine::PointerEventData& d) {
    calls.push_back({c.name() + "." + event, d.position, d.pressPosition, d.delta});
  }
};

// Each recorder implements one set of handler interfaces; `on` runs after the note, by event name.
class RecorderBase : public Engine::Behaviour {
 public:
  // The journal is borrowed and used without a null check, so it must be there for as long as
  // events can arrive.
  explicit RecorderBase(Journal* journal) : _journal(journal) {}
  // Receives the bare event name, such as "Down", without the object's name. It may stay empty.
  std::function<void(const std::string& event, RecorderBase& self)> on;

 protected:
  // The note is written before the hook runs, so whatever the hook sets off is listed after the
  // event that caused it.
  void Note(const char* event, Engine::PointerEventData& d) {
    _journal->Note(*this, event, d);
    if (on) on(event, *this);
  }

 private:
  Journal* _journal;
};

// Takes all eight pointer and drag events, so the journal can show a whole gesture on one object.
class FullRecorder : public RecorderBase,
                     public Engine::IPointerEnterHandler,
                     public Engine::IPointerExitHandler,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IPointerClickHandler,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
 public:
  using RecorderBase::RecorderBase;
  void OnPointerEnter(Engine::PointerEventData& d) override { Note("Enter", d); }
  void OnPointerExit(Engine::PointerEventData& d) override { Note("Exit", d); }
  void OnPointerDown(Engine::PointerEventData& d) override { Note("Down", d); }
  void OnPointerUp(Engine::PointerEventData& d) override { Note("Up", d); }
  void OnPointerClick(Engine::PointerEventData& d) override { Note("Click", d); }
  void OnBeginDrag(Engine::PointerEventData& d) override { Note("BeginDrag", d); }
  void OnDrag(Engine::PointerEventData& d) override { Note("Drag", d); }
  void OnEndDrag(Engine::PointerEventData& d) override { Note("EndDrag", d); }
};

// Has no click or drag interface, so a tap on it can leave "Down" and "Up" but no "Click" of its
// own.
class PressRecorder : public RecorderBase,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler {
 public:
  using RecorderBase::RecorderBase;
  void OnPointerDown(Engine::PointerEventData& d) override { Note("Down", d); }
  void OnPointerUp(Engine::PointerEventData& d) override { Note("Up", d); }
};

// Implements the click interface alone, so the press and release leave no entries.
class ClickRecorder : public RecorderBase, public Engine::IPointerClickHandler {
 public:
  using RecorderBase::RecorderBase;
  void OnPointerClick(Engine::PointerEventData& d) override { Note("Click", d); }
};

// Covers a drag from beginning to end but neither presses nor clicks.
class DragRecorder : public RecorderBase,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
 public:
  using RecorderBase::RecorderBase;
  void OnBeginDrag(Engine::PointerEventData& d) override { Note("BeginDrag", d); }
  void OnDrag(Engine::PointerEventData& d) override { Note("Drag", d); }
  void OnEndDrag(Engine::PointerEventData& d) override { Note("EndDrag", d); }
};

// A headless engine with an event system, a finger and helpers that build UI in screen pixels.
class UiFixture {
 public:
  // The event system is created here, so it is in the scene before a test adds its first canvas.
  UiFixture() : pointer(platform) {
    events = &scene().CreateGameObject("EventSystem").AddComponent<Engine::EventSystem>();
  }

  Engine::Scene& scene() { return platform.scene(); }

  // Without a parent this makes a root canvas. The object gets a RectTransform from the start,
  // which the helpers below need.
  Engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0,
                             Engine::Transform* parent = nullptr) {
    auto& go = scene().CreateGameObjectWith<Engine::RectTransform>(name, parent);
    auto& canvas = go.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
  }

  // A rectangle given by its centre and size in the parent's rectangle, measured from the parent's
  // lower-left corner (screen pixels under a root canvas of scale 1).
  static Engine::RectTransform& Place(Engine::GameObject& go, Vector2 center, Vector2 size) {
    // The cast is unchecked: the object must have been created with a RectTransform, as MakeImage
    // does.
    auto& rect = static_cast<Engine::RectTransform&>(go.transform());
    // With both anchors on the same corner, the size delta is the full size and the anchored
    // position is the offset from that corner. Centre (300, 400) and size (300, 100) give x
    // 150..450 and y 350..450.
    rect.SetAnchorMin(Vector2::Zero());
    rect.SetAnchorMax(Vector2::Zero());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(center);
    return rect;
  }

  // Covers the parent's rectangle.
  static Engine::RectTransform& Stretch(Engine::GameObject& go) {
    auto& rect = static_cast<Engine::RectTransform&>(go.transform());
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // means exactly as large, also after the parent is resized.
    rect.SetAnchorMin(Vector2::Zero());
    rect.SetAnchorMax(Vector2::One());
    rect.SetSizeDelta(Vector2::Zero());
    rect.SetAnchoredPosition(Vector2::Zero());
    return rect;
  }

  Engine::Image& MakeImage(const std::string& name, Engine::Transform& parent, Vector2 center, Vector2 size) {
    auto& go = scene().CreateGameObjectWith<Engine::RectTransform>(name, &parent);
    Place(go, center, size);
    return go.AddComponent<Engine::Image>();
  }

  // A raycast target image with a recorder of type R on it.
  template <class R>
  R& MakeTarget(const std::string& name, Engine::Transform& parent, Vector2 center, Vector2 size) {
    // The recorder goes on the image's own object, so its journal entries carry the name given
    // here.
    Engine::Image& image = MakeImage(name, parent, center, size);
    return image.gameObject().AddComponent<R>(&journal);
  }

  // The platform must stay declared before the pointer, since members are constructed in
  // declaration order and the pointer is built from the platform.
  Engine::HeadlessPlatform platform;
  Engine::HeadlessPointer pointer;
  Engine::EventSystem* events = nullptr;
  Journal journal;
};

}  // namespace UiTest
