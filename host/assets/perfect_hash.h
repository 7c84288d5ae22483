// The hash behind the asset table's perfect hash. The packer and the lookup both include
// this file, so the slots chosen at build time are the slots searched at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vellmoor::perfect_hash {

// Finalizer of MurmurHash3: spreads every input bit over the whole word.
constexpr std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

// FNV-1a over the key's bytes, seeded and mixed.
constexpr std::uint64_t key_hash(std::string_view key, std::uint64_t seed) {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ seed;
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return mix(h);
}

// Hash and displace: the hash picks a bucket, the bucket's displacement moves its keys to
// free slots.
constexpr std::size_t bucket_of(std::uint64_t hash, std::size_t bucket_count) {
  return static_cast<std::size_t>(hash % bucket_count);
}

constexpr std::size_t slot_of(std::uint64_t hash, std::uint32_t displacement,
                              std::size_t slot_count) {
  return static_cast<std::size_t>(mix(hash ^ (0x9e3779b97f4a7c15ULL * (displacement + 1ULL))) %
                                  slot_count);
}

}  // namespace vellmoor::perfect_hash
