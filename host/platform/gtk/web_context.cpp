#include "platform/gtk/web_context.h"

#include <libsoup/soup.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "assets/asset_handler.h"
#include "base/worker_pool.h"
#include "config/asset_origin.h"
#include "config/package_info.h"
#include "config/web_memory_limit.h"
#include "platform/gtk/page_guard.h"
#include "platform/gtk/profile_check.h"
#include "platform/main_thread.h"
#include "policy/asset_access.h"

namespace vellmoor::gtk {

namespace {

const AssetTable* g_assets = nullptr;
WorkerPool* g_pool = nullptr;
constexpr const char* kWindowOriginKey = "vellmoor-window-origin";
constexpr const char* kWindowKindKey = "vellmoor-window-kind";

const char* reason_phrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 403:
      return "Forbidden";
    default:
      return "Internal Server Error";
  }
}

void finish(WebKitURISchemeRequest* request, AssetResponse response) {
  auto* body = new std::string(std::move(response.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
      body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* reply =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(reply, response.status, reason_phrase(response.status));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (name == "Content-Type") webkit_uri_scheme_response_set_content_type(reply, value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(reply, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, reply);
  g_object_unref(reply);
  g_object_unref(stream);
  g_bytes_unref(bytes);
  g_object_unref(request);
}

// Runs on the main thread; the lookup and decompression run on the pool, and the answer comes
// back to the main thread, which alone may touch the request.
//
// The engine names only the web view behind a request, not the frame or document that made it:
// the requester is the page the view shows (its current URI), in the window the view belongs to.
// A request without a view, or from a view the host did not make, is refused.
void on_asset_request(WebKitURISchemeRequest* request, gpointer) {
  std::string url = webkit_uri_scheme_request_get_uri(request);
  std::string window_origin(kAssetOrigin);
  WindowKind window = WindowKind::Other;
  std::string document;
  if (WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request)) {
    if (auto* origin =
            static_cast<std::string*>(g_object_get_data(G_OBJECT(view), kWindowOriginKey)))
      window_origin = *origin;
    if (auto* kind = static_cast<WindowKind*>(g_object_get_data(G_OBJECT(view), kWindowKindKey)))
      window = *kind;
    if (const char* uri = webkit_web_view_get_uri(view)) document = uri;
  }
  g_object_ref(request);
  g_pool->post([request, url = std::move(url), window_origin = std::move(window_origin), window,
                document = std::move(document)] {
    auto response =
        answer_asset_request(*g_assets, url, {window, document}, kAssetOrigin, window_origin);
    run_on_main([request, response = std::move(response)]() mutable {
      finish(request, std::move(response));
    });
  });
}

std::string scheme_name() {
  return std::string(kAssetScheme);
}

// The memory limit of every page's engine process (config/web_memory_limit.h).
WebKitMemoryPressureSettings* memory_pressure_settings() {
  const long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGESIZE);
  const std::uint64_t physical =
      pages > 0 && page_size > 0 ? std::uint64_t(pages) * std::uint64_t(page_size) : 0;
  const char* chosen = g_getenv(std::string(kMemoryLimitVariable).c_str());
  MemoryLimitChoice choice =
      web_memory_limit(physical, chosen ? std::optional<std::string_view>(chosen) : std::nullopt);
  if (!choice.warning.empty()) std::fprintf(stderr, "%s\n", choice.warning.c_str());
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings, choice.limit.limit_mib);
  // The engine checks each threshold against the others as it is set: the kill threshold
  // first, so that the strict one always has room below it.
  webkit_memory_pressure_settings_set_kill_threshold(settings, choice.limit.kill);
  webkit_memory_pressure_settings_set_strict_threshold(settings, choice.limit.strict);
  webkit_memory_pressure_settings_set_conservative_threshold(settings, choice.limit.conservative);
  webkit_memory_pressure_settings_set_poll_interval(settings, choice.limit.poll_seconds);
  return settings;
}

WebKitWebContext* make_context(WebKitWebsiteDataManager* data) {
  static WebKitMemoryPressureSettings* memory = memory_pressure_settings();
  auto* context =
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                      "memory-pressure-settings", memory, nullptr));
  g_object_unref(data);
  std::string scheme = scheme_name();
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_asset_request, nullptr,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  guard_downloads(context);
  return context;
}

WebKitWebContext* persistent_context(const std::string& data_dir, const std::string& cache_dir) {
  // Before the engine opens anything in it: what it could not read is moved aside.
  check_profile(data_dir, cache_dir);
  auto* data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                               "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* context = make_context(data);
  // Without a file behind it the cookie manager keeps cookies in memory only.
  std::string cookies = data_dir + "/cookies.sqlite";
  webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(context),
                                               cookies.c_str(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  return context;
}

std::string app_folder(const char* base) {
  gchar* path = g_build_filename(base, std::string(package::kAppId).c_str(), nullptr);
  std::string folder(path);
  g_free(path);
  return folder;
}

}  // namespace

void init_web_contexts(const AssetTable& assets, WorkerPool& pool) {
  g_assets = &assets;
  g_pool = &pool;
}

WebKitWebContext* web_context_for(const WindowConfig& config) {
  // Contexts live for the whole run, one per profile.
  static std::map<std::string, WebKitWebContext*> contexts;
  if (config.incognito) {
    static WebKitWebContext* ephemeral = make_context(webkit_website_data_manager_new_ephemeral());
    return ephemeral;
  }
  std::string data_dir =
      config.data_directory ? *config.data_directory : app_folder(g_get_user_data_dir());
  auto found = contexts.find(data_dir);
  if (found != contexts.end()) return found->second;
  std::string cache_dir =
      config.data_directory ? data_dir + "/cache" : app_folder(g_get_user_cache_dir());
  return contexts[data_dir] = persistent_context(data_dir, cache_dir);
}

void set_window_kind(WebKitWebView* view, WindowKind kind) {
  g_object_set_data_full(G_OBJECT(view), kWindowKindKey, new WindowKind(kind),
                         [](gpointer data) { delete static_cast<WindowKind*>(data); });
}

void set_window_origin(WebKitWebView* view, const std::string& origin) {
  g_object_set_data_full(G_OBJECT(view), kWindowOriginKey, new std::string(origin),
                         [](gpointer data) { delete static_cast<std::string*>(data); });
}

}  // namespace vellmoor::gtk
