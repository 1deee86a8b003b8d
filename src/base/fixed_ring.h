#pragma once

#include <array>
#include <cstddef>

namespace zarn::base {

// First in, first out, in storage of its own: no allocation once constructed, so it serves the
// audio callback as well as queues whose size the program's behaviour fixes. Callers check
// full() and empty(); the ring itself never grows or throws.
template <class T, std::size_t N>
class FixedRing {
 public:
  static constexpr std::size_t kCapacity = N;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == N; }

  // The i-th element from the oldest.
  T& operator[](std::size_t i) { return items_[(first_ + i) % N]; }
  const T& operator[](std::size_t i) const { return items_[(first_ + i) % N]; }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }

  void push_back(const T& item) {
    items_[(first_ + size_) % N] = item;
    ++size_;
  }
  void pop_front() {
    first_ = (first_ + 1) % N;
    --size_;
  }
  void pop_back() { --size_; }
  void clear() {
    first_ = 0;
    size_ = 0;
  }

 private:
  std::array<T, N> items_{};
  std::size_t first_ = 0;
  std::size_t size_ = 0;
};

}  // namespace zarn::base
