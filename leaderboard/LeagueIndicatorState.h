/*
 * The three exclusive looks a league's cup can have.
 */
#pragma once

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

enum class LeagueIndicatorState { Locked = 0, Current = 1, Passed = 2 };

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
