#pragma once

#include "engine/math/Vector2.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/PointerEvent.h"

namespace Engine {

// A scripted finger for tests and bots: each call queues its samples into its platform's PointerInput and
// runs one frame per sample, so the event system handles each in its own frame, as a real finger would.
class HeadlessPointer {
 public:
  // Starts from an empty input queue.
  explicit HeadlessPointer(HeadlessPlatform& platform, int pointerId = 0,
                           PointerKind kind = PointerKind::Touch);

  void Down(Vector2 position);
  void Move(Vector2 position);
  void Up(Vector2 position);
  void Cancel(Vector2 position);
  // Down and Up at the same point.
  void Tap(Vector2 position);
  // Down at `from`, `steps` evenly spaced moves ending at `to` (at least one), Up at `to`.
  void Drag(Vector2 from, Vector2 to, int steps);
  // Queues a sample without running a frame.
  void Queue(PointerPhase phase, Vector2 position);

 private:
  void Send(PointerPhase phase, Vector2 position);

  HeadlessPlatform& _platform;
  int _pointerId;
  PointerKind _kind;
};

}  // namespace Engine
