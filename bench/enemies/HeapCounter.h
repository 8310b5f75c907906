#pragma once

#include <cstddef>

// The bytes the program holds through operator new, and the most it held since the last ResetPeak.
// Linking HeapCounter.cpp replaces the global operators new and delete of the whole program; they
// count from the start, at the cost of two relaxed atomic additions per call.
class HeapCounter {
 public:
  static size_t Current();
  static size_t Peak();
  // Starts a new peak from what is held now.
  static void ResetPeak();
};
