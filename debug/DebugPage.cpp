/*
 * Builds a full-screen panel from the debug options and runs it. Awake orders the options once,
 * and Build makes a hidden row for each, with headings between categories. F1 or a tap with enough
 * fingers toggles the panel; while it is open, Update has Refresh pull the current texts, and
 * Layout restacks the rows when a height changes. Rows, button handlers and the edit in progress
 * refer to options by index, so _options must keep its order and size once Build has run.
 */
#include "debug/DebugPage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "debug/DebugOptions.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/math/Color.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiBuilder.h"
#include "templates/ZelButton.h"

namespace ZelkoDebug {
namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::UiBuilder;
using Engine::Vector2;

constexpr Color PageColor{0.04f, 0.05f, 0.10f, 0.97f};
constexpr Color BarColor{0.12f, 0.14f, 0.26f, 1.0f};
constexpr Color RowColor{1.0f, 1.0f, 1.0f, 0.06f};
constexpr Color FieldColor{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Soft{1.0f, 1.0f, 1.0f, 0.65f};
constexpr Color Gold{1.0f, 0.80f, 0.16f, 1.0f};
constexpr Color Blue{0.25f, 0.45f, 0.85f, 1.0f};
constexpr Color Muted{0.28f, 0.31f, 0.46f, 1.0f};
constexpr float HeaderHeight = 160.0f;
constexpr float LineHeight = 48.0f;

RectTransform& TopElement(Engine::Scene& scene, const std::string& name, Engine::Transform* parent,
                          Vector2 size) {
  // Anchor and pivot both sit at the top centre, so a position of -y puts the element's top edge y
  // units below its parent's, and a taller element grows downward. Layout relies on both.
  RectTransform& rect = UiBuilder::Element(scene, name, parent, size, {0.0f, 0.0f}, {0.5f, 1.0f});
  rect.SetPivot({0.5f, 1.0f});
  return rect;
}

Game::ZelkoTemplates::UI::ZelButton& Button(Engine::Scene& scene, RectTransform& parent,
                                            const std::string& name, const std::string& caption,
                                            Vector2 position, Vector2 size, Color color) {
  RectTransform& rect = UiBuilder::Element(scene, name, &parent, size, position);
  Engine::Image& image = rect.gameObject().AddComponent<Engine::Image>();
  image.SetColor(color);
  image.SetSprite("DebugButton");
  auto& button = rect.gameObject().AddComponent<Game::ZelkoTemplates::UI::ZelButton>();
  button.SetTargetGraphic(&image);
  UiBuilder::Label(UiBuilder::Element(scene, "Caption", &rect, {size.x - 20.0f, size.y * 0.7f}), 40.0f, White)
      .SetText(caption);
  return button;
}

int LineCount(const std::string& text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool NumberCharacter(char c) {
  // Looks at single characters only; a misplaced sign such as "1-e" gets through and is left for
  // Commit's parser.
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

}  // namespace

std::vector<DebugOption> DebugPage::PageOrder(std::vector<DebugOption> options) {
  // Categories in order of first appearance; a category's place in this list is its rank in the
  // sort below.
  std::vector<std::string> categories;
  for (const DebugOption& option : options)
    if (std::find(categories.begin(), categories.end(), option.Category) == categories.end())
      categories.push_back(option.Category);
  // Sorts by category rank, then options with a sort value before those without, then by that
  // value. The sort must be stable so that ties keep their declaration order. The A/B options,
  // with 4 to 7, come out in that order, and one without a value would follow them.
  std::stable_sort(options.begin(), options.end(), [&](const DebugOption& a, const DebugOption& b) {
    const auto ca = std::find(categories.begin(), categories.end(), a.Category);
    const auto cb = std::find(categories.begin(), categories.end(), b.Category);
    if (ca != cb) return ca < cb;
    if (a.Sort.has_value() != b.Sort.has_value()) return a.Sort.has_value();
    return a.Sort.value_or(0) < b.Sort.value_or(0);
  });
  return options;
}

double DebugPage::StepOf(const DebugOption& option, double value) {
  // Whole numbers and values below 10 in size step by 1. Larger floats step by their leading power
  // of ten, so 1250 steps by 1000 and 250 by 100. Zero and non-finite values leave here too,
  // before the logarithm.
  if (option.Type != DebugOption::Kind::Float || !std::isfinite(value) || std::fabs(value) < 10.0) return 1.0;
  return std::pow(10.0, std::floor(std::log10(std::fabs(value))));
}

void DebugPage::Awake() {
  // Must come before Build, which stores indices into this list.
  _options = PageOrder(DebugOptions::Current().Options());
  Build();
  Engine::Ref<DebugPage> self(this);
  _keys = Engine::KeyboardInput::KeyPressed.Subscribe([self](Engine::Key key) {
    if (self) self->OnKey(key);
  });
  _text = Engine::KeyboardInput::TextEntered.Subscribe([self](const std::string& text) {
    if (self && self->IsEditing()) self->Type(text);
  });
}

void DebugPage::OnDestroy() {
  _keys = {};
  _text = {};
}

void DebugPage::Update() {
  // A tap with several fingers counts once, from the first of them down to the last up.
  const int peak = Engine::PointerInput::TakePeakTouches();
  // Fires once per gesture: the flag goes down with the toggle, or fingers still resting on the
  // screen could toggle again in the next frame.
  if (peak >= OpeningFingers && _gestureArmed) {
    _gestureArmed = false;
    Toggle();
  }
  // Re-arms only in a frame with no finger down and a low peak, so the frame that saw the tap
  // cannot re-arm it.
  if (Engine::PointerInput::TouchesDown() == 0 && peak < OpeningFingers) _gestureArmed = true;
  if (IsOpen()) Refresh();
}

bool DebugPage::IsOpen() const {
  return _page && _page->gameObject().ActiveSelf();
}

void DebugPage::Open() {
  if (!_page || IsOpen()) return;
  _page->gameObject().SetActive(true);
  // Refresh comes first because it sets the heights that Layout stacks by. Layout is still called
  // here, since Refresh calls it only when a height has changed.
  Refresh();
  Layout();
}

void DebugPage::Close() {
  if (!_page) return;
  // Without this a hidden page would still count as editing: typed text would go on filling the
  // buffer and reappear at the next opening.
  Cancel();
  _page->gameObject().SetActive(false);
}

void DebugPage::Toggle() {
  if (IsOpen()) {
    Close();
  } else {
    Open();
  }
}

void DebugPage::OnKey(Engine::Key key) {
  // Tested before the open check, so F1 also opens the page, and before the edit check, so closing
  // with it drops an unfinished entry.
  if (key == Engine::Key::F1) {
    Toggle();
    return;
  }
  if (!IsOpen()) return;
  // During an edit the keys belong to the field, and the arrows do not scroll.
  if (IsEditing()) {
    if (key == Engine::Key::Enter) Commit();
    if (key == Engine::Key::Escape) Cancel();
    if (key == Engine::Key::Backspace && !_editText.empty()) _editText.pop_back();
    return;
  }
  if (key == Engine::Key::Up) ScrollBy(-LineHeight * 4.0f);
  if (key == Engine::Key::Down) ScrollBy(LineHeight * 4.0f);
}

void DebugPage::BeginEdit(std::size_t option) {
  // Texts and actions have no getter or setter and cannot be edited. Starting on another field
  // drops the entry in progress without committing it.
  if (option >= _options.size() || !_options[option].Get || !_options[option].Set) return;
  _editing = option;
  _editText.clear();
}

void DebugPage::Type(const std::string& text) {
  if (!IsEditing()) return;
  // Other characters are skipped silently, so "1,250" arrives as "1250". Input past 40 characters
  // is ignored.
  for (char c : text)
    if (NumberCharacter(c) && _editText.size() < 40) _editText += c;
}

void DebugPage::Commit() {
  if (!IsEditing()) return;
  const DebugOption& option = _options[*_editing];
  const std::optional<double> value = Engine::NumberParser::ParseDouble(_editText);
  // Text that does not parse never reaches the setter, and an empty entry passes without a
  // warning. The edit ends in every case.
  if (value) {
    option.Set(*value);
  } else if (!_editText.empty()) {
    Engine::Debug::LogWarning("DebugPage: '" + _editText + "' is not a number; " + option.Label() +
                              " is unchanged");
  }
  _editing.reset();
  _editText.clear();
}

void DebugPage::Cancel() {
  _editing.reset();
  _editText.clear();
}

void DebugPage::Step(std::size_t option, int direction) {
  if (option >= _options.size()) return;
  const DebugOption& entry = _options[option];
  if (!entry.Get || !entry.Set) return;
  const double value = entry.Get();
  // Only the sign of `direction` counts. A coin amount of 1250 goes to 2250 or to 250, and the
  // next step is worked out from the new value. Limits are the setter's business.
  entry.Set(value + (direction < 0 ? -1.0 : 1.0) * StepOf(entry, value));
}

std::string DebugPage::ValueText(std::size_t option) const {
  if (option >= _options.size()) return {};
  const DebugOption& entry = _options[option];
  switch (entry.Type) {
    case DebugOption::Kind::Text:
      return entry.Text ? entry.Text() : std::string();
    case DebugOption::Kind::Int:
      return Engine::NumberFormatter::FormatInt64(static_cast<std::int64_t>(entry.Get()));
    case DebugOption::Kind::Float:
      return Engine::NumberFormatter::FormatDouble(entry.Get());
    case DebugOption::Kind::Action:
      return {};
  }
  return {};
}

void DebugPage::ScrollBy(float units) {
  // Content shorter than the viewport gives 0, which pins the scroll to the top and keeps the
  // clamp's bounds in order.
  const float most = std::max(0.0f, ContentHeight() - ViewportHeight());
  _scroll = std::clamp(_scroll + units, 0.0f, most);
  if (_content) _content->SetAnchoredPosition({0.0f, _scroll});
}

// Nothing to prepare: OnDrag works from each event's own delta.
void DebugPage::OnBeginDrag(Engine::PointerEventData&) {}

void DebugPage::OnDrag(Engine::PointerEventData& eventData) {
  if (!IsOpen() || !_content) return;
  // Screen pixels to the page's units: the canvas draws one unit over this many pixels.
  const float pixels = _content->LossyScale().y;
  // At 2 pixels per unit a drag of 100 pixels scrolls 50 units. A scale of 0 is skipped, as it
  // would divide by zero.
  if (pixels > 0.0f) ScrollBy(eventData.delta.y / pixels);
}

float DebugPage::ViewportHeight() const {
  return _viewport ? _viewport->Rect().height : 0.0f;
}

float DebugPage::ContentHeight() const {
  // The 20 units Layout leaves above the first row, and as many below the last.
  float height = 40.0f;
  for (const Row& row : _rows) height += row.height;
  return height;
}

void DebugPage::Build() {
  Engine::Scene& scene = gameObject().scene();
  Engine::Scene::ConstructionScope scope(scene);
  RectTransform& page = UiBuilder::FullScreen(scene, "DebugPanel", &transform());
  UiBuilder::Picture(page, PageColor).SetRaycastTarget(true);
  _page = &page;

  RectTransform& bar =
      UiBuilder::Element(scene, "Header", &page, {0.0f, HeaderHeight}, {0.0f, 0.0f}, {0.5f, 1.0f});
  // Anchored to both top corners, so the width of 0 given above means the full width of the page.
  bar.SetAnchorMin({0.0f, 1.0f});
  bar.SetAnchorMax({1.0f, 1.0f});
  bar.SetPivot({0.5f, 1.0f});
  UiBuilder::Picture(bar, BarColor);
  UiBuilder::Label(UiBuilder::Element(scene, "Title", &bar, {700.0f, 100.0f}), 60.0f, White)
      .SetText("DEBUG OPTIONS");
  RectTransform& closeRect =
      UiBuilder::Element(scene, "Close", &bar, {110.0f, 110.0f}, {-80.0f, 0.0f}, {1.0f, 0.5f});
  Engine::Image& closeImage = closeRect.gameObject().AddComponent<Engine::Image>();
  closeImage.SetColor(Muted);
  closeImage.SetSprite("CloseCircle");
  auto& close = closeRect.gameObject().AddComponent<Game::ZelkoTemplates::UI::ZelButton>();
  close.SetTargetGraphic(&closeImage);
  UiBuilder::Label(UiBuilder::Element(scene, "X", &closeRect, {90.0f, 90.0f}), 56.0f, White).SetText("X");
  Engine::Ref<DebugPage> self(this);
  close.onClick.Add([self] {
    if (self) self->Close();
  });

  RectTransform& viewport = UiBuilder::FullScreen(scene, "Viewport", &page);
  // Shortens the viewport by the header's 160 units and moves it down by half of that, so its top
  // meets the header while its bottom stays at the page's edge.
  viewport.SetSizeDelta({0.0f, -HeaderHeight});
  viewport.SetAnchoredPosition({0.0f, -HeaderHeight / 2.0f});
  viewport.gameObject().AddComponent<Engine::RectMask>();
  _viewport = &viewport;
  RectTransform& content = TopElement(scene, "Content", &viewport, {RowWidth, 100.0f});
  _content = &content;

  std::string category;
  for (std::size_t i = 0; i < _options.size(); ++i) {
    const DebugOption& option = _options[i];
    // Compares with the previous option only, so it depends on PageOrder having grouped the
    // categories; otherwise headings would repeat.
    if (i == 0 || option.Category != category) {
      category = option.Category;
      RectTransform& head = TopElement(scene, "Category", &content, {RowWidth, 100.0f});
      UiBuilder::Label(UiBuilder::Element(scene, "Name", &head, {RowWidth - 20.0f, 70.0f}, {0.0f, -10.0f}),
                       46.0f, Gold, Engine::TextAlignment::MiddleLeft)
          .SetText(category);
      // A heading has neither option nor value, which is how Refresh and Layout tell it from an
      // option's row.
      _rows.push_back({&head, {}, std::nullopt, 100.0f});
    }
    RectTransform& rowRect = TopElement(scene, option.Name, &content, {RowWidth, 130.0f});
    UiBuilder::Picture(rowRect, RowColor, "DebugRow");
    // 130 units of row and a gap of 10. Refresh replaces this height for texts.
    Row row{&rowRect, {}, i, 140.0f};
    const float left = -RowWidth / 2.0f + 30.0f;
    switch (option.Type) {
      case DebugOption::Kind::Text: {
        RectTransform& name = UiBuilder::Element(scene, "Label", &rowRect, {RowWidth - 60.0f, 50.0f},
                                                 {0.0f, -40.0f}, {0.5f, 1.0f});
        UiBuilder::Label(name, 34.0f, Soft, Engine::TextAlignment::MiddleLeft).SetText(option.Label());
        RectTransform& valueRect = UiBuilder::Element(
            scene, "Value", &rowRect, {RowWidth - 60.0f, LineHeight}, {0.0f, -70.0f}, {0.5f, 1.0f});
        // Hung from its top edge, so added lines extend downward and the label above stays clear.
        valueRect.SetPivot({0.5f, 1.0f});
        Engine::Text& value = UiBuilder::Label(valueRect, 40.0f, White, Engine::TextAlignment::UpperLeft);
        value.SetRichText(false);
        value.SetWordWrap(true);
        row.value = &value;
        break;
      }
      case DebugOption::Kind::Int:
      case DebugOption::Kind::Float: {
        UiBuilder::Label(UiBuilder::Element(scene, "Label", &rowRect, {380.0f, 80.0f}, {left + 190.0f, 0.0f}),
                         38.0f, White, Engine::TextAlignment::MiddleLeft)
            .SetText(option.Label());
        Button(scene, rowRect, "Minus", "-", {40.0f, 0.0f}, {100.0f, 100.0f}, Muted).onClick.Add([self, i] {
          if (self) self->Step(i, -1);
        });
        // The field spans 100 to 350, between a minus button ending at 90 and a plus button
        // starting at 360.
        RectTransform& field = UiBuilder::Element(scene, "Field", &rowRect, {250.0f, 100.0f}, {225.0f, 0.0f});
        UiBuilder::Picture(field, FieldColor, "DebugField").SetRaycastTarget(true);
        auto& fieldButton = field.gameObject().AddComponent<Game::ZelkoTemplates::UI::ZelButton>();
        fieldButton.onClick.Add([self, i] {
          if (self) self->BeginEdit(i);
        });
        Engine::Text& value =
            UiBuilder::Label(UiBuilder::Element(scene, "Value", &field, {230.0f, 80.0f}), 38.0f, White);
        value.SetRichText(false);
        row.value = &value;
        Button(scene, rowRect, "Plus", "+", {410.0f, 0.0f}, {100.0f, 100.0f}, Muted).onClick.Add([self, i] {
          if (self) self->Step(i, 1);
        });
        break;
      }
      case DebugOption::Kind::Action: {
        Button(scene, rowRect, "Action", option.Label(), {0.0f, 0.0f}, {RowWidth - 60.0f, 100.0f}, Blue)
            .onClick.Add([self, i] {
              if (self && self->_options[i].Run) self->_options[i].Run();
            });
        break;
      }
    }
    _rows.push_back(std::move(row));
  }
  // Only the panel is switched off. This component sits on the parent object, so it can still
  // receive the gesture and key that open the panel.
  page.gameObject().SetActive(false);
}

void DebugPage::Refresh() {
  bool relayout = false;
  for (Row& row : _rows) {
    if (!row.option || !row.value) continue;
    const std::size_t i = *row.option;
    // The underscore serves as the cursor of the field being edited.
    std::string text = _editing == i ? _editText + "_" : ValueText(i);
    if (_options[i].Type == DebugOption::Kind::Text) {
      // One line gives 138 units and three give 234. The 90 covers the 70 above the value, 10
      // below it and the gap of 10 to the next row.
      const float height = 90.0f + LineHeight * static_cast<float>(LineCount(text));
      if (height != row.height) {
        row.height = height;
        relayout = true;
      }
    }
    // Rewrites only texts that differ, as this runs every frame while the page is open.
    if (row.value->text() != text) row.value->SetText(std::move(text));
  }
  if (relayout) Layout();
}

void DebugPage::Layout() {
  float y = 20.0f;
  for (Row& row : _rows) {
    if (!row.rect) continue;
    // y counts downward from the content's top, hence the minus: a heading at -20 with height 100
    // puts the next row at -120.
    row.rect->SetAnchoredPosition({0.0f, -y});
    const float gap = row.option ? 10.0f : 0.0f;
    row.rect->SetSizeDelta({RowWidth, row.height - gap});
    if (row.option && _options[*row.option].Type == DebugOption::Kind::Text && row.value) {
      if (auto* rect = dynamic_cast<RectTransform*>(&row.value->transform()))
        rect->SetSizeDelta({RowWidth - 60.0f, row.height - 90.0f});
    }
    y += row.height;
  }
  if (_content) _content->SetSizeDelta({RowWidth, ContentHeight()});
  // A move of zero clamps the scroll again, in case the content has become shorter than the
  // current position.
  ScrollBy(0.0f);
}

DebugPage& DebugPage::Create(Engine::Scene& scene, int canvasOrder, Engine::Vector2 reference) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::GameObject& canvas = scene.CreateGameObjectWith<Engine::RectTransform>("DebugCanvas");
  canvas.AddComponent<Engine::Canvas>().SetSortingOrder(canvasOrder);
  Engine::CanvasScaler& scaler = canvas.AddComponent<Engine::CanvasScaler>();
  scaler.SetScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution(reference);
  scaler.SetScreenMatchMode(Engine::ScreenMatchMode::Expand);
  // Added last, so the canvas and its scaler are in place when Awake builds the panel under them.
  return canvas.AddComponent<DebugPage>();
}

}  // namespace ZelkoDebug
