#pragma once

namespace Testing {

// Counts the heap allocations made through operator new while it is alive (from any thread). A test
// that links `test_support` and uses it gets replaced global operators new and delete, matched in
// pairs for the sanitizers; they count only while a counter is alive.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations since construction or the last Reset.
  long Count() const;
  void Reset();
};

}  // namespace Testing
