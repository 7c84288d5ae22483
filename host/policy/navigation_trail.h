// The last navigations a web view was asked about, each with what set it off. The engine asks
// about a navigation, then starts the download that answers it, with the same address: the
// download takes what set off the latest navigation of its address. Each record answers one
// download at most, and a newer navigation of an address replaces the older one, so a page never
// borrows the player's earlier click for a download it starts on its own.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "policy/download_policy.h"

namespace vellmoor {

class NavigationTrail {
 public:
  static constexpr std::size_t kKept = 8;
  // Longer addresses (a data: address may hold a whole file) are kept by their SHA-256 only, so
  // that no page makes the host keep copies of it.
  static constexpr std::size_t kKeptWhole = 4096;

  void remember(std::string_view url, DownloadTrigger trigger);

  // What set off the latest navigation of `url`, forgotten once taken; nothing when none is kept.
  // The engine decides what a download with no navigation before it means: WebKitGTK asks about
  // every navigation that becomes a download, so for it none means no click; WebView2 starts a
  // link with `download` with no navigation at all.
  std::optional<DownloadTrigger> take(std::string_view url);

  // What the trail keeps of an address: "address " and the address itself, or "sha256 " and the
  // hex digest of a long one, so that no address is taken for another's digest. None when the
  // digest could not be had: such an address is not kept, so a download of it has no click
  // behind it.
  static std::optional<std::string> key_of(std::string_view url);

 private:
  std::deque<std::pair<std::string, DownloadTrigger>> m_kept;
};

}  // namespace vellmoor
