/*
 * Turns queued pointer events into handler calls on scene objects. An input hook lets the current
 * system drain the queue; Process filters by pointer and phase, then hands over to Press, MoveTo
 * or Release, which raycast the scene, refresh the hover chain and call handlers. The single
 * _pointer record carries the press, click and drag targets from press to release, so one press is
 * tracked at a time. Handlers can change the scene or disable this system midway, so
 * ProcessPending and Process test the state again between steps.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

namespace {

// A context's enabled event systems, the most recently enabled last.
struct EnabledSystems {
  std::vector<EventSystem*> systems;
};

// The list lives in the context, so systems of different contexts do not compete to be current.
std::vector<EventSystem*>& EnabledIn(Context& context) {
  return context.Slot<EnabledSystems>().systems;
}

struct Layer {
  Canvas* canvas;
  std::vector<Graphic*> graphics;  // in drawing order
};

// Walks the tree depth first, parents before children, which gives the drawing order. The layer is
// an index because push_back may move the vector's elements, and it is passed by value so that
// siblings of an overriding canvas stay in the outer layer. While it is -1 no canvas has been met,
// and graphics are skipped.
void CollectLayers(GameObject& go, int layer, std::vector<Layer>& layers) {
  if (!go.ActiveInHierarchy() || go.IsDestroyRequested()) return;
  if (Canvas* canvas = go.GetComponent<Canvas>()) {
    // A disabled canvas draws nothing of its subtree.
    if (!canvas->IsActiveAndEnabled()) return;
    if (layer < 0 || canvas->OverrideSorting()) {
      layers.push_back({canvas, {}});
      layer = static_cast<int>(layers.size()) - 1;
    }
  }
  if (layer >= 0) {
    for (Graphic* graphic : go.GetComponents<Graphic>()) layers[layer].graphics.push_back(graphic);
  }
  for (Transform* child : go.transform().Children()) CollectLayers(child->gameObject(), layer, layers);
}

// The camera hook that hit-tests the canvas, or nullopt when it cannot be hit-tested (a camera canvas
// without a camera).
std::optional<ScreenRay> CameraOf(Canvas& canvas) {
  Canvas& root = canvas.RootCanvas();
  if (root.RenderMode() == RenderMode::ScreenSpaceOverlay) return ScreenRay();
  if (!root.EventRay()) return std::nullopt;
  return root.EventRay();
}

}  // namespace

// When the latest system is disabled, the one enabled before it becomes current again.
EventSystem* EventSystem::Current() {
  Context* context = Context::Current();
  if (context == nullptr) return nullptr;
  const auto& systems = EnabledIn(*context);
  return systems.empty() ? nullptr : systems.back();
}

void EventSystem::OnEnable() {
  EnabledIn(gameObject().scene().context()).push_back(this);
  _hook = gameObject().scene().context().AddHook(FramePhase::Input, [self = Ref<EventSystem>(this)] {
    if (self) self->ProcessPending();
  });
}

void EventSystem::OnDisable() {
  std::erase(EnabledIn(gameObject().scene().context()), this);
  gameObject().scene().context().RemoveHook(_hook);
  _hook = 0;
  // A press in progress is forgotten here without up, exit or end-drag calls, and the next press
  // starts from a blank record.
  _pointer = PointerEventData();
  _hovered.clear();
}

bool EventSystem::IsPointerOverGameObject() const {
  // The front entry is the innermost hovered object. Its Ref is tested as well, since the object
  // may have gone after the last pointer event.
  return !_hovered.empty() && static_cast<bool>(_hovered.front());
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<Layer> layers;
  for (GameObject* root : gameObject().scene().RootObjects()) CollectLayers(*root, -1, layers);

  struct Hit {
    RaycastResult result;
    size_t layer;
  };
  std::vector<Hit> hits;
  for (size_t l = 0; l < layers.size(); ++l) {
    std::optional<ScreenRay> camera = CameraOf(*layers[l].canvas);
    if (!camera) continue;
    // Each collected canvas is a layer root, so its own order is the effective one.
    int order = layers[l].canvas->SortingOrder();
    for (size_t d = 0; d < layers[l].graphics.size(); ++d) {
      Graphic* graphic = layers[l].graphics[d];
      if (!graphic->Raycast(screenPoint, *camera)) continue;
      RaycastResult r;
      r.gameObject = &graphic->gameObject();
      r.graphic = graphic;
      r.canvas = layers[l].canvas;
      r.sortingOrder = order;
      // The depth is the position in the full drawing list, counting graphics that were not hit,
      // so it compares correctly within a layer.
      r.depth = static_cast<int>(d);
      r.screenPosition = screenPoint;
      r.worldPosition = RectTransformUtility::ScreenPointToWorldPointInRectangle(*graphic->rectTransform(),
                                                                                 screenPoint, *camera)
                            .value_or(Vector3::Zero());
      hits.push_back({r, l});
    }
  }
  // Greater keys come first, so the front hit is the topmost one. As (order, layer, depth), the
  // hits (0, 0, 3), (0, 1, 0) and (5, 0, 0) sort to (5, 0, 0), (0, 1, 0), (0, 0, 3): at equal
  // order a later layer beats any depth in an earlier one.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return std::tie(a.result.sortingOrder, a.layer, a.result.depth) >
           std::tie(b.result.sortingOrder, b.layer, b.result.depth);
  });
  std::vector<RaycastResult> results;
  results.reserve(hits.size());
  for (Hit& h : hits) results.push_back(std::move(h.result));
  return results;
}

RaycastResult EventSystem::Raycast(Vector2 screenPoint) const {
  std::vector<RaycastResult> all = RaycastAll(screenPoint);
  return all.empty() ? RaycastResult() : all.front();
}

void EventSystem::ProcessPending() {
  // Tested before Drain, so a system that is not current leaves the queue untouched for the one
  // that is.
  if (Current() != this) return;
  for (const PointerEvent& event : PointerInput::Drain()) {
    // A handler may have switched the event system off or destroyed it: the rest of the batch goes.
    if (!IsActiveAndEnabled() || IsDestroyRequested() || gameObject().IsDestroyRequested()) return;
    Process(event);
  }
}

void EventSystem::Process(const PointerEvent& event) {
  // Stays false while nothing is pressed, so a stray Up or Cancel is dropped below.
  bool ours = _pointer.pressed && event.pointerId == _pointer.pointerId;
  switch (event.phase) {
    case PointerPhase::Down:
      if (_pointer.pressed) {
        if (!ours) return;  // one finger at a time
        Release(false);     // the release was lost
      }
      Press(event);
      break;
    case PointerPhase::Move:
      if (_pointer.pressed) {
        if (ours) MoveTo(event.position);
      } else if (event.kind == PointerKind::Mouse) {
        // A mouse hovers without a press; a finger in the air does not exist.
        _pointer.pointerId = event.pointerId;
        _pointer.kind = event.kind;
        MoveTo(event.position);
      }
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (!ours) return;
      // The final position goes through MoveTo first, so hover and drag handlers see it before the
      // release. A Cancel skips this and releases without a click.
      if (event.position != _pointer.position && event.phase == PointerPhase::Up) MoveTo(event.position);
      // The move may have run a handler that disabled this system, which resets _pointer; there is
      // then nothing left to release.
      if (_pointer.pressed) Release(event.phase == PointerPhase::Up);
      break;
  }
}

void EventSystem::Press(const PointerEvent& event) {
  _pointer.pointerId = event.pointerId;
  _pointer.button = event.button;
  _pointer.kind = event.kind;
  _pointer.delta = Vector2::Zero();
  _pointer.position = event.position;
  _pointer.pressPosition = event.position;
  _pointer.pressed = true;
  _pointer.dragging = false;
  _pointer.eligibleForClick = true;

  RaycastResult hit = Raycast(event.position);
  _pointer.pointerCurrentRaycast = hit;
  _pointer.pointerPressRaycast = hit;
  GameObject* target = hit.gameObject.Get();
  // Hover is updated before the down handler runs, so an object gets its enter call ahead of its
  // down call.
  UpdateHover(target);

  // The press belongs to what was hit now: handlers are chosen before the down handler runs, which
  // may destroy or deactivate its object.
  GameObject* down = ExecuteEvents::GetEventHandler<IPointerDownHandler>(target);
  GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
  // An object that handles clicks but not downs still counts as pressed, so it can receive the up
  // call and lose the press to a drag. The down call itself goes to the down handler alone.
  _pointer.pointerPress = down ? down : click;
  _pointer.pointerClick = click;
  _pointer.rawPointerPress = target;
  _pointer.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
  ExecuteEvents::Execute<IPointerDownHandler>(down, _pointer, &IPointerDownHandler::OnPointerDown);
}

void EventSystem::MoveTo(Vector2 position) {
  // The delta needs the old position, so it is taken before the position is replaced.
  _pointer.delta = position - _pointer.position;
  _pointer.position = position;
  RaycastResult hit = Raycast(position);
  _pointer.pointerCurrentRaycast = hit;
  UpdateHover(hit.gameObject.Get());
  if (_pointer.pressed) ProcessDrag();
}

void EventSystem::ProcessDrag() {
  if (!_pointer.pointerDrag) return;
  if (!_pointer.dragging) {
    float threshold = static_cast<float>(_dragThreshold);
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100, which
    // is not below 100, so the drag begins. The distance is measured from the press position, so
    // slow moves add up.
    if ((_pointer.position - _pointer.pressPosition).SqrMagnitude() < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(_pointer.pointerDrag.Get(), _pointer,
                                              &IBeginDragHandler::OnBeginDrag);
    _pointer.dragging = true;
    // When the same object takes both press and drag, it keeps the press and stays eligible:
    // releasing over it can still click after a drag.
    if (_pointer.pointerPress && _pointer.pointerPress != _pointer.pointerDrag) {
      // The drag belongs to another object (a scrolling parent): the pressed one lets go.
      ExecuteEvents::Execute<IPointerUpHandler>(_pointer.pointerPress.Get(), _pointer,
                                                &IPointerUpHandler::OnPointerUp);
      _pointer.eligibleForClick = false;
      _pointer.pointerPress = nullptr;
      _pointer.rawPointerPress = nullptr;
    }
  }
  ExecuteEvents::Execute<IDragHandler>(_pointer.pointerDrag.Get(), _pointer, &IDragHandler::OnDrag);
}

void EventSystem::Release(bool click) {
  // Raycasts again, since earlier handlers may have changed what lies under the pointer since the
  // last move.
  RaycastResult hit = Raycast(_pointer.position);
  _pointer.pointerCurrentRaycast = hit;
  GameObject* current = hit.gameObject.Get();
  // Taken before the up handler runs, which may change the UI under the finger.
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  Ref<GameObject> clickTarget = clickHandler;

  ExecuteEvents::Execute<IPointerUpHandler>(_pointer.pointerPress.Get(), _pointer,
                                            &IPointerUpHandler::OnPointerUp);
  // The click needs the same click handler at press and release; the two hit graphics may differ,
  // such as a label and its background in one button. The test for a non-empty target keeps a
  // press and a release over nothing from matching.
  if (click && _pointer.eligibleForClick && _pointer.pointerClick && _pointer.pointerClick == clickTarget)
    ExecuteEvents::Execute<IPointerClickHandler>(_pointer.pointerClick.Get(), _pointer,
                                                 &IPointerClickHandler::OnPointerClick);
  if (_pointer.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(_pointer.pointerDrag.Get(), _pointer,
                                            &IEndDragHandler::OnEndDrag);

  // Cleared after the up, click and end-drag calls, so those handlers still see the press data.
  _pointer.pressed = false;
  _pointer.dragging = false;
  _pointer.eligibleForClick = false;
  _pointer.pointerPress = nullptr;
  _pointer.rawPointerPress = nullptr;
  _pointer.pointerClick = nullptr;
  _pointer.pointerDrag = nullptr;
  // A lifted finger no longer points at anything, so the whole chain gets its exit calls. A mouse
  // stays where it is, and the fresh raycast picks up changes made by the handlers above.
  if (_pointer.kind == PointerKind::Touch) {
    UpdateHover(nullptr);
  } else {
    UpdateHover(Raycast(_pointer.position).gameObject.Get());
  }
}

// Hover covers the target and its ancestors, and only the difference between old and new chains is
// reported. Moving from C to its sibling D under B under A sends an exit to C and an enter to D; B
// and A hear nothing. Exits come before enters, both innermost first.
void EventSystem::UpdateHover(GameObject* target) {
  _pointer.pointerEnter = target;
  std::vector<GameObject*> chain;
  for (Transform* t = target ? &target->transform() : nullptr; t != nullptr; t = t->Parent())
    chain.push_back(&t->gameObject());

  // The new chain is stored before any handler runs, so IsPointerOverGameObject already answers
  // for the new target inside them.
  std::vector<Ref<GameObject>> previous = std::move(_hovered);
  _hovered.assign(chain.begin(), chain.end());
  auto inChain = [&](GameObject* go) { return std::find(chain.begin(), chain.end(), go) != chain.end(); };
  for (const Ref<GameObject>& old : previous) {
    GameObject* go = old.Get();
    if (go && !inChain(go))
      ExecuteEvents::Execute<IPointerExitHandler>(go, _pointer, &IPointerExitHandler::OnPointerExit);
  }
  for (GameObject* go : chain) {
    bool wasIn =
        std::any_of(previous.begin(), previous.end(), [go](const Ref<GameObject>& r) { return r == go; });
    if (!wasIn)
      ExecuteEvents::Execute<IPointerEnterHandler>(go, _pointer, &IPointerEnterHandler::OnPointerEnter);
  }
}

}  // namespace Engine
