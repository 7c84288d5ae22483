// The commands in which the page does something: posts a message, asks for a new window, a
// download, a permission or its context menu, navigates itself or a frame, loads something, puts
// an element into fullscreen or out of it, or asks to keep the player when it is to go.
#include <windows.h>
// windows.h first: wincrypt.h needs its types.
#include <wincrypt.h>

#include <optional>
#include <vector>

#include "address.h"
#include "commands.h"
#include "connection.h"
#include "context_menu_args.h"
#include "download.h"
#include "enum_names.h"
#include "navigation.h"
#include "page_request_args.h"
#include "resource_load.h"
#include "settings.h"
#include "web_view.h"

namespace stand_in {

namespace {

using vellmoor::win32::ComPtr;

ICoreWebView2* sender(WebView* view) {
  return static_cast<ICoreWebView2*>(view);
}

// The system's own base64 reading.
bool decode_base64(const std::string& text, std::string& bytes) {
  if (text.empty()) return bytes.clear(), true;
  DWORD size = 0;
  if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                            nullptr, &size, nullptr, nullptr))
    return false;
  bytes.resize(size);
  if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                            reinterpret_cast<BYTE*>(bytes.data()), &size, nullptr, nullptr))
    return false;
  bytes.resize(size);
  return true;
}

}  // namespace

void command_message(const nlohmann::json& command, Reply reply) {
  WebView* view = commanded_view(command, reply);
  if (!view) return;
  // With web messages off, the page's chrome.webview.postMessage is not there to call.
  if (!view->settings()->web_messages_enabled()) return reply.error("web messages are not enabled");
  const std::string source = command.value("source", view->source());
  auto args = ComPtr<WebMessageArgs>::adopt(
      new WebMessageArgs(command.at("text").get<std::string>(), source));
  view->m_WebMessageReceived.raise(sender(view), args.get());
  reply.done();
}

void command_new_window(const nlohmann::json& command, Reply reply) {
  WebView* view = commanded_view(command, reply);
  if (!view) return;
  const std::string uri = command.at("uri").get<std::string>();
  const int number = view->number();
  auto args = ComPtr<NewWindowArgs>::adopt(new NewWindowArgs(uri, command.value("user", true)));
  view->m_NewWindowRequested.raise(sender(view), args.get());
  args->deferral().after_handlers([args, reply, number, uri] {
    // Neither handled nor given a view of the host's: the runtime opens a popup of its own.
    if (!args->handled() && !args->new_window()) report("popup", {{"view", number}, {"uri", uri}});
    reply.done({{"handled", args->handled()}, {"new_window", args->new_window()}});
  });
}

void command_navigate(const nlohmann::json& command, Reply reply) {
  WebView* view = commanded_view(command, reply);
  if (!view) return;
  const std::string uri = resolve_address(view->source(), command.at("uri").get<std::string>());
  start_navigation(view->number(), uri, command.value("user", true), command.value("frame", false),
                   [reply](bool cancelled) {
                     reply.done({{"cancel", cancelled}});
                   });
}

namespace {

// A worker's request, raised on each view in `views` in turn: the first response put is the one
// the worker gets, and with none it would go to the network.
void raise_on_views(std::vector<int> views, std::size_t next, std::string uri,
                    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                    COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS source,
                    std::optional<nlohmann::json> answered, Reply reply) {
  if (next == views.size()) {
    nlohmann::json result = answered ? *answered
                                     : nlohmann::json{{"uri", uri},
                                                      {"context", name_of(context)},
                                                      {"source", names_of(source).at(0)},
                                                      {"network", true}};
    result["filtered"] = true;
    result["views"] = views;
    return reply.done(result);
  }
  const int number = views[next];
  load_resource(
      number, uri, context,
      [views, next, uri, context, source, answered, reply](const ResourceOutcome& outcome) {
        std::optional<nlohmann::json> first = answered;
        if (!first && !outcome.abandoned && outcome.answered) first = outcome.report;
        raise_on_views(views, next + 1, uri, context, source, first, reply);
      },
      source);
}

}  // namespace

void command_request(const nlohmann::json& command, Reply reply) {
  WebView* view = commanded_view(command, reply);
  if (!view) return;
  // The engine asks for the address as it normalised it: no fragment goes out.
  const std::string uri =
      filter_address(resolve_address(view->source(), command.at("uri").get<std::string>()));
  const auto context = resource_context(command.value("context", "FETCH"));
  if (!context) return reply.error("no such resource context: " + command.value("context", ""));
  const auto source = request_source_kind(command.value("source", "document"));
  if (!source) return reply.error("no such request source: " + command.value("source", ""));
  const RequestSource asking{*source, command.value("frame_origin", "")};
  const nlohmann::json unfiltered = {{"uri", uri},
                                     {"context", name_of(*context)},
                                     {"source", names_of(*source).at(0)},
                                     {"filtered", false},
                                     {"network", true}};
  if (*source != COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT) {
    // A shared or service worker runs apart from any one document: its request is raised on
    // every view of the environment with a filter for it.
    std::vector<int> views;
    for (WebView* each : views_of(view->environment()))
      if (each->alive() && each->filtered(uri, *context, asking)) views.push_back(each->number());
    if (views.empty()) return reply.done(unfiltered);
    return raise_on_views(std::move(views), 0, uri, *context, *source, std::nullopt, reply);
  }
  if (!view->filtered(uri, *context, asking)) return reply.done(unfiltered);
  load_resource(view->number(), uri, *context, [reply](const ResourceOutcome& outcome) {
    if (outcome.abandoned) return reply.error("the view went before the request was answered");
    nlohmann::json result = outcome.report;
    result["filtered"] = true;
    reply.done(result);
  });
}

void command_download(const nlohmann::json& command, Reply reply) {
  WebView* view = commanded_view(command, reply);
  if (!view) return;
  PageDownload download;
  download.uri = command.at("uri").get<std::string>();
  download.mime = command.value("mime", "application/octet-stream");
  download.name = command.value("name", "download");
  download.suggested_path = command.value("suggested_path", "");
  if (!decode_base64(command.value("content_base64", ""), download.bytes))
    return reply.error("content_base64 is not base64");
  if (command.contains("user") && !command.at("user").is_null())
    download.user = command.at("user").get<bool>();
  start_download(view->number(), std::move(download),
                 [reply](std::optional<nlohmann::json> result) {
                   if (!result) return reply.error("the view went before the download started");
                   reply.done(*result);
                 });
}

void command_permission(const nlohmann::json& command, Reply reply) {
  WebView* view = commanded_view(command, reply);
  if (!view) return;
  const auto kind = permission_kind(command.at("kind").get<std::string>());
  if (!kind) return reply.error("no such permission kind: " + command.at("kind").dump());
  auto args = ComPtr<PermissionArgs>::adopt(
      new PermissionArgs(*kind, command.value("uri", view->source()), command.value("user", true)));
  view->m_PermissionRequested.raise(sender(view), args.get());
  args->deferral().after_handlers([args, reply] {
    reply.done({{"state", name_of(args->state())}});
  });
}

void command_fullscreen(const nlohmann::json& command, Reply reply) {
  WebView* view = commanded_view(command, reply);
  if (!view) return;
  const bool contains = command.at("element").get<bool>();
  // The runtime says so only when it changes.
  if (contains != view->fullscreen_element()) view->set_fullscreen_element(contains);
  reply.done({{"contains", view->fullscreen_element()}});
}

// The page's beforeunload now sets a returnValue, or no longer does: the engine then asks the
// player before the page goes, and the test's answer ("stay" or "leave") is the player's.
void command_keep_player(const nlohmann::json& command, Reply reply) {
  WebView* view = commanded_view(command, reply);
  if (!view) return;
  const nlohmann::json answer = command.value("answer", nlohmann::json());
  if (answer.is_null()) {
    view->set_keeps_player(std::nullopt);
  } else if (answer == "stay" || answer == "leave") {
    view->set_keeps_player(answer == "stay");
  } else {
    return reply.error("answer is \"stay\", \"leave\" or null, not " + answer.dump());
  }
  reply.done();
}

void command_context_menu(const nlohmann::json& command, Reply reply) {
  WebView* view = commanded_view(command, reply);
  if (!view) return;
  auto args = ComPtr<ContextMenuArgs>::adopt(
      new ContextMenuArgs(command.at("items").get<std::vector<std::string>>(),
                          command.value("selection", false), view->source()));
  view->m_ContextMenuRequested.raise(sender(view), args.get());
  args->deferral().after_handlers([args, reply] {
    reply.done({{"handled", args->handled()}, {"items", args->names()}});
  });
}

}  // namespace stand_in
