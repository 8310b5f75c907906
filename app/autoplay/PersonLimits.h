#pragma once

namespace App {

// The limits of a person playing on a phone, as the person model of the scripted player obeys them.
// Times are in seconds of real time, lengths on the screen in millimetres (turned into pixels through
// the screen's dpi), angles in degrees, distances on the ground in world units. The defaults are what
// is known of adults playing with one thumb on a phone held in portrait; each says where it comes from.
struct PersonLimits {
  // ---- Perception and attention.
  // Time from an enemy coming over the edge (or attention coming free) to the person acting on it:
  // a normal draw, never below the floor. Simple visual reaction times of adults centre on 0.22 to
  // 0.27 s; picking one of several targets adds choice time (Hick-Hyman law), about 0.05 to 0.1 s for
  // two to four alternatives. The floor is the fastest visual-motor response people produce (about
  // 0.15 s; faster responses are anticipations).
  double reactionMeanSeconds = 0.38;
  double reactionSdSeconds = 0.08;
  double reactionMinSeconds = 0.18;
  // Attention holds one target at a time: the person notices a new one only after the last is dealt
  // with (knocked down, fallen or lost), one reaction time after that.

  // ---- The finger on the screen.
  // Touch controllers of phones report at 60 to 120 Hz, and the game reads them once a frame: the
  // finger moves in steps at this rate (never more than one step a frame).
  double touchEventHz = 60.0;
  // Physiological tremor of a hand-held finger (8 to 12 Hz, a few tenths of a millimetre) together with
  // the touch sensor's own jitter: a normal offset of this spread on each reported sample, per axis.
  double tremorMm = 0.25;
  // Aimed thumb drags on phones run at 50 to 300 mm/s; short aiming pulls at the lower end.
  double fingerSpeedMmPerSecond = 120.0;
  // The thumb's rest point: the bottom middle of a portrait screen, a normal scatter around it
  // (touch-point spread on phones is about 2 to 3 mm, a fat-finger figure of the touch literature).
  double pressScatterMm = 2.5;
  // How far the thumb pulls back to aim: a comfortable pull of 10 to 20 mm.
  double dragLengthMm = 14.0;

  // ---- Aiming.
  // The drag's direction misses the target's by a normal error whose spread grows with the angle the
  // player has to turn: end-point error of aimed movements grows in proportion to the movement
  // (about 4 to 10 %, Schmidt's and Fitts' laws) on top of a floor set by the finger's size.
  double aimErrorBaseDegrees = 3.0;
  double aimErrorPerDegreeTurned = 0.07;
  // While charging the person looks again once a reaction time has passed and corrects the drag.
  // The aim counts as on the enemy within this angle (the fist's and the enemy's width at arm's length).
  double aimToleranceDegrees = 10.0;

  // ---- Releasing.
  // Releases aim at the moment the charged fist reaches the enemy, with a normal timing error:
  // negative is early (the fist falls short), positive late. Coincidence-anticipation tasks with
  // targets at walking speed give variable errors of 40 to 80 ms.
  double releaseBiasSeconds = 0.0;
  double releaseSdSeconds = 0.06;
  // A person lets go if nothing comes into reach for this long.
  double holdLimitSeconds = 4.0;
  // A person presses once the target is within the full arm's length plus this margin.
  double engageMarginUnits = 1.15;

  // ---- Bending.
  // A person bends the arm only when the enemy is clearly off the arm's line (a miss they can see on
  // the trajectory line), never when it is more than the bend's reach away from it.
  double bendAboveDegrees = 15.0;
  double bendBelowDegrees = 40.0;
};

}  // namespace App
