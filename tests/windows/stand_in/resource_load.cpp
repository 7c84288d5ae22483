/*
 * Plays out one page request: it raises the event on the loop, waits for the handlers and any
 * deferral, then reads what the host put and reports it. The view is carried by number and looked
 * up at each stage, because the host may close it in between. The outcome goes to the caller's
 * callback, marked abandoned if the view was gone at either lookup.
 */
#include "resource_load.h"

#include "connection.h"
#include "enum_names.h"
#include "loop.h"
#include "sha256.h"
#include "text.h"
#include "web_view.h"

namespace stand_in {

namespace {

using vellmoor::win32::ComPtr;

ResourceOutcome settle(int number, const std::string& uri,
                       COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                       COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS source,
                       WebResourceRequestedArgs& args) {
  // The arguments are settled before the view is looked up, so this happens even when the view has
  // gone.
  args.settle();
  ResourceOutcome outcome;
  WebView* view = find_view(number);
  // An abandoned outcome sends no report and has an empty `report` field.
  if (!view || !view->alive()) {
    outcome.abandoned = true;
    return outcome;
  }
  outcome.answered = args.response() != nullptr;
  if (outcome.answered) {
    outcome.response = args.response()->receive();
  } else {
    write_stderr("stand-in: " + uri + " was left unanswered and would reach the network");
  }
  nlohmann::json headers = nlohmann::json::object();
  // If a header name occurs twice, the report keeps the later value.
  for (const auto& [name, value] : outcome.response.headers) headers[name] = value;
  // An unanswered request has null for status, reason and hash, but a length of 0, so `network` is
  // the field to tell it from an empty response.
  outcome.report = {
      {"view", number},
      {"uri", uri},
      {"context", name_of(context)},
      {"source", names_of(source).at(0)},
      {"status", outcome.answered ? nlohmann::json(outcome.response.status) : nullptr},
      {"reason", outcome.answered ? nlohmann::json(outcome.response.reason) : nullptr},
      {"headers", headers},
      {"length", outcome.response.body.size()},
      {"sha256", outcome.answered ? nlohmann::json(sha256_hex(outcome.response.body)) : nullptr},
      {"network", !outcome.answered},
      {"deferred", args.deferral().taken()}};
  report("response", outcome.report);
  return outcome;
}

}  // namespace

// Returns before the event is raised. If the view is already gone when the posted work runs,
// `done` still gets an abandoned outcome, without any event.
void load_resource(int number, std::string uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                   std::function<void(const ResourceOutcome&)> done,
                   COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS source) {
  post([number, uri = std::move(uri), context, done = std::move(done), source] {
    WebView* view = find_view(number);
    if (!view || !view->alive()) {
      ResourceOutcome abandoned;
      abandoned.abandoned = true;
      done(abandoned);
      return;
    }
    auto args =
        ComPtr<WebResourceRequestedArgs>::adopt(new WebResourceRequestedArgs(uri, context, source));
    view->m_WebResourceRequested.raise(static_cast<ICoreWebView2*>(view), args.get());
    // The captured `args` keeps the arguments alive until a deferral completes, which may be long
    // after this function has returned.
    args->deferral().after_handlers([number, uri, context, source, args, done] {
      done(settle(number, uri, context, source, *args.get()));
    });
  });
}

}  // namespace stand_in
