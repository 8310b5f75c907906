/*
 * Replaces the global operators new and delete with versions built on malloc and free. The
 * allocating forms pass through Note, which adds to one process-wide total while at least one
 * counter object exists. Constructing or resetting any counter zeroes that shared total, so
 * counters alive together see and clear the same number.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements live in the counter's own object file, so a test binary gets them exactly when it
// uses the counter.
namespace {
std::atomic<int> g_counters{0};
std::atomic<long> g_allocations{0};

void Note() {
  // Relaxed order is enough, as no other data is published through these numbers. Nothing here may
  // itself use operator new, or it would recurse.
  if (g_counters.load(std::memory_order_relaxed) > 0) g_allocations.fetch_add(1, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
  Note();
  // malloc(0) may return null, while operator new must return a non-null pointer even for size 0.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Note();
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace Testing {

AllocationCounter::AllocationCounter() {
  g_allocations.store(0, std::memory_order_relaxed);
  g_counters.fetch_add(1, std::memory_order_relaxed);
}

AllocationCounter::~AllocationCounter() {
  g_counters.fetch_sub(1, std::memory_order_relaxed);
}

long AllocationCounter::Count() const {
  return g_allocations.load(std::memory_order_relaxed);
}

void AllocationCounter::Reset() {
  g_allocations.store(0, std::memory_order_relaxed);
}

}  // namespace Testing
