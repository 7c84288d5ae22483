// The fixed table of which windows and pages may call which host commands.
#pragma once

#include <span>
#include <string_view>

#include "base/result.h"
#include "policy/page_origin.h"

namespace vellmoor {

struct GrantEntry {
  std::string_view command;
  std::string_view group;  // the command group the grant comes from, for reading the table
  std::span<const std::string_view> window_patterns;   // globs over window labels
  std::span<const std::string_view> webview_patterns;  // globs over web view labels
  PageOrigin origin;  // Local: admits local pages only. Every entry here is Local.
};

// Who is calling, as the host knows it (never as the message claims).
struct CallSite {
  std::string_view window_label;
  std::string_view webview_label;
  PageOrigin origin;
};

// All 97 entries: window pattern "main", no web view patterns, local pages only.
std::span<const GrantEntry> grant_list();

bool admits(const GrantEntry& entry, const CallSite& site);

// "Command {name} not allowed by ACL" unless some entry for `command` admits the call; names
// the table does not hold are refused the same way, with the name as sent.
Status check_grant(std::span<const GrantEntry> grants, std::string_view command,
                   const CallSite& site);

}  // namespace vellmoor
