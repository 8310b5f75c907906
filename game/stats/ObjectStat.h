#pragma once

#include <any>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Connection.h"
#include "engine/json/JsonUtility.h"
#include "engine/log/Debug.h"
#include "game/stats/IObservableModel.h"
#include "game/stats/InvalidCastException.h"
#include "game/stats/StringStat.h"

namespace MorStats {

// A model object kept as its JSON text. T derives from IObservableModel, is default-constructible and has
// nlohmann::json to_json/from_json; every PropertyChanged of the model re-saves its text.
// Read and written as std::shared_ptr<IObservableModel>; Model() gives the typed object.
template <class T>
class ObjectStat : public StringStat {
 public:
  // Parses `current`, or starts from a fresh model when it is empty or unreadable (with a warning).
  explicit ObjectStat(std::string current) : StringStat(std::move(current)) { Rebuild(Current()); }

  const std::shared_ptr<T>& Model() const { return _model; }

  StatType GetStatType() const override { return StatType::Of<std::shared_ptr<IObservableModel>>(); }
  void Reconstruct(const std::string& value) override {
    StringStat::Reconstruct(value);
    Rebuild(value);
  }

 protected:
  std::any GetValue() const override { return std::shared_ptr<IObservableModel>(_model); }
  bool SetValue(std::any value) override {
    auto model = std::dynamic_pointer_cast<T>(std::any_cast<std::shared_ptr<IObservableModel>>(value));
    if (!model) throw InvalidCastException("ObjectStat was given a model of another class");
    Adopt(std::move(model));
    return Resave();
  }

 private:
  void Rebuild(const std::string& text) {
    auto model = std::make_shared<T>();
    if (!text.empty()) {
      if (std::optional<nlohmann::json> parsed = Engine::JsonUtility::Parse(text)) {
        try {
          parsed->get_to(*model);
        } catch (const std::exception& e) {
          Engine::Debug::LogWarning(std::string("ObjectStat: stored text does not fit the model (") +
                                    e.what() + "); starting from a fresh one");
          model = std::make_shared<T>();
        }
      }
    }
    Adopt(std::move(model));
  }

  void Adopt(std::shared_ptr<T> model) {
    _model = std::move(model);
    // The connection is a member, so the handler cannot outlive this stat.
    _connection = _model->PropertyChanged.Subscribe([this](const std::string&) { Resave(); });
  }

  bool Resave() {
    try {
      return SetCurrentText(Engine::JsonUtility::Dump(nlohmann::json(*_model)));
    } catch (const std::exception& e) {
      Engine::Debug::LogWarning(std::string("ObjectStat: model could not be written as JSON (") + e.what() +
                                ")");
      return false;
    }
  }

  std::shared_ptr<T> _model;
  Engine::Connection _connection;
};

}  // namespace MorStats
