/*
 * Takes a page's call from raw text to an answer. A relayed call is given its sender's URL and
 * then joins the direct path, where the text is decoded, the key compared, the grant checked, the
 * handler looked up and the arguments prepared, all on the calling thread. Until the key has
 * matched, a failure yields only a diagnostics line; from then on a failed check is answered with
 * an error under the call's own continuation ids.
 */
#include "bridge/bridge.h"

#include <exception>
#include <iostream>

#include "bridge/commands.h"
#include "policy/page_origin.h"

namespace vellmoor {

Bridge::Bridge(std::string run_key, WindowRegistry& registry, HostActions& host,
               WorkerPool& workers, std::ostream& diagnostics)
    : m_run_key(std::move(run_key)),
      m_grants(grant_list()),
      m_registry(registry),
      m_host(host),
      m_workers(workers),
      m_diagnostics(diagnostics) {}

Bridge::Bridge(std::string run_key, WindowRegistry& registry, HostActions& host,
               WorkerPool& workers)
    : Bridge(std::move(run_key), registry, host, workers, std::cerr) {}

// Looks at every character whatever the first difference, so the time taken says nothing about
// how much of a guessed key was right.
bool Bridge::is_run_key(std::string_view key) const {
  // An empty run key matches nothing, not even an empty key in the message. The length test also
  // keeps the loop below within both strings.
  if (m_run_key.empty() || key.size() != m_run_key.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < key.size(); ++i)
    difference |= static_cast<unsigned char>(key[i] ^ m_run_key[i]);
  return difference == 0;
}

void Bridge::handle_relayed(const Result<RelayedCall>& relayed, const std::string& label,
                            const AnswerFn& answer) {
  if (!relayed) {
    m_diagnostics << relayed.error() << std::endl;
    return;
  }
  handle_message(relayed->call_text, Caller{label, label, std::string(relayed->sender_url)},
                 answer);
}

void Bridge::handle_message(std::string_view text, const Caller& caller, const AnswerFn& answer) {
  auto message = decode_bridge_message(text);
  if (!message) {
    m_diagnostics << "bridge: dropped a message that is not a bridge call (" << message.error()
                  << ")" << std::endl;
    return;
  }
  if (!is_run_key(message->key)) {
    m_diagnostics << "bridge: dropped a call with a wrong run key" << std::endl;
    return;
  }
  const Continuation continuation = message->continuation;
  const std::string& name = message->command;

  const CallSite site{caller.window_label, caller.webview_label,
                      classify_page_url(caller.page_url)};
  // The grant comes before the lookup, so an ungranted name gets the same refusal whether or not
  // it has a handler.
  if (auto granted = check_grant(m_grants, name, site); !granted)
    return answer(continuation, Error{granted.error()});

  const HostCommand* command = find_host_command(name);
  if (!command) return answer(continuation, Error{"Command " + name + " not found"});

  auto work = command->prepare(message->args, caller.window_label, {m_registry, m_host});
  if (!work) return answer(continuation, Error{work.error()});

  if (command->runs_on == RunsOn::CallingThread) return answer(continuation, (*work)());

  // The task can outlive this call, so it takes over the work and holds its own copies of the
  // continuation and the answer function. A reference to a local or a parameter here could dangle
  // by the time a worker runs it.
  m_workers.post([work = std::move(*work), continuation, answer] {
    // A throwing HostActions must not take the worker thread, and with it the process, down.
    Result<nlohmann::json> result = Error{"internal error"};
    try {
      result = work();
    } catch (const std::exception& error) {
      result = Error{std::string("internal error: ") + error.what()};
    }
    answer(continuation, std::move(result));
  });
}

}  // namespace vellmoor
