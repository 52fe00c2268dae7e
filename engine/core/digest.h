// engine/core/digest: FNV-1a over bytes, for pinning a run's state to a stored value (the replay
// checks, the tests that pin a simulation). Fed in pieces, so a caller can digest what it walks
// without building one long text first. Not a cryptographic hash: it catches change, not forgery.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

class Digest {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  // The value's bytes as they are: two floats that print alike but differ in their last bit differ.
  template <typename T>
  void AddBits(const T& bits) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &bits, sizeof(T));
    Add(std::string_view(bytes, sizeof(T)));
  }
  std::uint64_t Value() const { return value; }

 private:
  std::uint64_t value = 14695981039346656037ull;
};

inline std::uint64_t Fnv1a(std::string_view text) {
  Digest digest;
  digest.Add(text);
  return digest.Value();
}

}  // namespace engine
