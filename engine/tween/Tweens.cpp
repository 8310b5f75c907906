/*
 * Every static call here forwards to one process-wide manager pointer, set through Bind. Creators
 * fetch it with Require, which logs when it is null, and then hand back a default-constructed
 * handle. By-target calls read the pointer directly and quietly report 0 or false, so cleanup code
 * can run with nothing bound.
 */
#include "engine/tween/Tweens.h"

#include <string>

#include "engine/log/Debug.h"

namespace Engine {
namespace {

TweenManager*& Current() {
  static TweenManager* manager = nullptr;
  return manager;
}

}  // namespace

// The pointer is borrowed, so the manager must stay alive while bound; null unbinds it. Tweens of
// the previously bound manager are left as they are.
void Tweens::Bind(TweenManager* manager) {
  Current() = manager;
}
TweenManager* Tweens::Bound() {
  return Current();
}

TweenManager* Tweens::Require(const char* what) {
  TweenManager* manager = Current();
  if (manager == nullptr) Debug::LogError(std::string("[Tween] ") + what + ": no tween manager is bound");
  return manager;
}

// With nothing bound, the driver and the callables it holds are destroyed on return.
Tween Tweens::Create(std::unique_ptr<TweenDriver> driver, float duration, const char* what) {
  TweenManager* manager = Require(what);
  return manager ? manager->Create(std::move(driver), duration) : Tween();
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  TweenManager* manager = Require("DelayedCall");
  return manager ? manager->DelayedCall(delay, std::move(callback), ignoreTimeScale) : Tween();
}

Engine::Sequence Tweens::Sequence() {
  TweenManager* manager = Require("Sequence");
  return manager ? manager->CreateSequence() : Engine::Sequence();
}

int Tweens::Kill(const void* target, bool complete) {
  TweenManager* manager = Current();
  return manager ? manager->Kill(target, complete) : 0;
}

int Tweens::Complete(const void* target) {
  TweenManager* manager = Current();
  return manager ? manager->Complete(target) : 0;
}

bool Tweens::IsTweening(const void* target) {
  TweenManager* manager = Current();
  return manager != nullptr && manager->IsTweening(target);
}

int Tweens::PlayingCount(const void* target) {
  TweenManager* manager = Current();
  return manager ? manager->PlayingCount(target) : 0;
}

int Tweens::KillAll(bool complete) {
  TweenManager* manager = Current();
  return manager ? manager->KillAll(complete) : 0;
}

}  // namespace Engine
