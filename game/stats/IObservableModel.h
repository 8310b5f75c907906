#pragma once

#include <string>

#include "engine/core/Event.h"

namespace MorStats {

// A model object that tells when one of its properties changed, so that a stat holding it can re-save it.
// Models kept in an ObjectStat also provide nlohmann::json to_json/from_json for their fields.
class IObservableModel {
 public:
  virtual ~IObservableModel() = default;
  IObservableModel(const IObservableModel&) = delete;
  IObservableModel& operator=(const IObservableModel&) = delete;

  // The name of the property that changed.
  Engine::Event<const std::string&> PropertyChanged;

 protected:
  IObservableModel() = default;
};

}  // namespace MorStats
