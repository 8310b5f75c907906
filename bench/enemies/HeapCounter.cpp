/*
 * Counts heap bytes by sending the replaced operators new through Take or TakeAligned and the
 * operators delete through Give. An allocation adds the block's usable size to a running total and
 * raises the peak if the new total passes it; a release subtracts that size before the block is
 * freed. Both totals are atomics shared between threads, and the class's methods read them or
 * restart the peak.
 */
#include "bench/enemies/HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Both counters are constant-initialized, so they are ready before any static constructor can
// allocate.
std::atomic<size_t> current{0};
std::atomic<size_t> peak{0};

void* Take(size_t size) {
  // malloc(0) may return null, which would look like running out of memory, so an empty request
  // takes one byte.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  // fetch_add returns the total from before the addition, so the size is added again: 1000 held
  // plus a block of 24 gives 1024.
  const size_t now =
      current.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  size_t seen = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends once this total is stored or another thread
  // has stored one at least as high.
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
  return p;
}

void* TakeAligned(size_t size, std::align_val_t alignment) {
  const size_t a = static_cast<size_t>(alignment);
  // The size is rounded up to a multiple of the alignment: 100 bytes aligned to 64 become 128.
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (p == nullptr) throw std::bad_alloc();
  const size_t now =
      current.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  size_t seen = peak.load(std::memory_order_relaxed);
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
  return p;
}

void Give(void* p) {
  if (p == nullptr) return;
  current.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

size_t HeapCounter::Current() {
  return current.load(std::memory_order_relaxed);
}

size_t HeapCounter::Peak() {
  return peak.load(std::memory_order_relaxed);
}

void HeapCounter::ResetPeak() {
  peak.store(current.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void* operator new(size_t size) {
  return Take(size);
}
void* operator new[](size_t size) {
  return Take(size);
}
// The exception must be caught here, because one leaving a noexcept function ends the program.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Take(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return Take(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(size_t size, std::align_val_t alignment) {
  return TakeAligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
  return TakeAligned(size, alignment);
}
void operator delete(void* p) noexcept {
  Give(p);
}
void operator delete[](void* p) noexcept {
  Give(p);
}
void operator delete(void* p, size_t) noexcept {
  Give(p);
}
void operator delete[](void* p, size_t) noexcept {
  Give(p);
}
// Memory from aligned_alloc is released with free like any other, so the alignment is not needed
// here.
void operator delete(void* p, std::align_val_t) noexcept {
  Give(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Give(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  Give(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  Give(p);
}
