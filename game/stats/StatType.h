#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "game/stats/DateTime.h"

namespace MorStats {

class IObservableModel;
template <class T>
class ObservableList;
template <class K, class V>
class ObservableDict;

// The families of values a stat can hold; the store picks its storage form by family.
enum class StatKind {
  Int,
  Long,
  Float,
  Bool,
  String,
  DateTime,
  ObservableModel,
  ObservableList,
  ObservableDict,
  Other
};

// The runtime tag of a stat's value type: what Get<T>/Set<T> check T against.
class StatType {
 public:
  template <class T>
  static StatType Of();

  StatKind Kind() const { return _kind; }
  // Readable name for log lines ("int", "bool", "ObservableList<string>" ...).
  const std::string& Name() const { return _name; }

  friend bool operator==(const StatType& a, const StatType& b) { return a._id == b._id; }

 private:
  StatType(StatKind kind, std::type_index id, std::string name)
      : _kind(kind), _id(id), _name(std::move(name)) {}

  StatKind _kind;
  std::type_index _id;
  std::string _name;
};

// What each value type is to the store. Types not listed are of kind Other, which the store refuses.
template <class T>
struct StatTypeTraits {
  static constexpr StatKind Kind = StatKind::Other;
  static std::string Name() { return typeid(T).name(); }
};
template <>
struct StatTypeTraits<int> {
  static constexpr StatKind Kind = StatKind::Int;
  static std::string Name() { return "int"; }
};
template <>
struct StatTypeTraits<std::int64_t> {
  static constexpr StatKind Kind = StatKind::Long;
  static std::string Name() { return "long"; }
};
template <>
struct StatTypeTraits<float> {
  static constexpr StatKind Kind = StatKind::Float;
  static std::string Name() { return "float"; }
};
template <>
struct StatTypeTraits<bool> {
  static constexpr StatKind Kind = StatKind::Bool;
  static std::string Name() { return "bool"; }
};
template <>
struct StatTypeTraits<std::string> {
  static constexpr StatKind Kind = StatKind::String;
  static std::string Name() { return "string"; }
};
template <>
struct StatTypeTraits<DateTime> {
  static constexpr StatKind Kind = StatKind::DateTime;
  static std::string Name() { return "DateTime"; }
};
template <>
struct StatTypeTraits<std::shared_ptr<IObservableModel>> {
  static constexpr StatKind Kind = StatKind::ObservableModel;
  static std::string Name() { return "IObservableModel"; }
};
template <class T>
struct StatTypeTraits<std::shared_ptr<ObservableList<T>>> {
  static constexpr StatKind Kind = StatKind::ObservableList;
  static std::string Name() { return "ObservableList<" + StatTypeTraits<T>::Name() + ">"; }
};
template <class K, class V>
struct StatTypeTraits<std::shared_ptr<ObservableDict<K, V>>> {
  static constexpr StatKind Kind = StatKind::ObservableDict;
  static std::string Name() {
    return "ObservableDict<" + StatTypeTraits<K>::Name() + "," + StatTypeTraits<V>::Name() + ">";
  }
};

template <class T>
StatType StatType::Of() {
  return StatType(StatTypeTraits<T>::Kind, std::type_index(typeid(T)), StatTypeTraits<T>::Name());
}

}  // namespace MorStats
