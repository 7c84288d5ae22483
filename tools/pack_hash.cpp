/*
 * Finds a table layout with no collisions and no spare slots. One seeded hash per key picks its
 * bucket, and a search then gives each non-empty bucket a displacement that sends its keys to
 * slots of their own. A bucket that cannot be placed discards the whole attempt, and the next seed
 * starts afresh.
 */
#include "pack_hash.h"

#include <algorithm>
#include <numeric>

#include "assets/perfect_hash.h"

namespace vellmoor::packer {
namespace {

namespace ph = perfect_hash;

// Buckets are placed largest first, each with the first displacement that moves all its
// keys to free slots.
std::optional<PerfectHash> try_seed(const std::vector<std::string>& keys, std::uint64_t seed) {
  const std::size_t count = keys.size();
  std::vector<std::uint64_t> hashes;
  std::vector<std::vector<std::size_t>> buckets(count);
  for (std::size_t i = 0; i < count; ++i) {
    hashes.push_back(ph::key_hash(keys[i], seed));
    buckets[ph::bucket_of(hashes.back(), count)].push_back(i);
  }
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  // Stable, so buckets of equal size keep index order and the same keys give the same table.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  PerfectHash result{seed, std::vector<std::uint32_t>(count, 0), std::vector<std::size_t>(count)};
  std::vector<bool> taken(count, false);
  // Slots equal keys, so the last key placed has a single free slot to hit and may need many
  // tries.
  constexpr std::uint32_t kMaxDisplacement = 1u << 16;
  for (std::size_t b : order) {
    const std::vector<std::size_t>& bucket = buckets[b];
    // Sorted by size, so the rest are empty too and keep displacement 0.
    if (bucket.empty()) break;
    bool placed = false;
    for (std::uint32_t d = 0; d < kMaxDisplacement && !placed; ++d) {
      std::vector<std::size_t> slots;
      for (std::size_t key : bucket) {
        const std::size_t slot = ph::slot_of(hashes[key], d, count);
        if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) break;
        slots.push_back(slot);
      }
      // Slots 4, 1, 4 for three keys stop at two; nothing was marked taken, so the next
      // displacement starts clean.
      if (slots.size() != bucket.size()) continue;
      for (std::size_t k = 0; k < slots.size(); ++k) {
        taken[slots[k]] = true;
        result.slot_of_key[bucket[k]] = slots[k];
      }
      result.displacements[b] = d;
      placed = true;
    }
    if (!placed) return std::nullopt;  // e.g. two keys with the same 64-bit hash
  }
  return result;
}

}  // namespace

std::optional<PerfectHash> build_perfect_hash(const std::vector<std::string>& keys) {
  // An empty key list succeeds at seed 0 with empty vectors.
  for (std::uint64_t seed = 0; seed < 1000; ++seed) {
    if (auto hash = try_seed(keys, seed)) return hash;
  }
  return std::nullopt;
}

}  // namespace vellmoor::packer
