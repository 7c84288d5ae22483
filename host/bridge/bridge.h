// The host end of the page bridge: checks each call a page posts and runs the command.
//
// The platform calls handle_message on the event loop thread for every message its script
// message handler receives, with what it knows of the sender: the label of the window and of
// the web view, and the URL the web view reports for its current page (never a URL taken from
// the message). The answer comes back later through the AnswerFn, from the event loop thread or
// from a worker thread; the platform hops to the event loop and evaluates answer_script(...)
// (page_scripts.h) in that web view's page. A dropped call never gets an answer.
#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "base/worker_pool.h"
#include "bridge/bridge_message.h"
#include "bridge/grant_list.h"
#include "bridge/host_actions.h"
#include "bridge/relayed_message.h"
#include "windows/window_registry.h"

namespace vellmoor {

struct Caller {
  std::string window_label;
  std::string webview_label;  // the same as the window's in this program
  std::string page_url;       // e.g. webkit_web_view_get_uri() when the message arrived
};

// Callable from any thread; it must not block the worker for long.
using AnswerFn = std::function<void(const Continuation&, Result<nlohmann::json>)>;

class Bridge {
 public:
  // Every reference must outlive the bridge and every task it posted: stop the worker pool
  // (its destructor runs what is queued) before the registry or the HostActions go.
  // `diagnostics` gets one line per dropped message.
  Bridge(std::string run_key, WindowRegistry& registry, HostActions& host, WorkerPool& workers,
         std::ostream& diagnostics);
  Bridge(std::string run_key, WindowRegistry& registry, HostActions& host, WorkerPool& workers);

  // In this order: a message that is not a bridge call, or one with a wrong run key, is dropped
  // with a line on `diagnostics` that quotes neither key; then the origin and grant checks
  // ("Command {name} not allowed by ACL"), the handler ("Command {name} not found"), the
  // arguments ("invalid args …"), and the command, on this thread or as a worker task.
  void handle_message(std::string_view text, const Caller& caller, const AnswerFn& answer);
  // A call as a page's message carried it (relayed_message.h), made in the window `label`: it is
  // judged by the sender the message names. A message that carried no call is said in one line
  // and dropped.
  void handle_relayed(const Result<RelayedCall>& relayed, const std::string& label,
                      const AnswerFn& answer);

 private:
  bool is_run_key(std::string_view key) const;

  std::string m_run_key;
  std::span<const GrantEntry> m_grants;
  WindowRegistry& m_registry;
  HostActions& m_host;
  WorkerPool& m_workers;
  std::ostream& m_diagnostics;
};

}  // namespace vellmoor
