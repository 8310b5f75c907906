/*
 * Turns linear progress into eased progress with closed-form curves. The short Evaluate forwards
 * to the full one with NaN for both shape parameters; NaN means "not given", and the helpers in
 * the unnamed namespace then put in the defaults. The full Evaluate settles both ends first, so
 * the formulas only see t strictly between 0 and 1. In-out curves other than sine join two
 * half-size copies at t = 0.5, where both halves give 0.5. Nothing is stored between calls.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace Engine {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float HalfPi = Pi * 0.5f;
constexpr float TwoPi = Pi * 2.0f;

// Four parabolas, each meeting the next at height 1. This works because n equals d * d (2.75 *
// 2.75 = 7.5625), so n * t * t is 1 at t = 1 / d.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    // Centres the arc on 1.5 / d. Its edges lie 0.5 / d away, where n * t * t is 0.25, and 0.25 +
    // 0.75 is 1 again. The next two arcs work alike, with edges 0.25 / d and 0.125 / d away.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic swing shared by the three variants: amplitude below 1 would not reach the end value.
struct ElasticShape {
  float amplitude;
  float period;
  float shift;
  // NaN needs its own test because NaN < 1 is false. The lower limit of 1 also keeps 1 / amplitude
  // within the domain of asin.
  ElasticShape(float a, float p) : amplitude(a < 1.0f || std::isnan(a) ? 1.0f : a), period(p) {
    // Makes Swing(0) equal -1, so the out-swing begins at 0. With amplitude 1 and period 0.3 the
    // shift is a quarter period, 0.075.
    shift = period / TwoPi * std::asin(1.0f / amplitude);
  }
  // The decaying oscillation for u in (0, 1]: amplitude * 2^(-10 u) * sin((u - shift) * 2pi / period).
  float Swing(float u) const {
    // At u = 1 the decay factor is still 2^-10, about 0.001, so the swing need not end at zero;
    // the end checks in Evaluate close that gap.
    return amplitude * std::pow(2.0f, -10.0f * u) * std::sin((u - shift) * TwoPi / period);
  }
};

// Zero is rejected too, since Swing divides by the period.
float PeriodOr(float period, float fallback) {
  return (std::isnan(period) || period <= 0.0f) ? fallback : period;
}
// Zero and negative values pass through; 0 turns InBack into a plain t * t * t.
float OvershootOr(float overshoot) {
  return std::isnan(overshoot) ? Easing::DefaultOvershoot : overshoot;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  return Evaluate(ease, t, NAN, NAN);
}

float Easing::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  if (!(t > 0.0f)) return 0.0f;  // also maps NaN to the start
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * HalfPi);
    case Ease::OutSine:
      return std::sin(t * HalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(Pi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      if (t < 0.5f) return 2.0f * t * t;
      // From here t is what remains of the second half, running from 1 down to 0; the other in-out
      // powers do the same. For 0.75 it becomes 0.5 and the result is 1 - 0.5 * 0.25 = 0.875,
      // mirroring 0.125 at 0.25.
      t = 2.0f - 2.0f * t;
      return 1.0f - 0.5f * t * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t = 1.0f - t;
      return 1.0f - t * t * t;
    case Ease::InOutCubic:
      if (t < 0.5f) return 4.0f * t * t * t;
      t = 2.0f - 2.0f * t;
      return 1.0f - 0.5f * t * t * t;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t = 1.0f - t;
      return 1.0f - t * t * t * t;
    case Ease::InOutQuart:
      if (t < 0.5f) return 8.0f * t * t * t * t;
      t = 2.0f - 2.0f * t;
      return 1.0f - 0.5f * t * t * t * t;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t = 1.0f - t;
      return 1.0f - t * t * t * t * t;
    case Ease::InOutQuint:
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      t = 2.0f - 2.0f * t;
      return 1.0f - 0.5f * t * t * t * t * t;
    case Ease::InExpo:
      // Just above t = 0 this is already about 0.001, a tiny step from the 0 returned at the
      // start. OutExpo has the same step at its end.
      return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      t = 1.0f - t;
      return std::sqrt(1.0f - t * t);
    case Ease::InOutCirc:
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
      t = 2.0f - 2.0f * t;
      return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
    case Ease::InBack: {
      float s = OvershootOr(overshootOrAmplitude);
      // Negative while t < s / (s + 1). With the default s, t = 0.5 gives 0.25 * (1.35079 -
      // 1.70158), about -0.088.
      return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
      float s = OvershootOr(overshootOrAmplitude);
      t -= 1.0f;
      return t * t * ((s + 1.0f) * t + s) + 1.0f;
    }
    case Ease::InOutBack: {
      // Each half is scaled by 0.5, which would halve the swing as well. The larger s makes up for
      // it: with the default overshoot, InBack and InOutBack both dip to about -0.1.
      float s = OvershootOr(overshootOrAmplitude) * 1.525f;
      if (t < 0.5f) {
        t *= 2.0f;
        return 0.5f * (t * t * ((s + 1.0f) * t - s));
      }
      t = 2.0f * t - 2.0f;
      return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
    }
    case Ease::InElastic: {
      ElasticShape shape(overshootOrAmplitude, PeriodOr(period, DefaultPeriod));
      // The out-swing mirrored in time and value.
      return -shape.Swing(1.0f - t);
    }
    case Ease::OutElastic: {
      ElasticShape shape(overshootOrAmplitude, PeriodOr(period, DefaultPeriod));
      return shape.Swing(t) + 1.0f;
    }
    case Ease::InOutElastic: {
      // Each half runs through its swing at double speed, so the default period is longer here:
      // 0.45.
      ElasticShape shape(overshootOrAmplitude, PeriodOr(period, DefaultPeriod * 1.5f));
      if (t < 0.5f) return -0.5f * shape.Swing(1.0f - 2.0f * t);
      return 0.5f * shape.Swing(2.0f * t - 1.0f) + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
      return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  // Reached only by a value outside the enum, which then plays linearly.
  return t;
}

// The views point at string literals, so they stay valid for the whole run. A new Ease needs a
// case here as well as in Evaluate.
std::string_view Easing::Name(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
  }
  return "Unknown";
}

}  // namespace Engine
