#include "platform/gtk/web_context.h"

#include <libsoup/soup.h>

#include <map>
#include <string>

#include "assets/asset_handler.h"
#include "base/worker_pool.h"
#include "config/asset_origin.h"
#include "config/package_info.h"
#include "platform/gtk/main_thread.h"
#include "platform/gtk/page_guard.h"
#include "platform/gtk/profile_check.h"

namespace vellmoor::gtk {

namespace {

const AssetTable* g_assets = nullptr;
WorkerPool* g_pool = nullptr;
constexpr const char* kWindowOriginKey = "vellmoor-window-origin";

const char* reason_phrase(int status) {
  return status == 200 ? "OK" : "Internal Server Error";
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
void on_asset_request(WebKitURISchemeRequest* request, gpointer) {
  std::string url = webkit_uri_scheme_request_get_uri(request);
  std::string window_origin(kAssetOrigin);
  if (WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request)) {
    if (auto* origin =
            static_cast<std::string*>(g_object_get_data(G_OBJECT(view), kWindowOriginKey)))
      window_origin = *origin;
  }
  g_object_ref(request);
  g_pool->post([request, url = std::move(url), window_origin = std::move(window_origin)] {
    auto response = handle_asset_request(*g_assets, url, kAssetOrigin, window_origin);
    run_on_main([request, response = std::move(response)]() mutable {
      finish(request, std::move(response));
    });
  });
}

std::string scheme_name() {
  return std::string(kAssetScheme);
}

WebKitWebContext* make_context(WebKitWebsiteDataManager* data) {
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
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

void set_window_origin(WebKitWebView* view, const std::string& origin) {
  g_object_set_data_full(G_OBJECT(view), kWindowOriginKey, new std::string(origin),
                         [](gpointer data) { delete static_cast<std::string*>(data); });
}

}  // namespace vellmoor::gtk
