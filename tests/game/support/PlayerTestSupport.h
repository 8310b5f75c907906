/*
 * Drives the player and its input on a headless engine, with a scripted finger in place of a real
 * one. InputWorld builds the event system, canvas and input, and runs one frame for a pointer
 * sample it sends; PlayerWorld derives from it and adds a level object with a player. Input events
 * and player state changes arrive through subscriptions and are stored as text lines ending in
 * "@<frame>", which the query methods split again at the '@'. The subscriptions write into the
 * world object, so they are kept in it and dropped before the platform quits.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "coroutine/CoroutineController.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessPointer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/input/InputController.h"
#include "game/levels/LevelBehaviour.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelsData.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerState.h"
#include "game/profile/PlayerData.h"
#include "game/punch/PlayerBuilder.h"
#include "game/punch/PlayerController.h"

namespace PlayerTest {

using CpiTemplate::Game::Scripts::InputController;
using CpiTemplate::Game::Scripts::Levels::LevelBehaviour;
using CpiTemplate::Game::Scripts::Models::LevelData;
using CpiTemplate::Game::Scripts::Models::LevelsData;
using CpiTemplate::Game::Scripts::Models::PlayerData;
using CpiTemplate::Game::Scripts::Models::PlayerState;
using CpiTemplate::Game::Scripts::Player::PlayerBuilder;
using CpiTemplate::Game::Scripts::Player::PlayerController;
using Engine::Vector2;
using Engine::Vector3;

using Journal = std::vector<std::string>;

// False as soon as one component is NaN or infinite. It does not check the length, so a quaternion
// that is finite but not normalised still passes.
inline bool Finite(Engine::Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The level is copied into the vector, so the local can go out of scope; the result is shared as
// const, and a test that wants another health must build another set.
inline std::shared_ptr<const LevelsData> OneLevel(int playerHealth) {
  LevelData level;
  level.SetPlayerHealth(playerHealth);
  return std::make_shared<LevelsData>(std::vector<LevelData>{level});
}

// A headless engine with the game's input on a full-screen canvas and a finger. Frames are 1/64 s, so
// that every timing of the player (0.5 s, 0.37 s, ...) falls on an exact frame count.
class InputWorld {
 public:
  // A power of two is exact in binary floating point, so adding up frames gives no rounding drift:
  // 32 frames are exactly 0.5 s.
  static constexpr double Frame = 1.0 / 64.0;

  // The pointer binds to the platform here, which works because platform is declared before it.
  // The canvas has to exist before BuildInput, which receives its transform as the parent.
  InputWorld() : pointer(platform) {
    events = &scene().CreateGameObject("EventSystem").AddComponent<Engine::EventSystem>();
    auto& canvasObject = scene().CreateGameObjectWith<Engine::RectTransform>("Canvas");
    canvas = &canvasObject.AddComponent<Engine::Canvas>();
    input = &PlayerBuilder::BuildInput(scene(), canvas->transform());
  }
  // The connections go before Quit because the derived part is already destroyed here: a state
  // change raised during shutdown would otherwise be written into PlayerWorld's `states`, which no
  // longer exists.
  virtual ~InputWorld() {
    _connections.clear();
    platform.Quit();
  }
  InputWorld(const InputWorld&) = delete;
  InputWorld& operator=(const InputWorld&) = delete;

  Engine::Scene& scene() { return platform.scene(); }
  void Step(int frames = 1) { platform.Step(frames, Frame); }
  // Frames until `seconds` more have passed.
  void RunFor(double seconds) { Step(static_cast<int>(std::lround(seconds / Frame))); }
  int64_t FrameCount() const { return Engine::Time::FrameCount(); }

  // The finger: each sample is handled in a frame of its own, of Frame seconds.
  void Down(Vector2 at) { Send(Engine::PointerPhase::Down, at); }
  void Move(Vector2 at) { Send(Engine::PointerPhase::Move, at); }
  void Up(Vector2 at) { Send(Engine::PointerPhase::Up, at); }
  void Tap(Vector2 at) {
    Down(at);
    Up(at);
  }

  // Writes "<event>@<frame>" for every input event into `journal`.
  void RecordInput() {
    // Captures the world and is copied into the handlers below, so it outlives this call. Calling
    // RecordInput twice subscribes a second set of handlers, and an event is then written twice.
    auto at = [this](const std::string& what) {
      journal.push_back(what + "@" + std::to_string(FrameCount()));
    };
    _connections.push_back(InputController::Pressed.Subscribe(
        [at](bool pressed) { at(pressed ? "Pressed(true)" : "Pressed(false)"); }));
    _connections.push_back(InputController::PointerDown.Subscribe([at](Vector2) { at("PointerDown"); }));
    _connections.push_back(InputController::DragBegin.Subscribe([at](Vector3) { at("DragBegin"); }));
    _connections.push_back(InputController::Dragging.Subscribe([at](Vector2, Vector2) { at("Dragging"); }));
    _connections.push_back(
        InputController::DragInProgress.Subscribe([at](Vector3, Vector3) { at("DragInProgress"); }));
    _connections.push_back(
        InputController::ScaledDragging.Subscribe([at](Vector3) { at("ScaledDragging"); }));
    _connections.push_back(
        InputController::DragEnd.Subscribe([at](const Engine::PointerEventData&) { at("DragEnd"); }));
    _connections.push_back(InputController::PointerUp.Subscribe([at] { at("PointerUp"); }));
  }
  // Compares the whole text before the '@', so "Dragging" does not also count "ScaledDragging".
  // For presses the argument is part of the name: ask for "Pressed(true)", as "Pressed" matches
  // nothing.
  int Count(const std::string& event) const {
    return static_cast<int>(std::count_if(journal.begin(), journal.end(), [&](const std::string& line) {
      return line.substr(0, line.find('@')) == event;
    }));
  }
  // The journal in its order without the frame numbers, for tests that check the sequence but not
  // the timing.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const std::string& line : journal) names.push_back(line.substr(0, line.find('@')));
    return names;
  }

  // Takes over a subscription so that it lasts as long as the world and is dropped with the others
  // in the destructor.
  void Keep(Engine::Connection connection) { _connections.push_back(std::move(connection)); }
  // Queues the sample and runs the frame that handles it, so its effects can be checked on return.
  // A Tap is two such calls and therefore takes two frames.
  void Send(Engine::PointerPhase phase, Vector2 at) {
    pointer.Queue(phase, at);
    Step();
  }

  // Declared first, so it is constructed before the platform and destroyed after it, and spans the
  // platform's whole lifetime.
  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
  Engine::HeadlessPointer pointer;
  Engine::EventSystem* events = nullptr;
  Engine::Canvas* canvas = nullptr;
  InputController* input = nullptr;
  Journal journal;

 private:
  std::vector<Engine::Connection> _connections;
};

// The input world plus a level object holding a player built by PlayerBuilder (health 3 by default),
// with the player's state changes written to `states` as "<state>@<frame>".
class PlayerWorld : public InputWorld {
 public:
  explicit PlayerWorld(PlayerBuilder::Options options = {}, int playerHealth = 3) {
    auto& levelObject = scene().CreateGameObject("Level");
    level = &levelObject.AddComponent<LevelBehaviour>();
    // `playerHealth` counts only when the caller gave no levels data; otherwise the health comes
    // from that data and the argument is ignored.
    if (!options.levelsData) options.levelsData = OneLevel(playerHealth);
    // Stored after the default is filled in, so the member shows the levels data the player was
    // really built with.
    this->options = options;
    player = PlayerBuilder::Build(scene(), &levelObject.transform(), options);
    // Subscribed after Build and before the first frame: changes raised while building are not
    // recorded, but those raised by the Starts are.
    Keep(PlayerController::StateChanged.Subscribe([this](PlayerState state) {
      states.push_back(std::string(ToString(state)) + "@" + std::to_string(FrameCount()));
    }));
    Step();  // the Starts
  }

  PlayerController& controller() { return *player.controller; }
  PlayerState State() { return player.controller->CurrentState(); }
  float Charge() const { return player.punchCharge->Value(); }

  // Down at `from`, then one move to `to` (a frame each): the first drag step starts the charge.
  void PressAndDrag(Vector2 from, Vector2 to) {
    Down(from);
    Move(to);
  }
  // The frame of the first recorded change to `state`, or -1.
  int64_t FrameOf(const std::string& state) const {
    // Returns at the first match, so later changes to the same state are ignored: with
    // "<state>@12" and "<state>@40" recorded the result is 12.
    for (const std::string& line : states) {
      if (line.substr(0, line.find('@')) == state) return std::stoll(line.substr(line.find('@') + 1));
    }
    return -1;
  }
  // Counts recorded changes to the state, not the frames spent in it.
  int CountOf(const std::string& state) const {
    return static_cast<int>(std::count_if(states.begin(), states.end(), [&](const std::string& line) {
      return line.substr(0, line.find('@')) == state;
    }));
  }
  // Registered release waiters of every player.
  static int ReleaseWaiters() {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The coroutine table is reached statically, not through this world, which is why the method
    // is static too.
    int count = 0;
    for (const auto& [key, routine] : ZelkoCoroutine::CoroutineController::Coroutines())
      if (key.rfind("PlayerController.Release.", 0) == 0) ++count;
    return count;
  }

  PlayerBuilder::Options options;
  LevelBehaviour* level = nullptr;
  PlayerBuilder::Player player;
  Journal states;
};

}  // namespace PlayerTest
