/*
 * Keeps one WebView2 environment per data folder and shares it between the windows that use that
 * folder. The first request for a folder creates a slot and starts the making; requests that come
 * meanwhile wait in the slot, and later ones get the stored result at once, before their call
 * returns. A failure is stored as well, and stays until the folder is forgotten. Nothing here
 * takes a lock, so requests and completions must run on one thread.
 */
#include "platform/win32/web_environment.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/package_info.h"
#include "config/runtime_arguments.h"
#include "platform/win32/com_callback.h"
#include "platform/win32/environment_options.h"
#include "platform/win32/hresult_text.h"
#include "platform/win32/webview2_loader.h"
#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

namespace {

std::optional<std::wstring> local_app_data() {
  PWSTR path = nullptr;
  std::optional<std::wstring> folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path)) && path)
    folder = path;
  // Needed after a failed call too; null is accepted.
  CoTaskMemFree(path);
  return folder;
}

// The record's own folder wins; without one, the application's folder in the local application
// data; without that, none of the host's choosing (the runtime picks one beside the program).
std::wstring data_folder(const WindowConfig& config) {
  if (config.data_directory) return to_wide(*config.data_directory);
  if (auto base = local_app_data()) return *base + L"\\" + to_wide(package::kAppId);
  return {};
}

}  // namespace

struct EnvironmentSlots::Slot {
  std::optional<Result<ComPtr<ICoreWebView2Environment>>> made;
  std::vector<EnvironmentReady> waiting;
};

void EnvironmentSlots::get(const std::wstring& folder, EnvironmentReady ready, const Start& start) {
  auto& slot = m_slots[folder];
  if (slot) {
    if (slot->made) {
      ready(*slot->made);
    } else {
      slot->waiting.push_back(std::move(ready));
    }
    return;
  }
  slot = std::make_shared<Slot>();
  // Queued before the start, which may settle before it returns, as it does when the loader is
  // missing.
  slot->waiting.push_back(std::move(ready));
  start([slot = slot](Result<ComPtr<ICoreWebView2Environment>> made) {
    // The first result stands. The callback shares ownership of the slot, so its waiters are
    // answered even if the map has dropped it.
    if (slot->made) return;
    slot->made = made;
    // The result is stored and the list emptied first, so a waiter that asks for the same folder
    // again is answered directly and does not grow the list being walked.
    for (auto& waiting : std::exchange(slot->waiting, {})) waiting(made);
  });
}

void EnvironmentSlots::forget(const std::wstring& folder, ICoreWebView2Environment* dead) {
  auto found = m_slots.find(folder);
  if (found == m_slots.end() || !found->second->made) return;
  // One that could not be made is tried again too.
  const auto& made = *found->second->made;
  // Two windows may report the same dead environment A: the first report removes it and a new
  // request stores B; the second report finds B, which is not A, and leaves it.
  if (!made || made->get() == dead) m_slots.erase(found);
}

namespace {

EnvironmentSlots& slots() {
  static EnvironmentSlots all;
  return all;
}

}  // namespace

void environment_for(const WindowConfig& config, EnvironmentReady ready) {
  const std::wstring folder = data_folder(config);
  // The captured references hold only because get runs this before it returns; the completion
  // handler, which may run later, keeps nothing but its own copy of settle.
  slots().get(folder, std::move(ready), [&config, &folder](EnvironmentReady settle) {
    const WebView2Loader* loader = webview2_loader();
    if (!loader) {
      settle(Error{"Could not find the webview runtime, make sure it is installed"});
      return;
    }
    auto options = ComPtr<ICoreWebView2EnvironmentOptions>::adopt(
        make_environment_options(runtime_arguments(config)));
    auto done = ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::adopt(
        make_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
            IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
            std::function<HRESULT(HRESULT, ICoreWebView2Environment*)>(
                [settle](HRESULT result, ICoreWebView2Environment* environment) {
                  if (FAILED(result) || !environment) {
                    settle(Error{
                        hresult_text("the web view's environment could not be made", result)});
                  } else {
                    settle(ComPtr(environment));
                  }
                  return S_OK;
                })));
    const HRESULT started = loader->create_environment(
        nullptr, folder.empty() ? nullptr : folder.c_str(), options.get(), done.get());
    // A start that failed may not call back; one that called back already is left as it is.
    if (FAILED(started))
      settle(Error{hresult_text("the web view's environment could not be made", started)});
  });
}

void forget_environment(const WindowConfig& config, ICoreWebView2Environment* dead) {
  slots().forget(data_folder(config), dead);
}

void forget_all_environments() {
  slots().clear();
}

}  // namespace vellmoor::win32
