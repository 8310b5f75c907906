#pragma once

#include <concepts>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/RoutineHandle.h"
#include "game/ui/numbers/ScientificFloat.h"
#include "game/ui/numbers/ScientificFloatFormatter.h"

namespace Quenzo::FloatingPoint {

// A counter bound to one text element: shows a value and rolls it towards a new one over time.
// The per-frame routine runs on the text element, so it ends (without completing) when the element
// is deactivated or destroyed; pending completions are then delivered by a later completing update
// or by Dispose().
class ScientificNumberAnimator {
 public:
  using TextSink = std::function<void(const std::string&)>;

  // Beautify(value, 2).
  static const ScientificFloatFormatter DefaultFormatter;

  // Any text component with SetText(std::string) binds as both host and sink.
  template <class TText>
  requires std::derived_from<TText, Engine::Behaviour> ScientificNumberAnimator(
      TText& text, ScientificFloat value, ScientificFloatFormatter formatter = nullptr)
      : ScientificNumberAnimator(
            static_cast<Engine::Behaviour&>(text),
            [ref = Engine::Ref<TText>(text)](const std::string& s) {
              if (ref) ref->SetText(s);
            },
            value, std::move(formatter)) {}
  ScientificNumberAnimator(Engine::Behaviour& host, TextSink setText, ScientificFloat value,
                           ScientificFloatFormatter formatter = nullptr);
  ~ScientificNumberAnimator();
  ScientificNumberAnimator(const ScientificNumberAnimator&) = delete;
  ScientificNumberAnimator& operator=(const ScientificNumberAnimator&) = delete;

  // Raised when an update reaches its target, and by Dispose().
  Engine::Event<> UpdateComplete;

  // Replaces the formatter and writes the current value with it at once.
  void SetFormat(ScientificFloatFormatter formatter);
  ScientificFloat GetValue() const { return _value; }
  // Rolls the shown value to `to` over `timer` seconds of scaled time; with timer <= 0 the value is
  // set, written and completed before this returns. A running update is replaced; its onComplete
  // is delivered when this one completes.
  void UpdateValue(ScientificFloat to, float timer, std::function<void()> onComplete = nullptr);
  // Delivers every pending completion; a running update goes on.
  void Dispose() { UpdateComplete.Raise(); }

 private:
  Engine::Routine Run(ScientificFloat to, ScientificFloat difference, float total);
  void Write() {
    if (_setText && _formatter) _setText(_formatter(_value));
  }

  Engine::Ref<Engine::Behaviour> _behaviour;
  TextSink _setText;
  ScientificFloatFormatter _formatter;
  ScientificFloat _value;
  Engine::RoutineHandle _running;
};

}  // namespace Quenzo::FloatingPoint
