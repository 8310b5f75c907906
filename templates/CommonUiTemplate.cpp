/*
 * Builds the common popups and overlays in code, on two canvases that share one dimming picture.
 * The managers are created first, because the views are parented to their transforms and
 * registered with them. A view is made in a fixed sequence: full-screen root with touch blocker,
 * card with contents, then Finish, which adds the view component, hides the root and registers it.
 * References to child widgets are filled in after Finish, and the view is stored in Views. The
 * dimmer comes last, since it needs both manager roots and the background.
 */
#include "templates/CommonUiTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "navigation/CommonContentTypes.h"
#include "templates/AdContentTypes.h"
#include "templates/ZelButton.h"

namespace Game::ZelkoTemplates::UI {
namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::UiBuilder;
using Engine::Vector2;
using ZelkoNavigation::CommonContentTypes;

// The game's panel palette.
constexpr Color CardColor{0.12f, 0.14f, 0.26f, 1.0f};
constexpr Color CardEdge{0.22f, 0.25f, 0.42f, 1.0f};
constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Soft{1.0f, 1.0f, 1.0f, 0.82f};
constexpr Color Gold{1.0f, 0.80f, 0.16f, 1.0f};
constexpr Color Green{0.30f, 0.75f, 0.35f, 1.0f};
constexpr Color Brand{0.01f, 0.81f, 0.33f, 1.0f};
constexpr Color Muted{0.28f, 0.31f, 0.46f, 1.0f};
constexpr Color Clear{0.0f, 0.0f, 0.0f, 0.0f};

// A view's root: the whole screen, with an invisible catcher so no touch reaches the game under it.
RectTransform& ViewRoot(Engine::Scene& scene, const std::string& name, Engine::Transform& parent) {
  RectTransform& root = UiBuilder::FullScreen(scene, name, &parent);
  // The picture has zero alpha and works through its raycast flag alone. It is the root's first
  // child; the card is added after it.
  UiBuilder::Picture(UiBuilder::FullScreen(scene, "TouchBlocker", &root), Clear).SetRaycastTarget(true);
  return root;
}

// A rounded night-blue card with a lighter rim, centred.
RectTransform& Card(Engine::Scene& scene, RectTransform& root, Vector2 size) {
  // The rim is 16 units larger than the card in both directions, so 8 show on each side: a 900 by
  // 640 card gets a 916 by 656 rim. The card is the rim's child and is what callers receive, so
  // they place their content relative to the card and not to the rim.
  RectTransform& rim = UiBuilder::Element(scene, "CardRim", &root, {size.x + 16.0f, size.y + 16.0f});
  UiBuilder::Picture(rim, CardEdge, "CardRim");
  RectTransform& card = UiBuilder::Element(scene, "Card", &rim, size);
  UiBuilder::Picture(card, CardColor, "Card");
  return card;
}

// Here y counts from the card's top edge, so negative values go down. The width leaves 140 units
// free on either side: a 900 wide card gets a 620 wide title. The close button's offset of 70 from
// the right edge falls inside that margin.
Engine::Text& Title(Engine::Scene& scene, RectTransform& card, const std::string& text, float y) {
  Engine::Text& title =
      UiBuilder::Label(UiBuilder::Element(scene, "Title", &card, {card.SizeDelta().x - 280.0f, 110.0f},
                                          {0.0f, y}, {0.5f, 1.0f}),
                       76.0f, White);
  title.SetText(text);
  return title;
}

// Plain text over several lines.
Engine::Text& Body(Engine::Scene& scene, RectTransform& card, const std::string& name, Vector2 size, float y,
                   float fontSize, Color color) {
  // Unlike in Title, y counts from the card's centre. Bold is switched off here, so a caller that
  // wants it must set it again on the returned text, as the tracking header does.
  Engine::Text& body =
      UiBuilder::Label(UiBuilder::Element(scene, name, &card, size, {0.0f, y}), fontSize, color);
  body.SetBold(false);
  body.SetWordWrap(true);
  return body;
}

// A pill with a bold caption that shrinks while pressed.
ZelButton& ActionButton(Engine::Scene& scene, RectTransform& parent, const std::string& name,
                        const std::string& caption, Vector2 position, Vector2 size, Color color,
                        Vector2 anchor = {0.5f, 0.5f}) {
  // The position is relative to the anchor, which is the parent's centre unless the caller passes
  // another one.
  RectTransform& rect = UiBuilder::Element(scene, name, &parent, size, position, anchor);
  Engine::Image& image = rect.gameObject().AddComponent<Engine::Image>();
  image.SetColor(color);
  image.SetSprite("ActionButton");
  auto& button = rect.gameObject().AddComponent<ZelButton>();
  // The image has to exist before this call, because the button takes a pointer to it.
  button.SetTargetGraphic(&image);
  // The caption scales with the button: a 560 by 150 button gets a 520 by 90 caption box and a
  // font size of 60. A very narrow button would leave little room, as 40 units of width are always
  // taken off.
  UiBuilder::Label(UiBuilder::Element(scene, "Caption", &rect, {size.x - 40.0f, size.y * 0.6f}),
                   size.y * 0.4f, White)
      .SetText(caption);
  return button;
}

// The round "X" in a card's top right corner.
ZelButton& CloseButton(Engine::Scene& scene, RectTransform& card) {
  // The anchor is the card's top right corner, so both offsets must be negative to bring the
  // button inside the card.
  return ActionButton(scene, card, "CloseButton", "X", {-70.0f, -70.0f}, {104.0f, 104.0f}, Muted,
                      {1.0f, 1.0f});
}

// An icon badge: a coloured disc with a symbol.
void Badge(Engine::Scene& scene, RectTransform& card, const std::string& name, const std::string& symbol,
           Color color, float y) {
  // Like a title, a badge is placed from the card's top edge. The symbol is a child of the disc
  // and moves with it.
  RectTransform& badge = UiBuilder::Element(scene, name, &card, {170.0f, 170.0f}, {0.0f, y}, {0.5f, 1.0f});
  UiBuilder::Picture(badge, color, "BadgeCircle");
  UiBuilder::Label(UiBuilder::Element(scene, "Symbol", &badge, {150.0f, 120.0f}), 96.0f, White)
      .SetText(symbol);
}

// Last common step of building a view. The component goes on the root, so deactivating the root
// hides blocker, rim and card together. The manager gets the view before the caller has set its
// widget fields, so those fields are still unset while AddDefinition runs.
template <class T>
T& Finish(RectTransform& root, ZelkoNavigation::ContentManagerBase& manager, const std::string& contentType) {
  T& view = root.gameObject().AddComponent<T>();
  root.gameObject().SetActive(false);
  manager.AddDefinition(contentType, &view);
  return view;
}

// Both canvases take the same reference resolution, so sizes and offsets in the views mean the
// same on either layer. Apart from the name, the sorting order is what sets the layers apart.
Engine::Transform& Layer(Engine::Scene& scene, const std::string& name, int order,
                         const CommonUiTemplate::Layout& layout) {
  Engine::GameObject& canvas = scene.CreateGameObjectWith<Engine::RectTransform>(name);
  canvas.AddComponent<Engine::Canvas>().SetSortingOrder(order);
  Engine::CanvasScaler& scaler = canvas.AddComponent<Engine::CanvasScaler>();
  scaler.SetScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({layout.referenceWidth, layout.referenceHeight});
  scaler.SetScreenMatchMode(Engine::ScreenMatchMode::Expand);
  return canvas.transform();
}

}  // namespace

void CommonUiTemplate::BuildPopups(Engine::Scene& scene, ZelkoNavigation::PopupManager& popups,
                                   SoundSetting* sound, Views& views) {
  // The scope lasts until the method returns, so it also covers the fields set after Finish. Build
  // holds a scope of its own, and the two nest when the call comes from there.
  Engine::Scene::ConstructionScope scope(scene);
  Engine::Transform& parent = popups.transform();

  {
    RectTransform& root = ViewRoot(scene, CommonContentTypes::UpdateRequiredPopup, parent);
    RectTransform& card = Card(scene, root, {900.0f, 900.0f});
    Badge(scene, card, "Badge", "!", Gold, -150.0f);
    Title(scene, card, "UPDATE REQUIRED", -300.0f);
    Body(scene, card, "Message", {780.0f, 220.0f}, -40.0f, 46.0f, Soft)
        .SetText("A new version of the game is out. Update it to keep playing.");
    // The update button is the one control on this card; no close button is made or handed to the
    // popup.
    ZelButton& update =
        ActionButton(scene, card, "UpdateButton", "UPDATE", {0.0f, -300.0f}, {560.0f, 150.0f}, Green);
    // CommonUiController registers this same content type when an update is required, so both
    // places must keep using the shared constant.
    auto& popup = Finish<UpdateRequiredPopup>(root, popups, CommonContentTypes::UpdateRequiredPopup);
    // The callback keeps a Ref and tests it, so a tap does nothing once the popup no longer
    // exists.
    Engine::Ref<UpdateRequiredPopup> self(&popup);
    update.onClick.Add([self] {
      if (self) self->OnOkButtonClicked();
    });
    views.UpdateRequired = &popup;
  }
  {
    RectTransform& root = ViewRoot(scene, "SettingsPopup", parent);
    RectTransform& card = Card(scene, root, {900.0f, 640.0f});
    Title(scene, card, "SETTINGS", -90.0f);
    ZelButton& close = CloseButton(scene, card);

    RectTransform& row = UiBuilder::Element(scene, "SoundRow", &card, {780.0f, 150.0f}, {0.0f, 20.0f});
    UiBuilder::Picture(row, Color(0.0f, 0.0f, 0.0f, 0.25f), "Row");
    UiBuilder::Label(UiBuilder::Element(scene, "Label", &row, {400.0f, 100.0f}, {-150.0f, 0.0f}), 56.0f,
                     White, Engine::TextAlignment::MiddleLeft)
        .SetText("SOUND");
    // The row reaches 390 units from its centre. The track spans 115 to 345, which leaves 45 free
    // at the right, and the label spans -350 to 50, so the two do not overlap.
    RectTransform& track = UiBuilder::Element(scene, "AudioSwitch", &row, {230.0f, 104.0f}, {230.0f, 0.0f});
    UiBuilder::Picture(track, Muted, "SwitchTrack").SetRaycastTarget(true);
    RectTransform& fillRect = UiBuilder::Element(scene, "Fill", &track, {230.0f, 104.0f});
    Engine::Image& fill = UiBuilder::Picture(fillRect, Green, "SwitchFill");
    // A horizontal fill lets the green picture cover just part of the track, which has the same
    // size.
    fill.SetType(Engine::ImageType::Filled);
    fill.SetFillMethod(Engine::FillMethod::Horizontal);
    // The two position markers have no size and serve as places alone. At 63 from the centre, an
    // 88 wide knob ends at 107, which is 8 short of the track's edge at 115. The knobs use the
    // same offsets, so change markers and knobs together.
    RectTransform& on = UiBuilder::Element(scene, "EnabledPosition", &track, {0.0f, 0.0f}, {63.0f, 0.0f});
    RectTransform& off = UiBuilder::Element(scene, "DisabledPosition", &track, {0.0f, 0.0f}, {-63.0f, 0.0f});
    RectTransform& knobOn = UiBuilder::Element(scene, "KnobOn", &track, {88.0f, 88.0f}, {63.0f, 0.0f});
    UiBuilder::Picture(knobOn, White, "KnobCircle");
    RectTransform& knobOff = UiBuilder::Element(scene, "KnobOff", &track, {88.0f, 88.0f}, {-63.0f, 0.0f});
    UiBuilder::Picture(knobOff, Color(0.80f, 0.82f, 0.90f, 1.0f), "KnobCircle");
    // The switch component sits on the track because that picture is the one set to receive
    // touches.
    auto& slider = track.gameObject().AddComponent<SliderButton>();
    slider.activeImage = &fill;
    slider.enabledPosition = &on;
    slider.disabledPosition = &off;
    slider.enabledKnob = &knobOn;
    slider.disabledKnob = &knobOff;

    ZelButton& restore = ActionButton(scene, card, "RestoreButton", "RESTORE PURCHASES", {0.0f, -190.0f},
                                      {620.0f, 120.0f}, Muted);
    auto& popup = Finish<SettingsPopup>(root, popups, "SettingsPopup");
    popup.AudioSwitch = &slider;
    // The popup gets the restore button as a game object, and its tap is wired through the
    // callback below. The close button is handed over as a component with no callback added here.
    popup.RestoreButton = &restore.gameObject();
    popup.Sound = sound;
    popup.CloseButton = &close;
    Engine::Ref<SettingsPopup> self(&popup);
    restore.onClick.Add([self] {
      if (self) self->RestorePurchase();
    });
    views.Settings = &popup;
  }
  {
    RectTransform& root = ViewRoot(scene, "NoAdsPopup", parent);
    RectTransform& card = Card(scene, root, {900.0f, 760.0f});
    Title(scene, card, "NO ADS", -90.0f);
    ZelButton& close = CloseButton(scene, card);
    // Badge and message use different origins. On this 760 high card the badge offset of -260 from
    // the top lies 120 above the centre, while the message at -140 lies 140 below it.
    Badge(scene, card, "Badge", "%", Gold, -260.0f);
    Body(scene, card, "Message", {780.0f, 200.0f}, -140.0f, 46.0f, Soft)
        .SetText("Play every level without a single ad.");
    auto& popup = Finish<NoAdsPopup>(root, popups, "NoAdsPopup");
    popup.CloseButton = &close;
    views.NoAds = &popup;
  }
}

void CommonUiTemplate::BuildOverlays(Engine::Scene& scene, ZelkoNavigation::OverlayManager& overlays,
                                     Views& views) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::Transform& parent = overlays.transform();

  {
    RectTransform& root = ViewRoot(scene, CommonContentTypes::IDFAAuthorizationOverlay, parent);
    RectTransform& card = Card(scene, root, {940.0f, 1220.0f});
    RectTransform& glow =
        UiBuilder::Element(scene, "Glow", &card, {330.0f, 330.0f}, {0.0f, -210.0f}, {0.5f, 1.0f});
    Engine::Image& glowImage = UiBuilder::Picture(glow, Brand, "GlowRing");
    // The icon is a child of the glow ring, so moving or scaling the ring's transform carries the
    // icon along.
    RectTransform& icon = UiBuilder::Element(scene, "Icon", &glow, {220.0f, 220.0f});
    UiBuilder::Picture(icon, Brand, "TargetIcon");
    UiBuilder::Label(UiBuilder::Element(scene, "Symbol", &icon, {200.0f, 150.0f}), 120.0f, White)
        .SetText("AD");
    // Header and description get no text here; the overlay receives both labels through its fields
    // below.
    Engine::Text& header = Body(scene, card, "Header", {840.0f, 220.0f}, 110.0f, 60.0f, White);
    header.SetBold(true);
    Engine::Text& description = Body(scene, card, "Description", {840.0f, 130.0f}, -80.0f, 46.0f, Soft);
    ZelButton& allow =
        ActionButton(scene, card, "AllowButton", "ALLOW", {0.0f, -280.0f}, {640.0f, 160.0f}, Green);
    // The allow button spans -200 to -360 and this one -400 to -520, which leaves a gap of 40
    // between them and 90 down to the card's lower edge at -610.
    ZelButton& later =
        ActionButton(scene, card, "LaterButton", "LATER", {0.0f, -460.0f}, {640.0f, 120.0f}, Muted);
    auto& overlay =
        Finish<IDFAAuthorizationOverlay>(root, overlays, CommonContentTypes::IDFAAuthorizationOverlay);
    overlay.HeaderText = &header;
    overlay.DescriptionText = &description;
    overlay.AllowButton = &allow;
    overlay.LaterButton = &later;
    overlay.GlowImage = &glowImage;
    views.Tracking = &overlay;
  }
  {
    RectTransform& root = ViewRoot(scene, "ConsentOverlay", parent);
    RectTransform& card = Card(scene, root, {900.0f, 940.0f});
    Title(scene, card, "YOUR PRIVACY", -90.0f);
    Engine::Text& text = Body(scene, card, "LinkText", {780.0f, 440.0f}, 60.0f, 46.0f, Soft);
    text.SetText(std::string(ConsentText));
    text.SetRaycastTarget(true);  // taps on the links reach the overlay's click handler
    ZelButton& ok = ActionButton(scene, card, "OkButton", "OK", {0.0f, -320.0f}, {520.0f, 150.0f}, Green);
    auto& overlay = Finish<ConsentOverlay>(root, overlays, "ConsentOverlay");
    overlay.LinkText = &text;
    // The OK button takes the close button's place, so this card has no "X" and needs no callback
    // of its own here.
    overlay.CloseButton = &ok;
    views.Consent = &overlay;
  }
  {
    RectTransform& root = ViewRoot(scene, CommonContentTypes::NoInternetOverlay, parent);
    RectTransform& card = Card(scene, root, {900.0f, 760.0f});
    Badge(scene, card, "Badge", "?", Color(0.95f, 0.35f, 0.30f, 1.0f), -150.0f);
    Title(scene, card, "NO INTERNET", -300.0f);
    Body(scene, card, "Message", {780.0f, 220.0f}, -150.0f, 46.0f, Soft)
        .SetText("Check your connection. This closes by itself once you are back online.");
    // This card has no button and CloseButton is not set, so closing it is left to code, as its
    // message tells the player.
    views.NoInternet = &Finish<NoInternetOverlay>(root, overlays, CommonContentTypes::NoInternetOverlay);
  }
  {
    RectTransform& root = ViewRoot(scene, CommonContentTypes::LoadingOverlay, parent);
    RectTransform& card = Card(scene, root, {620.0f, 420.0f});
    UiBuilder::Picture(UiBuilder::Element(scene, "Spinner", &card, {150.0f, 150.0f}, {0.0f, 50.0f}), Gold,
                       "SpinnerRing");
    // The Title helper would leave 340 units of width on this 620 wide card, so the label is made
    // directly, 560 wide and placed from the centre.
    UiBuilder::Label(UiBuilder::Element(scene, "Title", &card, {560.0f, 90.0f}, {0.0f, -110.0f}), 60.0f,
                     White)
        .SetText("LOADING...");
    views.Loading = &Finish<LoadingOverlay>(root, overlays, CommonContentTypes::LoadingOverlay);
  }
  {
    RectTransform& root = ViewRoot(scene, AdContentTypes::AdsNotReadyOverlay, parent);
    RectTransform& card = Card(scene, root, {900.0f, 700.0f});
    Title(scene, card, "AD NOT READY", -100.0f);
    Body(scene, card, "Message", {780.0f, 200.0f}, 40.0f, 46.0f, Soft)
        .SetText("No ad is ready yet. Please try again in a moment.");
    ZelButton& ok = ActionButton(scene, card, "OkButton", "OK", {0.0f, -220.0f}, {520.0f, 150.0f}, Green);
    auto& overlay = Finish<AdsNotReadyOverlay>(root, overlays, AdContentTypes::AdsNotReadyOverlay);
    // No callback is added: the base overlay's close button handling is all this view relies on.
    overlay.CloseButton = &ok;
    views.AdsNotReady = &overlay;
  }
}

CommonUiTemplate::Views CommonUiTemplate::Build(Engine::Scene& scene, const Layout& layout,
                                                SoundSetting* sound) {
  Engine::Scene::ConstructionScope scope(scene);
  Views views;
  Engine::Transform& popupLayer = Layer(scene, "PopupCanvas", layout.popupCanvasOrder, layout);
  Engine::Transform& overlayLayer = Layer(scene, "OverlayCanvas", layout.overlayCanvasOrder, layout);
  // The manager sits on a full-screen child of the canvas, and its transform is the parent of the
  // popup views.
  views.Popups = &UiBuilder::FullScreen(scene, "Popups", &popupLayer)
                      .gameObject()
                      .AddComponent<ZelkoNavigation::PopupManager>();
  views.Overlays = &UiBuilder::FullScreen(scene, "Overlays", &overlayLayer)
                        .gameObject()
                        .AddComponent<ZelkoNavigation::OverlayManager>();

  // The dimming: one picture that the dimmer moves under whichever layer shows something.
  RectTransform& background = UiBuilder::FullScreen(scene, "Background", &views.Popups->transform());
  Engine::Image& dim = UiBuilder::Picture(background, Color(0.02f, 0.03f, 0.08f, 0.72f));
  dim.SetRaycastTarget(true);
  // The background is created before BuildPopups runs, so it precedes the popup views among the
  // children of their parent. It starts hidden because no view is open yet.
  background.gameObject().SetActive(false);

  // Both calls need the managers set above, and they fill in the view fields of the same Views
  // object.
  BuildPopups(scene, *views.Popups, sound, views);
  BuildOverlays(scene, *views.Overlays, views);

  // The dimmer gets an object of its own, apart from the background it controls, so it stays
  // active while the background is switched off.
  auto& dimmer = scene.CreateGameObject("Dimmer").AddComponent<ZelkoNavigation::BlackenManager>();
  dimmer.PopupRoot = &views.Popups->transform();
  dimmer.OverlayRoot = &views.Overlays->transform();
  dimmer.Background = &background;
  dimmer.BackgroundImage = &dim;
  views.Dimmer = &dimmer;
  return views;
}

}  // namespace Game::ZelkoTemplates::UI
