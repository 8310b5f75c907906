#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Scripts::Views::Panels {

// The game-over panel's hold on its league table. The table lives in the leaderboard module, which
// builds on the game, so the panel cannot name it: Of() wraps any table component with the table's
// operations, and is instantiated where both are known (the scene). The table is held through a
// liveness handle; once it is gone every call does nothing, and the animation calls back at once.
class GameOverLeaderboard {
 public:
  using Callback = std::function<void()>;

  GameOverLeaderboard() = default;

  template <class Table>
  requires std::derived_from<Table, Engine::Behaviour> && requires(Table& table, Callback done) {
    table.Initialize();
    table.UpdateLeaderboard();
    table.PlayUpdateAnimation(std::move(done));
    table.Reset();
  }
  static GameOverLeaderboard Of(Table* table) {
    GameOverLeaderboard seam;
    if (table == nullptr) return seam;
    Engine::Ref<Table> ref(table);
    seam._element = table;
    seam._initialize = [ref] {
      if (ref) ref->Initialize();
    };
    seam._updateLeaderboard = [ref] {
      if (ref) ref->UpdateLeaderboard();
    };
    seam._playUpdateAnimation = [ref](Callback done) {
      if (ref) {
        ref->PlayUpdateAnimation(std::move(done));
      } else if (done) {
        done();
      }
    };
    seam._reset = [ref] {
      if (ref) ref->Reset();
    };
    if constexpr (requires { table->HasLeagues(); }) {
      seam._hasLeagues = [ref] { return ref && static_cast<bool>(ref->HasLeagues()); };
    }
    return seam;
  }

  // The table component (null when none was set, or it is gone).
  Engine::Behaviour* Element() const { return _element.Get(); }
  // A live table that has leagues to show (a table that cannot tell is taken to have them).
  bool CanShow() const { return _element && (!_hasLeagues || _hasLeagues()); }

  void Initialize() const {
    if (_initialize) _initialize();
  }
  void UpdateLeaderboard() const {
    if (_updateLeaderboard) _updateLeaderboard();
  }
  void PlayUpdateAnimation(Callback onUpdateAnimationComplete) const {
    if (_playUpdateAnimation) {
      _playUpdateAnimation(std::move(onUpdateAnimationComplete));
    } else if (onUpdateAnimationComplete) {
      onUpdateAnimationComplete();
    }
  }
  void Reset() const {
    if (_reset) _reset();
  }

 private:
  Engine::Ref<Engine::Behaviour> _element;
  std::function<void()> _initialize;
  std::function<void()> _updateLeaderboard;
  std::function<void(Callback)> _playUpdateAnimation;
  std::function<void()> _reset;
  std::function<bool()> _hasLeagues;
};

}  // namespace Game::Scripts::Views::Panels
