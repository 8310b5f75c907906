/*
 * Wires the context, tweens, store, resources and SDK call sink into one engine. The constructor
 * registers bindings for the static facades, makes the context current, then adds physics and two
 * frame hooks. A changed store is saved at the end of a frame, on pause and on quit, and the
 * destructor quits before it unbinds.
 */
#include "engine/runtime/Runtime.h"

#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemoryRecordSink.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SdkCalls.h"
#include "engine/tween/Tweens.h"

namespace Engine {

Runtime::Runtime(Options options)
    : _store(std::move(options.storage)),
      _resources(options.assetsDirectory.empty() ? ResourceStore::DefaultAssetsDirectory("assets")
                                                 : options.assetsDirectory),
      _sdkCalls(options.sdkCalls ? std::move(options.sdkCalls) : std::make_unique<MemoryRecordSink>()) {
  _context.App().platform = options.platform;
  // The sink's address is taken now: the context unbinds after this runtime's members are gone.
  RecordSink* sdkCalls = _sdkCalls.get();
  _context.AddBinding(
      [this, sdkCalls] {
        Tweens::Bind(&_tweens);
        Prefs::Bind(&_store);
        Resources::Bind(&_resources);
        SdkCalls::Bind(sdkCalls);
      },
      [this, sdkCalls] {
        // Each facade is cleared only if it still points here, since another runtime may have
        // bound its own by now. Only addresses are compared, so the members need not exist any
        // more.
        if (Tweens::Bound() == &_tweens) Tweens::Bind(nullptr);
        if (Prefs::Bound() == &_store) Prefs::Bind(nullptr);
        if (Resources::Bound() == &_resources) Resources::Bind(nullptr);
        if (SdkCalls::Bound() == sdkCalls) SdkCalls::Bind(nullptr);
      });
  _context.MakeCurrent();
  Physics::Install(_context);
  _context.AddHook(FramePhase::Tweens, [this] {
    const TimeState& clock = _context.Clock();
    _tweens.Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
  });
  _context.AddHook(FramePhase::EndOfFrame, [this] {
    if (_store.IsDirty()) _store.Save();
  });
}

Runtime::~Runtime() {
  // Comes before the unbinding below, so quit handlers don't find the facades already cleared.
  Quit();
  if (Tweens::Bound() == &_tweens) Tweens::Bind(nullptr);
  if (Prefs::Bound() == &_store) Prefs::Bind(nullptr);
  if (Resources::Bound() == &_resources) Resources::Bind(nullptr);
  if (SdkCalls::Bound() == _sdkCalls.get()) SdkCalls::Bind(nullptr);
}

void Runtime::Pause(bool paused) {
  // Handlers run first, so what they change in the store is part of the save below.
  _context.NotifyPause(paused);
  // The process may be killed while paused: keep the store on disk.
  if (paused && _store.IsDirty()) _store.Save();
}

void Runtime::Focus(bool focused) {
  _context.NotifyFocus(focused);
}

void Runtime::Quit() {
  if (_quit) return;
  // Set before the notification, so a handler that calls Quit() again returns at once.
  _quit = true;
  _context.NotifyQuit();
  _tweens.KillAll(false);
  if (_store.IsDirty()) _store.Save();
}

}  // namespace Engine
