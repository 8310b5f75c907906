/*
 * Evaluates colour and alpha as two independently keyed channels and joins the results. SetKeys
 * establishes what the lookup relies on: both lists are non-empty, sorted, and have times in [0,
 * 1] without NaN. Evaluate brings t into the same range, then runs one shared template over each
 * list.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Value of a keyed channel at t; Key has `time`, get(key) reads the value, lerp blends two values.
template <typename Key, typename Get, typename Blend>
auto EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Get get, Blend blend) {
  if (mode == GradientMode::Fixed) {
    for (const Key& k : keys)
      if (k.time > t) return get(k);
    return get(keys.back());
  }
  // These two returns also settle a single-key list, so the search below has at least two keys.
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  // First key strictly after t; it exists because t < back().time.
  size_t next = 1;
  while (keys[next].time <= t) ++next;
  // Keys sharing a time are stepped over together, so lo is the last of them. With times 0.2 and
  // 0.6, t = 0.3 blends by 0.1 / 0.4 = 0.25.
  const Key& lo = keys[next - 1];
  const Key& hi = keys[next];
  float span = hi.time - lo.time;  // > 0: lo.time <= t < hi.time
  return blend(get(lo), get(hi), (t - lo.time) / span);
}

// Clamp01 lets NaN through, and a NaN time would break the ordering the sort needs.
float SanitizeTime(float time) {
  return std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::White(), 0.0f}, {Color::White(), 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  if (colorKeys.size() > kMaxKeys) colorKeys.resize(kMaxKeys);
  if (alphaKeys.size() > kMaxKeys) alphaKeys.resize(kMaxKeys);
  if (colorKeys.empty()) colorKeys.push_back({Color::White(), 0.0f});
  if (alphaKeys.empty()) alphaKeys.push_back({1.0f, 0.0f});
  for (auto& k : colorKeys) k.time = SanitizeTime(k.time);
  for (auto& k : alphaKeys) k.time = SanitizeTime(k.time);
  // Stability matters for a hard step made of two keys at one time: the first given ends the
  // incoming ramp, the second starts the outgoing one.
  std::stable_sort(colorKeys.begin(), colorKeys.end(),
                   [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                   [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
  t = std::isnan(t) ? 0.0f : Mathf::Clamp01(t);
  // The blended colour's own alpha is dropped; only the alpha keys decide it.
  Color rgb = EvaluateKeys(
      colorKeys_, t, mode_, [](const GradientColorKey& k) { return k.color; },
      [](const Color& a, const Color& b, float f) { return Color::LerpUnclamped(a, b, f); });
  float alpha = EvaluateKeys(
      alphaKeys_, t, mode_, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float a, float b, float f) { return Mathf::LerpUnclamped(a, b, f); });
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace Engine
