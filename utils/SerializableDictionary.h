#pragma once

#include <vector>

#include "utils/SerializableDictionaryBase.h"

namespace ZelkoUtils {

// Dictionary whose stored slots are the values themselves. Concrete dictionaries are declared as named
// subclasses (class PanelBlackListDictionary : public SerializableDictionary<...> {};).
template <class TKey, class TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValue> {
 protected:
  TValue GetValue(const std::vector<TValue>& storage, int i) const override {
    return storage[static_cast<std::size_t>(i)];
  }
  void SetValue(std::vector<TValue>& storage, int i, const TValue& value) const override {
    storage[static_cast<std::size_t>(i)] = value;
  }
};

}  // namespace ZelkoUtils
