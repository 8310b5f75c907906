#pragma once

#include <string>
#include <vector>

namespace Engine {

// A sound as mono samples (-1..1) at a sample rate, made once (synthesised at start-up) and shared by
// every voice that plays it.
class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  const std::string& Name() const { return _name; }
  int SampleRate() const { return _sampleRate; }
  const std::vector<float>& Samples() const { return _samples; }
  float Seconds() const;

 private:
  std::string _name;
  int _sampleRate;
  std::vector<float> _samples;
};

}  // namespace Engine
