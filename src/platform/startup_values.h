// Remembers the start-up values of a group of globals so that a subsystem's
// reset can put them back without writing each default a second time.
#pragma once

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Construct it right after the globals it names, in the same file: globals
// of one file are initialised in the order of their definitions, so the
// values it copies are the defaults written at the definitions.
class StartupValues {
 public:
  template <typename... T>
  explicit StartupValues(T&... variables) {
    (remember(variables), ...);
  }

  void restore() const {
    for (const Plain& saved : plain_)
      std::memcpy(saved.address, saved.bytes.data(), saved.bytes.size());
    for (const Text& saved : texts_) *saved.address = saved.value;
  }

 private:
  struct Plain {
    void* address;
    std::vector<unsigned char> bytes;
  };
  struct Text {
    std::string* address;
    std::string value;
  };

  template <typename T>
  void remember(T& variable) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values and std::string");
    const auto* bytes = reinterpret_cast<const unsigned char*>(&variable);
    plain_.push_back({&variable, std::vector<unsigned char>(bytes, bytes + sizeof(T))});
  }
  void remember(std::string& variable) { texts_.push_back({&variable, variable}); }

  std::vector<Plain> plain_;
  std::vector<Text> texts_;
};
