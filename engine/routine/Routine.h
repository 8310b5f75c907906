#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/routine/CoroutineSupport.h"
#include "engine/routine/Wait.h"

namespace Engine {

// A routine: a coroutine that yields wait instructions, or another routine to run nested
// (the caller resumes when the nested one ends).
//
//   Routine Blink(Ref<Image> image) {
//     while (image) { image->Toggle(); co_yield Wait::Seconds(0.5f); }
//   }
//
// A Routine does nothing until it is started on a host; after the start it belongs to the runner.
class Routine {
 public:
  struct promise_type {
    WaitInstruction wait;
    co::coroutine_handle<promise_type> child;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    co::suspend_always yield_value(WaitInstruction instruction) {
      wait = std::move(instruction);
      return {};
    }
    co::suspend_always yield_value(Routine nested) {
      child = nested.Release();
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})), _name(std::move(other._name)) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Names the routine, for logs and for stopping by name. Returns the routine itself, moved out,
  // so that binding the result to a reference keeps it alive.
  Routine Named(std::string name) &&;
  const std::string& Name() const { return _name; }
  bool Valid() const { return static_cast<bool>(_handle); }

  Handle Release() { return std::exchange(_handle, {}); }

 private:
  explicit Routine(Handle handle) : _handle(handle) {}
  Handle _handle;
  std::string _name;
};

}  // namespace Engine
