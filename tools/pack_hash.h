// The perfect hash over the packed keys, found at build time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellmoor::packer {

struct PerfectHash {
  std::uint64_t seed = 0;
  std::vector<std::uint32_t> displacements;  // one per bucket
  std::vector<std::size_t> slot_of_key;      // index: key, value: slot
};

// Hash and displace over distinct keys, with as many slots and buckets as keys; nothing if
// no seed of a fixed range works (it takes the first few for any realistic page).
std::optional<PerfectHash> build_perfect_hash(const std::vector<std::string>& keys);

}  // namespace vellmoor::packer
