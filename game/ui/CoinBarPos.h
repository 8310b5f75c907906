#pragma once

namespace Game::Scripts::Views::Elements {

// The side the currency display's coin bar was last slid to.
enum class CoinBarPos { None = 0, CoinBarLeft = 1, CoinBarRight = 2 };

}  // namespace Game::Scripts::Views::Elements
