#pragma once

#include <optional>
#include <string>
#include <vector>

#include "debug/DebugOption.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ZelkoDebug {

// The debug page, drawn with the engine's UI so one page serves every platform: a scrolling list of
// the options by category (in the order the categories first appear, each sorted by its options'
// priority, then declaration order) with read-only texts, number fields with - and + steppers and
// direct entry (tap the value, type, Enter; Escape cancels), and action buttons. F1 or a tap with
// three fingers opens and closes it. The component sits on its always-active canvas; the page is
// the child it shows and hides.
class DebugPage : public Engine::Behaviour, public Engine::IBeginDragHandler, public Engine::IDragHandler {
 public:
  static constexpr int OpeningFingers = 3;
  static constexpr float RowWidth = 980.0f;

  // The page on its own canvas at the scene's root, above every canvas below `canvasOrder`.
  static DebugPage& Create(Engine::Scene& scene, int canvasOrder, Engine::Vector2 reference);

  bool IsOpen() const;
  void Open();
  void Close();
  void Toggle();

  // The options shown, in page order (categories grouped).
  const std::vector<DebugOption>& Shown() const { return _options; }
  // Direct entry: starts editing the option's value, then takes typed text until Commit or Cancel.
  void BeginEdit(std::size_t option);
  bool IsEditing() const { return _editing.has_value(); }
  const std::string& EditText() const { return _editText; }
  void Type(const std::string& text);
  void Commit();
  void Cancel();
  // One step down (-1) or up (+1) of a number option.
  void Step(std::size_t option, int direction);
  // The value text of an option as the page shows it.
  std::string ValueText(std::size_t option) const;
  // How far the list is scrolled, in reference units from the top.
  float ScrollOffset() const { return _scroll; }
  void ScrollBy(float units);

  void OnBeginDrag(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override;

  // Orders options for the page: categories in the order they first appear; inside one, the ones
  // with a sort priority by it, the rest after them, each in declaration order.
  static std::vector<DebugOption> PageOrder(std::vector<DebugOption> options);
  // The step of a number option at its current value: 1 for whole numbers, else the power of ten of
  // the value's leading digit (at least 1).
  static double StepOf(const DebugOption& option, double value);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Row {
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Text> value;
    std::optional<std::size_t> option;  // none for a category header
    float height = 0.0f;
  };

  void Build();
  void Refresh();
  void Layout();
  void OnKey(Engine::Key key);
  float ViewportHeight() const;
  float ContentHeight() const;

  Engine::Ref<Engine::RectTransform> _page;
  Engine::Ref<Engine::RectTransform> _viewport;
  Engine::Ref<Engine::RectTransform> _content;
  std::vector<DebugOption> _options;
  std::vector<Row> _rows;
  std::optional<std::size_t> _editing;
  std::string _editText;
  float _scroll = 0.0f;
  bool _gestureArmed = true;
  Engine::Connection _keys;
  Engine::Connection _text;
};

}  // namespace ZelkoDebug
