#include "navigation.h"

#include <memory>
#include <optional>

#include "address.h"
#include "bridge_line.h"
#include "connection.h"
#include "controller.h"
#include "enum_names.h"
#include "loop.h"
#include "navigation_args.h"
#include "network.h"
#include "page_scan.h"
#include "resource_load.h"
#include "web_view.h"

namespace stand_in {

namespace {

using vellmoor::win32::ComPtr;
using NavigationPtr = std::shared_ptr<Navigation>;

// The view, if it is alive and still on this navigation.
WebView* current(int number, const NavigationPtr& navigation) {
  WebView* view = find_view(number);
  return view && view->alive() && view->navigation() == navigation ? view : nullptr;
}

// Runs `step` later, if the view is then still on this navigation.
void then(int number, NavigationPtr navigation, std::function<void(WebView&)> step) {
  post([number, navigation = std::move(navigation), step = std::move(step)] {
    if (WebView* view = current(number, navigation)) step(*view);
  });
}

void complete(WebView& view, Navigation& navigation, bool success,
              COREWEBVIEW2_WEB_ERROR_STATUS status, int http_status) {
  if (navigation.done) return;
  navigation.done = true;
  auto args = ComPtr<NavigationCompletedArgs>::adopt(
      new NavigationCompletedArgs(success, status, http_status, navigation.id));
  view.m_NavigationCompleted.raise(static_cast<ICoreWebView2*>(&view), args.get());
  if (Controller* controller = find_controller(view.number()))
    controller->show_loaded(navigation.uri);
  report("navigation_completed", {{"view", view.number()},
                                  {"uri", navigation.uri},
                                  {"success", success},
                                  {"web_error_status", name_of(status)},
                                  {"http_status", http_status}});
}

// The new document takes the page's place: the page it replaces is unloaded now, and gets what a
// page gets on its way out.
void change_source(WebView& view, const std::string& uri) {
  if (view.has_page())
    report("unloaded", {{"view", view.number()},
                        {"uri", view.source()},
                        {"events", {"pagehide", "visibilitychange", "unload"}}});
  view.commit_source(uri);
  auto args = ComPtr<SourceChangedArgs>::adopt(new SourceChangedArgs(true));
  view.m_SourceChanged.raise(static_cast<ICoreWebView2*>(&view), args.get());
  report("source_changed", {{"view", view.number()}, {"uri", uri}});
}

void content_loading(WebView& view, const Navigation& navigation, bool error_page) {
  auto args = ComPtr<ContentLoadingArgs>::adopt(new ContentLoadingArgs(error_page, navigation.id));
  view.m_ContentLoading.raise(static_cast<ICoreWebView2*>(&view), args.get());
}

// The document could not be had: the runtime's error page takes the page's place at its address.
void fail(int number, NavigationPtr navigation, COREWEBVIEW2_WEB_ERROR_STATUS status) {
  then(number, navigation, [number, navigation, status](WebView& view) {
    change_source(view, navigation->uri);
    then(number, navigation, [number, navigation, status](WebView& view) {
      content_loading(view, *navigation, true);
      then(number, navigation,
           [navigation, status](WebView& view) { complete(view, *navigation, false, status, 0); });
    });
  });
}

void finish_if_loaded(WebView& view, Navigation& navigation) {
  if (navigation.pending > 0) return;
  const bool success = navigation.status < 400;
  complete(view, navigation, success, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN, navigation.status);
}

void request_subresources(int number, const NavigationPtr& navigation, const std::string& base,
                          const std::vector<Subresource>& found);

// A sub-resource answered: a stylesheet brings its own, and the page is loaded with the last.
void subresource_done(int number, NavigationPtr navigation, std::string uri,
                      const ResourceOutcome& outcome) {
  WebView* view = current(number, navigation);
  if (!view) return;
  if (outcome.answered && outcome.response.mime() == "text/css")
    request_subresources(number, navigation, uri, css_subresources(outcome.response.body));
  --navigation->pending;
  finish_if_loaded(*view, *navigation);
}

void request_subresources(int number, const NavigationPtr& navigation, const std::string& base,
                          const std::vector<Subresource>& found) {
  WebView* view = current(number, navigation);
  if (!view) return;
  for (const Subresource& subresource : found) {
    const std::string uri = resolve_address(base, subresource.reference);
    // An address no filter matches goes to the network, which the stand-in does not reach.
    if (!navigation->requested.insert(uri).second || !view->filtered(uri, subresource.context))
      continue;
    ++navigation->pending;
    load_resource(number, uri, subresource.context,
                  [number, navigation, uri](const ResourceOutcome& outcome) {
                    subresource_done(number, navigation, uri, outcome);
                  });
  }
}

// The document arrived: the page commits, its scripts run, and its sub-resources load.
void commit(int number, NavigationPtr navigation, int status, std::string mime, std::string body) {
  navigation->status = status;
  then(number, navigation, [=](WebView& view) {
    change_source(view, navigation->uri);
    then(number, navigation, [=](WebView& view) {
      content_loading(view, *navigation, false);
      nlohmann::json document = bridge_values(view.scripts());
      document["view"] = number;
      document["uri"] = navigation->uri;
      report("document", document);
      navigation->requested.insert(navigation->uri);
      if (mime == "text/html")
        request_subresources(number, navigation, navigation->uri, html_subresources(body));
      else if (mime == "text/css")
        request_subresources(number, navigation, navigation->uri, css_subresources(body));
      then(number, navigation,
           [navigation](WebView& view) { finish_if_loaded(view, *navigation); });
    });
  });
}

void request_document(int number, NavigationPtr navigation) {
  WebView* view = current(number, navigation);
  if (!view) return;
  if (!view->filtered(navigation->uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT)) {
    const NetworkOutcome outcome = network_outcome(navigation->uri);
    if (outcome.hold) {
      when_network_changes([number, navigation] { request_document(number, navigation); });
      return;
    }
    if (outcome.error) {
      fail(number, navigation, *outcome.error);
    } else {
      commit(number, navigation, outcome.status, "", "");
    }
    return;
  }
  load_resource(number, navigation->uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT,
                [number, navigation](const ResourceOutcome& outcome) {
                  if (!current(number, navigation) || outcome.abandoned) return;
                  if (!outcome.answered) {
                    fail(number, navigation, COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED);
                  } else {
                    commit(number, navigation, outcome.response.status, outcome.response.mime(),
                           outcome.response.body);
                  }
                });
}

// Before a navigation goes on, the page it would replace gets beforeunload. A page that asks to
// keep the player gets the engine's own question, whose answer the test set: "stay" ends the
// navigation cancelled and keeps the page. A hung page runs nothing: a navigation to about:blank,
// which the page's own process commits, waits until it answers or its process ends.
void leave_page(int number, NavigationPtr navigation) {
  WebView* view = current(number, navigation);
  if (!view) return;
  if (!view->has_page()) return request_document(number, navigation);
  if (view->hung() && navigation->uri == "about:blank") {
    report("page_waited_for", {{"view", number}, {"uri", navigation->uri}});
    view->when_answering([number, navigation] { leave_page(number, navigation); });
    return;
  }
  const std::optional<bool> keep = view->keeps_player();
  report("before_unload",
         {{"view", number},
          {"uri", view->source()},
          {"asked", keep.has_value()},
          {"answer", keep ? nlohmann::json(*keep ? "stay" : "leave") : nlohmann::json()}});
  if (keep && *keep) {
    complete(*view, *navigation, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED, 0);
    return;
  }
  post([number, navigation] { request_document(number, navigation); });
}

}  // namespace

UINT64 next_navigation_id() {
  static UINT64 made = 0;
  return ++made;
}

void start_navigation(int number, std::string uri, bool user, bool frame,
                      std::function<void(bool)> started) {
  post([number, uri = std::move(uri), user, frame, started = std::move(started)] {
    WebView* view = find_view(number);
    if (!view || !view->alive()) return;
    auto navigation = std::make_shared<Navigation>();
    navigation->id = next_navigation_id();
    navigation->uri = uri;
    auto args = ComPtr<NavigationStartingArgs>::adopt(
        new NavigationStartingArgs(uri, user, navigation->id));
    auto& handlers = frame ? view->m_FrameNavigationStarting : view->m_NavigationStarting;
    handlers.raise(static_cast<ICoreWebView2*>(view), args.get());
    const bool cancel = args->cancelled();
    report("navigation_starting",
           {{"view", number}, {"uri", uri}, {"user", user}, {"frame", frame}, {"cancel", cancel}});
    if (started) started(cancel);
    view = find_view(number);  // a handler may have closed it
    if (!view || !view->alive()) return;
    if (frame) {
      // The frame's document belongs to the origin it navigates to.
      const RequestSource asking{COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT,
                                 origin_of(uri)};
      if (!cancel && view->filtered(uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT, asking))
        load_resource(number, uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT,
                      [](const ResourceOutcome&) {});
      return;
    }
    if (cancel) {
      post([number, navigation] {
        WebView* view = find_view(number);
        if (view && view->alive())
          complete(*view, *navigation, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED, 0);
      });
      return;
    }
    // A navigation still under way is superseded by this one, and ends cancelled.
    if (NavigationPtr earlier = view->navigation(); earlier && !earlier->done)
      complete(*view, *earlier, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED, 0);
    view->set_navigation(navigation);
    post([number, navigation] { leave_page(number, navigation); });
  });
}

}  // namespace stand_in
