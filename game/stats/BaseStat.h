#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"
#include "game/stats/StatType.h"

namespace MorStats {

// One typed value of a stat store. It knows its value type, marks itself dirty when a write changes the
// value, and tells subscribers of Changed each time it is marked dirty.
class BaseStat {
  template <class T>
  static constexpr bool IsOtherInt64 = std::is_integral_v<T>&& std::is_signed_v<T> && sizeof(T) == 8 &&
                                       !std::is_same_v<T, std::int64_t>;

 public:
  BaseStat() = default;
  virtual ~BaseStat() = default;
  BaseStat(const BaseStat&) = delete;
  BaseStat& operator=(const BaseStat&) = delete;

  // Raised every time the dirty flag is set to true (even when it already was).
  Engine::Event<> Changed;

  bool IsDirty() const { return _isDirty; }
  void SetIsDirty(bool value);

  // The value as T. Throws InvalidCastException when T is not the stat's own type. Any signed 64-bit
  // integer type stands for std::int64_t (long and long long differ by platform).
  template <class T>
  T Get() const {
    if constexpr (IsOtherInt64<T>) {
      return static_cast<T>(Get<std::int64_t>());
    } else {
      ValidateType(StatType::Of<T>());
      return std::any_cast<T>(GetValue());
    }
  }

  // Writes the value (clamped where the stat has bounds); true when that changed it, which also marks the
  // stat dirty. Throws InvalidCastException when T is not the stat's own type. Text literals count as string,
  // any signed 64-bit integer as std::int64_t.
  template <class T>
  bool Set(T value) {
    if constexpr (std::is_convertible_v<T, std::string_view> && !std::is_same_v<T, std::string>) {
      return Set<std::string>(std::string(std::string_view(value)));
    } else if constexpr (IsOtherInt64<T>) {
      return Set<std::int64_t>(static_cast<std::int64_t>(value));
    } else {
      ValidateType(StatType::Of<T>());
      return SetValue(std::any(std::move(value)));
    }
  }

  virtual StatType GetStatType() const = 0;
  // Throws InvalidCastException when `type` is not GetStatType().
  virtual void ValidateType(const StatType& type) const;

  // The value as log lines show it.
  virtual std::string ValueText() const = 0;

 protected:
  // The value boxed as its own type; only called after ValidateType.
  virtual std::any GetValue() const = 0;
  // Stores the boxed value (of the stat's own type) if it differs; true when it did.
  virtual bool SetValue(std::any value) = 0;
  // What every subclass does once its value changed: mark dirty (raising Changed) and report the change.
  bool MarkChanged();

 private:
  bool _isDirty = false;
};

}  // namespace MorStats
