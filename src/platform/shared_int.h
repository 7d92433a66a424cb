// An int that one thread writes while other threads read it.
#pragma once

#include <atomic>

// Each load and store of the value is whole and relaxed: it orders nothing
// else, and a load costs what a plain one does. One thread writes it (the
// compound assignments are a load and a store, not one step). A copy of a
// record that holds one, as a reset or a snapshot makes, is a plain copy,
// made while no other thread runs.
struct SharedInt {
  alignas(std::atomic_ref<int>::required_alignment) int value;

  SharedInt() = default;
  constexpr SharedInt(int v) : value(v) {}
  operator int() const {
    return std::atomic_ref<int>(const_cast<int&>(value)).load(std::memory_order_relaxed);
  }
  SharedInt& operator=(int v) {
    std::atomic_ref<int>(value).store(v, std::memory_order_relaxed);
    return *this;
  }
  SharedInt& operator+=(int d) { return *this = int(*this) + d; }
  SharedInt& operator-=(int d) { return *this = int(*this) - d; }
  SharedInt& operator++() { return *this += 1; }
  SharedInt& operator--() { return *this -= 1; }
  int operator++(int) {
    const int before = *this;
    *this = before + 1;
    return before;
  }
  int operator--(int) {
    const int before = *this;
    *this = before - 1;
    return before;
  }
};
