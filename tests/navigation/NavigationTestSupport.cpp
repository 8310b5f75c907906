/*
 * Builds the navigation world the tests run in: a canvas with panel, popup and overlay managers,
 * their test views, a dimming background with its BlackenManager, and a small hud. The constructor
 * creates the scene, opens the loggers, subscribes the journal to the managers' events, and steps
 * one frame before clearing the log, so start-up messages do not reach the tests. Callbacks append
 * to the journal, and Entries() filters it. The UTC clock source and the debug flag are global and
 * reset by the destructor, so worlds must not overlap.
 */
#include "tests/navigation/NavigationTestSupport.h"

#include <utility>

namespace NavTest {

namespace {

// Each world's UTC clock starts an hour after the previous one's, so the facade's remembered quit
// request of an earlier test is never within a second of a new one.
std::chrono::system_clock::time_point NextClockBase() {
  // Counts worlds over the whole test process and is not reset. The first world starts at hour
  // 438001 (24 * 365 * 50 + 1), the second at 438002.
  static int worlds = 0;
  return std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 50 + ++worlds);
}

}  // namespace

template <class T>
T& NavWorld::AddView(Nav::ContentManagerBase& manager, Engine::Transform& root, const std::string& type) {
  // The type doubles as the object's name. The object is left inactive, so tests can read
  // ActiveSelf() as a sign that the view has been shown.
  Engine::GameObject& object = platform.scene().CreateGameObject(type, &root);
  T& view = object.AddComponent<T>();
  object.SetActive(false);
  manager.AddDefinition(type, &view);
  return view;
}

NavWorld::NavWorld() {
  ZelkoLog::ZelLog::IsDebugModeOn = true;
  const auto base = NextClockBase();
  // Time is the world's base plus engine time plus an offset read at each call, so it moves with
  // stepped frames and can also jump without them. The cast is needed because fractional seconds
  // do not convert implicitly to the clock's whole ticks.
  Nav::UtcClock::SetSource([this, base] {
    return base +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::duration<double>(platform.Now())) +
           _utcOffset;
  });

  Engine::Scene& scene = platform.scene();
  {
    Engine::Scene::ConstructionScope scope(scene);
    Engine::GameObject& canvas = scene.CreateGameObjectWith<Engine::RectTransform>("Canvas");
    canvas.AddComponent<Engine::Canvas>();

    Engine::GameObject& panelObject =
        scene.CreateGameObjectWith<Engine::RectTransform>("Panels", &canvas.transform());
    panels = &panelObject.AddComponent<Nav::PanelManager>();
    Engine::GameObject& popupObject =
        scene.CreateGameObjectWith<Engine::RectTransform>("Popups", &canvas.transform());
    popups = &popupObject.AddComponent<Nav::PopupManager>();
    popupObject.AddComponent<Engine::Canvas>().SetSortingOrder(CanvasOrder);
    popupObject.GetComponent<Engine::Canvas>()->SetOverrideSorting(true);
    Engine::GameObject& overlayObject =
        scene.CreateGameObjectWith<Engine::RectTransform>("Overlays", &canvas.transform());
    overlays = &overlayObject.AddComponent<Nav::OverlayManager>();
    popupRoot = &popupObject.transform();
    overlayRoot = &overlayObject.transform();

    // A comes first because a test expects the lookup by class TestPanel to return the first
    // definition.
    for (const char* type : {"A", "B", "C", "MainMenuPanel"})
      AddView<TestPanel>(*panels, panelObject.transform(), type);
    AddView<AnimatedPanel>(*panels, panelObject.transform(), "Animated");
    AddView<TestPanel>(*panels, panelObject.transform(), "Reporting").reportsOpened = true;
    AddView<TestPanel>(*panels, panelObject.transform(), "SelfClosing").closeReportsItself = true;
    AddView<TestOverlay>(*panels, panelObject.transform(), "NotAPanel");

    for (const char* type : {"P1", "P2", "P3", "P4", "Transparent"})
      AddView<TestPopup>(*popups, *popupRoot, type);
    TestPopup& closable = AddView<TestPopup>(*popups, *popupRoot, "Closable");
    Engine::GameObject& popupButton =
        scene.CreateGameObjectWith<Engine::RectTransform>("CloseButton", &closable.transform());
    popupCloseButton = &popupButton.AddComponent<Engine::Button>();
    closable.CloseButton = popupCloseButton;
    TestAsyncPopup& async = AddView<TestAsyncPopup>(*popups, *popupRoot, "Async");
    Engine::GameObject& asyncButton =
        scene.CreateGameObjectWith<Engine::RectTransform>("CloseButton", &async.transform());
    asyncCloseButton = &asyncButton.AddComponent<Engine::Button>();
    async.CloseButton = asyncCloseButton;
    popups->TransparentBackgroundPopups = {"Transparent"};

    AddView<TestOverlay>(*overlays, *overlayRoot, "X");
    TestOverlay& y = AddView<TestOverlay>(*overlays, *overlayRoot, "Y");
    Engine::GameObject& overlayButton =
        scene.CreateGameObjectWith<Engine::RectTransform>("CloseButton", &y.transform());
    overlayCloseButton = &overlayButton.AddComponent<Engine::Button>();
    y.CloseButton = overlayCloseButton;
    AddView<TestOverlay>(*overlays, *overlayRoot, "LoadingOverlay");

    // Created after the seven popups under the same root, so it does not start as the first child
    // there; it has to be moved to the front when dimming begins.
    Engine::GameObject& backgroundObject =
        scene.CreateGameObjectWith<Engine::RectTransform>("Background", popupRoot);
    background = &backgroundObject.transform();
    backgroundImage = &backgroundObject.AddComponent<Engine::Image>();
    backgroundImage->SetColor(Engine::Color(0.1f, 0.2f, 0.3f, DimAlpha));
    backgroundObject.SetActive(false);

    Engine::GameObject& hudObject =
        scene.CreateGameObjectWith<Engine::RectTransform>("Hud", &canvas.transform());
    hud = &hudObject.transform();
    lifted1 = &scene.CreateGameObjectWith<Engine::RectTransform>("Lifted1", hud).transform();
    lifted2 = &scene.CreateGameObjectWith<Engine::RectTransform>("Lifted2", hud).transform();

    Engine::GameObject& dimmerObject = scene.CreateGameObject("Dimmer");
    dimmer = &dimmerObject.AddComponent<Nav::BlackenManager>();
    dimmer->PopupRoot = popupRoot;
    dimmer->OverlayRoot = overlayRoot;
    dimmer->Background = background;
    dimmer->BackgroundImage = backgroundImage;
    // Both lists contain P1, which lets a test show that the first match wins: P1 lifts only
    // Lifted1, P2 only Lifted2, and the overlay type X only Lifted1.
    dimmer->NonBlockedObjects = {{.Object = lifted1, .OriginalParent = {}, .ContentTypes = {"P1", "X"}},
                                 {.Object = lifted2, .OriginalParent = {}, .ContentTypes = {"P1", "P2"}}};
  }
  // Every logger open down to Debug: the base's and each manager's own.
  for (Nav::ContentManagerBase* manager :
       {static_cast<Nav::ContentManagerBase*>(panels), static_cast<Nav::ContentManagerBase*>(popups),
        static_cast<Nav::ContentManagerBase*>(overlays)}) {
    // This reaches the Log of the base class. The lines below go through the derived types, whose
    // own Log hides the base's, so both have to be set.
    manager->Log.DebugLevel = ZelkoLog::DebugLevels::Debug;
  }
  panels->Log.DebugLevel = ZelkoLog::DebugLevels::Debug;
  popups->Log.DebugLevel = ZelkoLog::DebugLevels::Debug;
  overlays->Log.DebugLevel = ZelkoLog::DebugLevels::Debug;
  Record(*panels, "panel");
  Record(*popups, "popup");
  Record(*overlays, "overlay");
  _connections.push_back(
      popups->IncomingPopupScreen.Subscribe([this] { journal.push_back("popup:Incoming"); }));
  _connections.push_back(
      popups->AllPopupsClosed.Subscribe([this] { journal.push_back("popup:AllPopupsClosed"); }));
  Step();  // the managers' start hooks
  log.Clear();
}

NavWorld::~NavWorld() {
  _connections.clear();
  // The source reads this world's platform and offset, so it must not be called once they are
  // gone.
  Nav::UtcClock::SetSource({});
  ZelkoLog::ZelLog::IsDebugModeOn = false;
}

void NavWorld::Record(Nav::ContentManagerBase& manager, const std::string& kind) {
  // Makes one callback per event. The bare event pointer may be kept because string literals live
  // for the whole program, while kind is captured by value to outlive this call.
  auto note = [this, kind](const char* event) {
    return
        [this, kind, event](const std::string& type) { journal.push_back(kind + ":" + event + " " + type); };
  };
  _connections.push_back(manager.Opening.Subscribe(note("Opening")));
  _connections.push_back(manager.ActiveViewChanged.Subscribe(note("ActiveViewChanged")));
  _connections.push_back(manager.Opened.Subscribe(note("Opened")));
  _connections.push_back(manager.Closing.Subscribe(note("Closing")));
  _connections.push_back(manager.Closed.Subscribe(note("Closed")));
}

std::vector<std::string> NavWorld::Entries(const std::string& kind) const {
  std::vector<std::string> found;
  // The space ends the event name, so a shorter kind cannot match a longer one, and entries
  // without a type, such as popup:Incoming, are not found. With popup:Closed as kind, the entry
  // "popup:Closed P1" yields P1.
  const std::string prefix = kind + " ";
  for (const std::string& entry : journal) {
    if (entry.rfind(prefix, 0) == 0) found.push_back(entry.substr(prefix.size()));
  }
  return found;
}

}  // namespace NavTest
