// The web view (ICoreWebView2 up to ICoreWebView2_22, one object): its page's address, the
// host's scripts, filters and event handlers, and whether the view is closed, dead with its
// browser process, or its page hung or gone. What it raises, it raises through the loop thread;
// navigation.cpp, resource_load.cpp and page_events.cpp carry the events out.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "com_object.h"
#include "handlers.h"
#include "platform/win32/com_ptr.h"
#include "request_filter.h"

namespace stand_in {

class Environment;
class Settings;
struct Navigation;

// Every event of the interfaces: the host may subscribe to any; each subscription is reported.
#define STAND_IN_EVENT(name, Handler)                                                              \
 public:                                                                                           \
  HRESULT STDMETHODCALLTYPE add_##name(Handler* handler, EventRegistrationToken* token) override { \
    STAND_IN_ENTER_WHILE("add_" #name, usable());                                                  \
    const HRESULT added = m_##name.add(handler, token);                                            \
    if (SUCCEEDED(added)) subscribed(#name);                                                       \
    return added;                                                                                  \
  }                                                                                                \
  HRESULT STDMETHODCALLTYPE remove_##name(EventRegistrationToken token) override {                 \
    STAND_IN_ENTER_WHILE("remove_" #name, usable());                                               \
    return m_##name.remove(token);                                                                 \
  }                                                                                                \
  Handlers<Handler> m_##name;

class WebView final : public Object<ICoreWebView2_22> {
 public:
  WebView(int number, vellmoor::win32::ComPtr<Environment> environment);
  ~WebView() override;

  // ICoreWebView2
  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** out) override;
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  STAND_IN_NOT_IMPLEMENTED(NavigateToString, LPCWSTR)
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script,
      ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override;
  HRESULT STDMETHODCALLTYPE
  ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
  STAND_IN_NOT_IMPLEMENTED(CapturePreview, COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT, IStream*,
                           ICoreWebView2CapturePreviewCompletedHandler*)
  STAND_IN_NOT_IMPLEMENTED(Reload)
  STAND_IN_NOT_IMPLEMENTED(PostWebMessageAsJson, LPCWSTR)
  STAND_IN_NOT_IMPLEMENTED(PostWebMessageAsString, LPCWSTR)
  STAND_IN_NOT_IMPLEMENTED(CallDevToolsProtocolMethod, LPCWSTR, LPCWSTR,
                           ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*)
  STAND_IN_NOT_IMPLEMENTED(get_BrowserProcessId, UINT32*)
  STAND_IN_NOT_IMPLEMENTED(get_CanGoBack, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(get_CanGoForward, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(GoBack)
  STAND_IN_NOT_IMPLEMENTED(GoForward)
  STAND_IN_NOT_IMPLEMENTED(GetDevToolsProtocolEventReceiver, LPCWSTR,
                           ICoreWebView2DevToolsProtocolEventReceiver**)
  STAND_IN_NOT_IMPLEMENTED(Stop)
  STAND_IN_NOT_IMPLEMENTED(get_DocumentTitle, LPWSTR*)
  STAND_IN_NOT_IMPLEMENTED(AddHostObjectToScript, LPCWSTR, VARIANT*)
  STAND_IN_NOT_IMPLEMENTED(RemoveHostObjectFromScript, LPCWSTR)
  STAND_IN_NOT_IMPLEMENTED(OpenDevToolsWindow)
  HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* out) override;
  HRESULT STDMETHODCALLTYPE
  AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
  HRESULT STDMETHODCALLTYPE
  RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
  // ICoreWebView2_2
  STAND_IN_NOT_IMPLEMENTED(NavigateWithWebResourceRequest, ICoreWebView2WebResourceRequest*)
  STAND_IN_NOT_IMPLEMENTED(get_CookieManager, ICoreWebView2CookieManager**)
  HRESULT STDMETHODCALLTYPE get_Environment(ICoreWebView2Environment** out) override;
  // ICoreWebView2_3
  STAND_IN_NOT_IMPLEMENTED(TrySuspend, ICoreWebView2TrySuspendCompletedHandler*)
  STAND_IN_NOT_IMPLEMENTED(Resume)
  STAND_IN_NOT_IMPLEMENTED(get_IsSuspended, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(SetVirtualHostNameToFolderMapping, LPCWSTR, LPCWSTR,
                           COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND)
  STAND_IN_NOT_IMPLEMENTED(ClearVirtualHostNameToFolderMapping, LPCWSTR)
  // ICoreWebView2_6 to _11
  STAND_IN_NOT_IMPLEMENTED(OpenTaskManagerWindow)
  STAND_IN_NOT_IMPLEMENTED(PrintToPdf, LPCWSTR, ICoreWebView2PrintSettings*,
                           ICoreWebView2PrintToPdfCompletedHandler*)
  STAND_IN_NOT_IMPLEMENTED(get_IsMuted, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(put_IsMuted, BOOL)
  STAND_IN_NOT_IMPLEMENTED(get_IsDocumentPlayingAudio, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(get_IsDefaultDownloadDialogOpen, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(OpenDefaultDownloadDialog)
  STAND_IN_NOT_IMPLEMENTED(CloseDefaultDownloadDialog)
  STAND_IN_NOT_IMPLEMENTED(get_DefaultDownloadDialogCornerAlignment,
                           COREWEBVIEW2_DEFAULT_DOWNLOAD_DIALOG_CORNER_ALIGNMENT*)
  STAND_IN_NOT_IMPLEMENTED(put_DefaultDownloadDialogCornerAlignment,
                           COREWEBVIEW2_DEFAULT_DOWNLOAD_DIALOG_CORNER_ALIGNMENT)
  STAND_IN_NOT_IMPLEMENTED(get_DefaultDownloadDialogMargin, POINT*)
  STAND_IN_NOT_IMPLEMENTED(put_DefaultDownloadDialogMargin, POINT)
  STAND_IN_NOT_IMPLEMENTED(CallDevToolsProtocolMethodForSession, LPCWSTR, LPCWSTR, LPCWSTR,
                           ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*)
  // ICoreWebView2_12 to _21
  STAND_IN_NOT_IMPLEMENTED(get_StatusBarText, LPWSTR*)
  STAND_IN_NOT_IMPLEMENTED(get_Profile, ICoreWebView2Profile**)
  STAND_IN_NOT_IMPLEMENTED(ClearServerCertificateErrorActions,
                           ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler*)
  STAND_IN_NOT_IMPLEMENTED(get_FaviconUri, LPWSTR*)
  STAND_IN_NOT_IMPLEMENTED(GetFavicon, COREWEBVIEW2_FAVICON_IMAGE_FORMAT,
                           ICoreWebView2GetFaviconCompletedHandler*)
  STAND_IN_NOT_IMPLEMENTED(Print, ICoreWebView2PrintSettings*, ICoreWebView2PrintCompletedHandler*)
  STAND_IN_NOT_IMPLEMENTED(ShowPrintUI, COREWEBVIEW2_PRINT_DIALOG_KIND)
  STAND_IN_NOT_IMPLEMENTED(PrintToPdfStream, ICoreWebView2PrintSettings*,
                           ICoreWebView2PrintToPdfStreamCompletedHandler*)
  STAND_IN_NOT_IMPLEMENTED(PostSharedBufferToScript, ICoreWebView2SharedBuffer*,
                           COREWEBVIEW2_SHARED_BUFFER_ACCESS, LPCWSTR)
  STAND_IN_NOT_IMPLEMENTED(get_MemoryUsageTargetLevel, COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL*)
  STAND_IN_NOT_IMPLEMENTED(put_MemoryUsageTargetLevel, COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL)
  STAND_IN_NOT_IMPLEMENTED(get_FrameId, UINT32*)
  STAND_IN_NOT_IMPLEMENTED(ExecuteScriptWithResult, LPCWSTR,
                           ICoreWebView2ExecuteScriptWithResultCompletedHandler*)
  // ICoreWebView2_22
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilterWithRequestSourceKinds(
      LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
      COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) override;
  HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilterWithRequestSourceKinds(
      LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
      COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) override;

  STAND_IN_EVENT(NavigationStarting, ICoreWebView2NavigationStartingEventHandler)
  STAND_IN_EVENT(ContentLoading, ICoreWebView2ContentLoadingEventHandler)
  STAND_IN_EVENT(SourceChanged, ICoreWebView2SourceChangedEventHandler)
  STAND_IN_EVENT(HistoryChanged, ICoreWebView2HistoryChangedEventHandler)
  STAND_IN_EVENT(NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
  STAND_IN_EVENT(FrameNavigationStarting, ICoreWebView2NavigationStartingEventHandler)
  STAND_IN_EVENT(FrameNavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
  STAND_IN_EVENT(ScriptDialogOpening, ICoreWebView2ScriptDialogOpeningEventHandler)
  STAND_IN_EVENT(PermissionRequested, ICoreWebView2PermissionRequestedEventHandler)
  STAND_IN_EVENT(ProcessFailed, ICoreWebView2ProcessFailedEventHandler)
  STAND_IN_EVENT(WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler)
  STAND_IN_EVENT(NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler)
  STAND_IN_EVENT(DocumentTitleChanged, ICoreWebView2DocumentTitleChangedEventHandler)
  STAND_IN_EVENT(ContainsFullScreenElementChanged,
                 ICoreWebView2ContainsFullScreenElementChangedEventHandler)
  STAND_IN_EVENT(WebResourceRequested, ICoreWebView2WebResourceRequestedEventHandler)
  STAND_IN_EVENT(WindowCloseRequested, ICoreWebView2WindowCloseRequestedEventHandler)
  STAND_IN_EVENT(WebResourceResponseReceived, ICoreWebView2WebResourceResponseReceivedEventHandler)
  STAND_IN_EVENT(DOMContentLoaded, ICoreWebView2DOMContentLoadedEventHandler)
  STAND_IN_EVENT(FrameCreated, ICoreWebView2FrameCreatedEventHandler)
  STAND_IN_EVENT(DownloadStarting, ICoreWebView2DownloadStartingEventHandler)
  STAND_IN_EVENT(ClientCertificateRequested, ICoreWebView2ClientCertificateRequestedEventHandler)
  STAND_IN_EVENT(IsMutedChanged, ICoreWebView2IsMutedChangedEventHandler)
  STAND_IN_EVENT(IsDocumentPlayingAudioChanged,
                 ICoreWebView2IsDocumentPlayingAudioChangedEventHandler)
  STAND_IN_EVENT(IsDefaultDownloadDialogOpenChanged,
                 ICoreWebView2IsDefaultDownloadDialogOpenChangedEventHandler)
  STAND_IN_EVENT(BasicAuthenticationRequested,
                 ICoreWebView2BasicAuthenticationRequestedEventHandler)
  STAND_IN_EVENT(ContextMenuRequested, ICoreWebView2ContextMenuRequestedEventHandler)
  STAND_IN_EVENT(StatusBarTextChanged, ICoreWebView2StatusBarTextChangedEventHandler)
  STAND_IN_EVENT(ServerCertificateErrorDetected,
                 ICoreWebView2ServerCertificateErrorDetectedEventHandler)
  STAND_IN_EVENT(FaviconChanged, ICoreWebView2FaviconChangedEventHandler)
  STAND_IN_EVENT(LaunchingExternalUriScheme, ICoreWebView2LaunchingExternalUriSchemeEventHandler)

 public:
  int number() const { return m_number; }
  Environment* environment() const { return m_environment.get(); }
  Settings* settings() const { return m_settings.get(); }
  // S_OK while the view takes calls and raises events; kInvalidState once closed or dead.
  HRESULT usable() const { return m_closed || m_dead ? kInvalidState : S_OK; }
  bool alive() const { return SUCCEEDED(usable()); }
  bool closed() const { return m_closed; }
  bool dead() const { return m_dead; }

  const std::string& source() const { return m_source; }
  // The page's new address, with SourceChanged; the page is a new one, whose scripts answer. The
  // scripts given since the navigation started run in it.
  void commit_source(const std::string& uri);
  // A top-level navigation that was not cancelled is under way: scripts given now wait for the
  // document it brings.
  void navigation_under_way() { m_under_way = true; }
  // It became a download and brings no document: the scripts that waited run in the page shown.
  void navigation_without_document();
  // Whether a filter of the view raises this request (by default, one of its main frame).
  bool filtered(const std::string& uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                const RequestSource& source = {}) const;
  std::vector<std::string> scripts() const;

  std::shared_ptr<Navigation> navigation() const { return m_navigation; }
  // A top-level navigation began: the host's (Navigate) or the page's own.
  void set_navigation(std::shared_ptr<Navigation> navigation) {
    m_navigation = navigation;
    m_navigated = true;
    m_under_way = true;
  }

  bool fullscreen_element() const { return m_fullscreen_element; }
  // An element of the page enters or leaves fullscreen: the property changes, then
  // ContainsFullScreenElementChanged is raised (with no arguments) and reported.
  void set_fullscreen_element(bool contains);

  bool hung() const { return m_hung; }
  // RENDER_PROCESS_UNRESPONSIVE: script completions wait until the page answers.
  void hang() { m_hung = true; }
  // The hung page answers: the completions held meanwhile are given, in order, and what waited
  // for the page to answer goes on.
  void answer();
  // Runs `step` once the hung page answers (later, through the loop), unless the view goes first.
  void when_answering(std::function<void()> step) {
    m_waiting_for_answer.push_back(std::move(step));
  }

  // A page of its own is there to end (not about:blank, not a page whose process ended): what a
  // navigation away, or Close, does to it is reported.
  bool has_page() const;
  // Whether the page asks to keep the player when it is to go (its beforeunload sets a
  // returnValue), and the answer the test gives the engine's question: true to stay.
  std::optional<bool> keeps_player() const { return m_keep_player; }
  void set_keeps_player(std::optional<bool> stay) { m_keep_player = stay; }
  // RENDER_PROCESS_EXITED: scripts fail until a new page is committed, and no element of the
  // page is fullscreen any more.
  void lose_page();

  // The controller closed the view: its handlers go and it raises nothing more.
  void close();
  // Its browser process ended.
  void die();

 private:
  void subscribed(const char* event);
  // The script runs in the page shown now: said to the test, and completed later.
  void run_script(const std::string& script,
                  vellmoor::win32::ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> done);
  void release_everything();

  struct Script {
    std::string id, text;
  };
  using ScriptDone = ICoreWebView2ExecuteScriptCompletedHandler;

  const int m_number;
  vellmoor::win32::ComPtr<Environment> m_environment;
  vellmoor::win32::ComPtr<Settings> m_settings;
  std::string m_source = "about:blank";
  bool m_navigated = false;
  std::vector<Script> m_scripts;
  int m_next_script = 0;
  std::vector<RequestFilter> m_filters;
  std::shared_ptr<Navigation> m_navigation;
  bool m_closed = false, m_dead = false, m_hung = false, m_page_gone = false;
  bool m_fullscreen_element = false;
  std::optional<bool> m_keep_player;
  std::vector<vellmoor::win32::ComPtr<ScriptDone>> m_held;
  // Documents committed so far; the blank page of a new view is number 0.
  int m_documents = 0;
  bool m_under_way = false;
  std::vector<std::pair<std::string, vellmoor::win32::ComPtr<ScriptDone>>> m_waiting;
  std::vector<std::function<void()>> m_waiting_for_answer;
};

#undef STAND_IN_EVENT

// The view numbered `number` in this process, while it exists (closed or not).
WebView* find_view(int number);
// Every view of `environment`.
std::vector<WebView*> views_of(const Environment* environment);

}  // namespace stand_in
