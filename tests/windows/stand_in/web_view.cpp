/*
 * Keeps the state of each web view and decides when its script completions are given. Views enter
 * themselves by number in a map, and a posted completion carries that number and looks the view up
 * again when it runs, so a view destroyed, closed or dead by then calls nothing back. Scripts
 * given during a navigation wait until commit_source or navigation_without_document runs them, or
 * lose_page fails them. A hung page holds its completions until answer() or lose_page(). Both
 * close() and die() set their flag and then drop the handlers and everything waiting.
 */
#include "web_view.h"

#include <algorithm>
#include <map>

#include "connection.h"
#include "enum_names.h"
#include "environment.h"
#include "loop.h"
#include "navigation.h"
#include "settings.h"
#include "text.h"

namespace stand_in {

namespace {

using vellmoor::win32::ComPtr;

// Loop thread only.
std::map<int, WebView*>& views() {
  // Allocated once and never deleted, so a view destroyed as late as the process's static teardown
  // can still erase its entry.
  static auto* const all = new std::map<int, WebView*>;
  return *all;
}

}  // namespace

WebView::WebView(int number, ComPtr<Environment> environment)
    : Object(
          "ICoreWebView2",
          {IID_ICoreWebView2,    IID_ICoreWebView2_2,  IID_ICoreWebView2_3,  IID_ICoreWebView2_4,
           IID_ICoreWebView2_5,  IID_ICoreWebView2_6,  IID_ICoreWebView2_7,  IID_ICoreWebView2_8,
           IID_ICoreWebView2_9,  IID_ICoreWebView2_10, IID_ICoreWebView2_11, IID_ICoreWebView2_12,
           IID_ICoreWebView2_13, IID_ICoreWebView2_14, IID_ICoreWebView2_15, IID_ICoreWebView2_16,
           IID_ICoreWebView2_17, IID_ICoreWebView2_18, IID_ICoreWebView2_19, IID_ICoreWebView2_20,
           IID_ICoreWebView2_21, IID_ICoreWebView2_22}),
      m_number(number),
      m_environment(std::move(environment)),
      m_settings(ComPtr<Settings>::adopt(new Settings(number))) {
  // The map holds a plain pointer without a reference; the destructor takes it out. Numbers must
  // differ between living views, or one view would replace the other's entry.
  views()[number] = this;
}

WebView::~WebView() {
  views().erase(m_number);
}

// Called by the add_ methods after the handler was added successfully, so a refused subscription
// is not reported.
void WebView::subscribed(const char* event) {
  report("subscribed", {{"view", m_number}, {"name", event}});
}

HRESULT WebView::get_Settings(ICoreWebView2Settings** out) {
  STAND_IN_ENTER_WHILE("get_Settings", usable());
  if (!out) return E_POINTER;
  m_settings->AddRef();
  *out = m_settings.get();
  return S_OK;
}

HRESULT WebView::get_Source(LPWSTR* out) {
  STAND_IN_ENTER_WHILE("get_Source", usable());
  return give_string(m_source, out);
}

HRESULT WebView::Navigate(LPCWSTR uri) {
  STAND_IN_ENTER_WHILE("Navigate", usable());
  if (!uri || !*uri) return E_INVALIDARG;
  report("navigate", {{"view", m_number}, {"uri", utf8(uri)}});
  // Set for good by the first navigation: the "script_added" reports use it to tell a script added
  // before any navigation from one added after.
  m_navigated = true;
  // "Navigations initiated via WebView2 APIs are considered as user initiated."
  start_navigation(m_number, utf8(uri), true, false);
  return S_OK;
}

HRESULT WebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
  STAND_IN_ENTER_WHILE("AddScriptToExecuteOnDocumentCreated", usable());
  if (!script) return E_INVALIDARG;
  report("script_added",
         {{"view", m_number}, {"script", utf8(script)}, {"navigated", m_navigated}});
  // With a fault the call itself still returns S_OK and the failure comes through the handler. The
  // script is then not stored and uses up no id; otherwise ids count up from "1".
  const auto fault = take_fault("AddScriptToExecuteOnDocumentCreated", FaultPoint::Completion);
  std::string id;
  if (!fault) {
    id = std::to_string(++m_next_script);
    m_scripts.push_back({id, utf8(script)});
  }
  using Done = ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler;
  // The handler may be null, which is checked only when the step runs. Capturing the number
  // instead of the view avoids a dangling pointer if the view is destroyed first.
  post([number = m_number, done = ComPtr<Done>(handler), fault, id] {
    WebView* view = find_view(number);
    if (!done || !view || !view->alive()) return;
    if (fault) {
      done->Invoke(*fault, nullptr);
    } else {
      done->Invoke(S_OK, wide(id).c_str());
    }
  });
  return S_OK;
}

HRESULT WebView::RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) {
  STAND_IN_ENTER_WHILE("RemoveScriptToExecuteOnDocumentCreated", usable());
  if (!id) return E_INVALIDARG;
  // An id that matches no script removes nothing and still gives S_OK.
  std::erase_if(m_scripts, [&](const Script& script) { return script.id == utf8(id); });
  return S_OK;
}

// "If the method is run after the NavigationStarting event during a navigation, the script runs
// in the new document": it waits for that document.
HRESULT WebView::ExecuteScript(LPCWSTR script, ScriptDone* handler) {
  STAND_IN_ENTER_WHILE("ExecuteScript", usable());
  if (!script) return E_INVALIDARG;
  ComPtr<ScriptDone> done(handler);
  // With the page gone nothing is queued, even during a navigation: the script goes straight to
  // run_script, which fails it.
  if (m_under_way && !m_page_gone) {
    m_waiting.emplace_back(utf8(script), done);
    return S_OK;
  }
  run_script(utf8(script), done);
  return S_OK;
}

// Reports the script in every case, then picks its outcome in this order: a fault set for the
// call, a page that is gone, a hung page, and last success with the result "null". The document
// number tells apart two documents with the same address.
void WebView::run_script(const std::string& script, ComPtr<ScriptDone> done) {
  report("execute_script", {{"view", m_number},
                            {"script", script},
                            {"document", m_source},
                            {"document_number", m_documents}});
  if (auto fault = take_fault("ExecuteScript", FaultPoint::Completion)) {
    post([number = m_number, done, result = *fault] {
      WebView* view = find_view(number);
      if (done && view && view->alive()) done->Invoke(result, nullptr);
    });
  } else if (m_page_gone) {
    post([number = m_number, done] {
      WebView* view = find_view(number);
      if (done && view && view->alive()) done->Invoke(E_FAIL, nullptr);
    });
  } else if (m_hung) {
    // Nothing is posted for a hung page; answer() completes this, or lose_page() fails it.
    m_held.push_back(done);
  } else {
    post([number = m_number, done] {
      WebView* view = find_view(number);
      if (done && view && view->alive()) done->Invoke(S_OK, L"null");
    });
  }
}

void WebView::navigation_without_document() {
  m_under_way = false;
  // The list is emptied before the loop starts, so no script is run twice and a new one would not
  // disturb the iteration.
  for (auto& [script, done] : std::exchange(m_waiting, {})) run_script(script, done);
}

HRESULT WebView::get_ContainsFullScreenElement(BOOL* out) {
  STAND_IN_ENTER_WHILE("get_ContainsFullScreenElement", usable());
  if (!out) return E_POINTER;
  *out = m_fullscreen_element ? TRUE : FALSE;
  return S_OK;
}

void WebView::set_fullscreen_element(bool contains) {
  // Changed before the event is raised, so a handler that reads the property sees the new value.
  // The extra reference keeps the view alive if a handler lets go of the last one.
  m_fullscreen_element = contains;
  ComPtr<WebView> held(this);
  m_ContainsFullScreenElementChanged.raise(static_cast<ICoreWebView2*>(this),
                                           static_cast<IUnknown*>(nullptr));
  report("fullscreen_element", {{"view", m_number}, {"contains", contains}});
}

HRESULT WebView::AddWebResourceRequestedFilter(LPCWSTR uri,
                                               COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  STAND_IN_ENTER_WHILE("AddWebResourceRequestedFilter", usable());
  if (!uri) return E_INVALIDARG;
  // No source kinds marks a filter added by this method; the two remove methods use that mark to
  // leave each other's filters alone.
  m_filters.push_back({utf8(uri), context, std::nullopt});
  report("filter", {{"view", m_number},
                    {"uri", utf8(uri)},
                    {"context", name_of(context)},
                    {"source_kinds", nullptr}});
  return S_OK;
}

HRESULT WebView::AddWebResourceRequestedFilterWithRequestSourceKinds(
    LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
    COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) {
  STAND_IN_ENTER_WHILE("AddWebResourceRequestedFilterWithRequestSourceKinds", usable());
  // "API returns E_INVALIDARG if requestSourceKinds equals to zero."
  if (!uri || kinds == COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_NONE) return E_INVALIDARG;
  m_filters.push_back({utf8(uri), context, kinds});
  report("filter", {{"view", m_number},
                    {"uri", utf8(uri)},
                    {"context", name_of(context)},
                    {"source_kinds", names_of(kinds)}});
  return S_OK;
}

HRESULT WebView::RemoveWebResourceRequestedFilterWithRequestSourceKinds(
    LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
    COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) {
  STAND_IN_ENTER_WHILE("RemoveWebResourceRequestedFilterWithRequestSourceKinds", usable());
  if (!uri) return E_INVALIDARG;
  // Removed for some of its kinds, a filter stays for the others.
  for (auto found = m_filters.begin(); found != m_filters.end(); ++found) {
    // Matches only a filter added with kinds, with the same address and context and at least one
    // kind in common. Taking kinds 1 from a filter of kinds 3 leaves 2; taking 2 as well erases
    // it. The first match ends the search, so the iterator is not used after the erase.
    if (!found->source_kinds || found->uri != utf8(uri) || found->context != context ||
        (*found->source_kinds & kinds) == 0)
      continue;
    const auto left =
        static_cast<COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS>(*found->source_kinds & ~kinds);
    if (left == COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_NONE) {
      m_filters.erase(found);
    } else {
      found->source_kinds = left;
    }
    return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT WebView::RemoveWebResourceRequestedFilter(LPCWSTR uri,
                                                  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  STAND_IN_ENTER_WHILE("RemoveWebResourceRequestedFilter", usable());
  if (!uri) return E_INVALIDARG;
  // Every equal filter without kinds goes at once, so adding one twice needs only one removal.
  // E_INVALIDARG means there was none.
  const auto removed = std::erase_if(m_filters, [&](const RequestFilter& filter) {
    return !filter.source_kinds && filter.uri == utf8(uri) && filter.context == context;
  });
  return removed ? S_OK : E_INVALIDARG;
}

HRESULT WebView::get_Environment(ICoreWebView2Environment** out) {
  STAND_IN_ENTER_WHILE("get_Environment", usable());
  if (!out) return E_POINTER;
  m_environment->AddRef();
  *out = m_environment.get();
  return S_OK;
}

// The address, the flags and the document count change before the waiting scripts run, because
// run_script reports the address and number and would fail the scripts if the old page were still
// marked as gone.
void WebView::commit_source(const std::string& uri) {
  m_source = uri;
  m_page_gone = false;
  m_under_way = false;
  ++m_documents;
  for (auto& [script, done] : std::exchange(m_waiting, {})) run_script(script, done);
  m_keep_player.reset();  // a new page asks nothing until it says so
}

bool WebView::has_page() const {
  return !m_page_gone && m_source != "about:blank";
}

// One covering filter is enough, and a view without filters raises nothing. The page's current
// address goes along for the comparison.
bool WebView::filtered(const std::string& uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                       const RequestSource& source) const {
  return std::any_of(m_filters.begin(), m_filters.end(), [&](const RequestFilter& filter) {
    return filter_covers(filter, uri, context, source, m_source);
  });
}

// Copies of the texts, in the order the scripts were added.
std::vector<std::string> WebView::scripts() const {
  std::vector<std::string> texts;
  for (const Script& script : m_scripts) texts.push_back(script.text);
  return texts;
}

// The hung mark goes first, so the steps find a page that answers. Held completions are posted
// ahead of the waiting steps, and each checks again that the view is alive, since it may close in
// between.
void WebView::answer() {
  m_hung = false;
  for (auto& done : std::exchange(m_held, {})) {
    post([number = m_number, done] {
      WebView* view = find_view(number);
      if (done && view && view->alive()) done->Invoke(S_OK, L"null");
    });
  }
  for (auto& step : std::exchange(m_waiting_for_answer, {})) post(std::move(step));
}

// The address stays as it was; only the flag marks the page as gone, until commit_source clears
// it.
void WebView::lose_page() {
  m_page_gone = true;
  m_hung = false;
  m_fullscreen_element = false;
  std::vector<ComPtr<ScriptDone>> unrun = std::exchange(m_held, {});
  // Held completions come first, then the scripts still waiting for a document. Those never
  // reached run_script, so they fail without having been reported as executed.
  for (auto& waiting : std::exchange(m_waiting, {})) unrun.push_back(waiting.second);
  for (auto& done : unrun) {
    post([number = m_number, done] {
      WebView* view = find_view(number);
      if (done && view && view->alive()) done->Invoke(E_FAIL, nullptr);
    });
  }
  // The page is gone: nothing waits for it to answer any more.
  for (auto& step : std::exchange(m_waiting_for_answer, {})) post(std::move(step));
}

// The flag is set before anything is released, so host code that runs as its handlers are let go
// already finds the view unusable.
void WebView::close() {
  m_closed = true;
  release_everything();
}

// Kept apart from closed, so the state command can tell the two ends from each other.
void WebView::die() {
  m_dead = true;
  release_everything();
}

// What the host gave the view goes with it, so nothing of the host's is called any more.
void WebView::release_everything() {
  // Held and waiting completions are dropped without being called. Each event declared in the
  // class needs its clear() here, or its handlers would live on until the view is destroyed.
  m_fullscreen_element = false;
  m_held.clear();
  m_waiting.clear();
  m_waiting_for_answer.clear();
  m_navigation.reset();
  m_NavigationStarting.clear();
  m_ContentLoading.clear();
  m_SourceChanged.clear();
  m_HistoryChanged.clear();
  m_NavigationCompleted.clear();
  m_FrameNavigationStarting.clear();
  m_FrameNavigationCompleted.clear();
  m_ScriptDialogOpening.clear();
  m_PermissionRequested.clear();
  m_ProcessFailed.clear();
  m_WebMessageReceived.clear();
  m_NewWindowRequested.clear();
  m_DocumentTitleChanged.clear();
  m_ContainsFullScreenElementChanged.clear();
  m_WebResourceRequested.clear();
  m_WindowCloseRequested.clear();
  m_WebResourceResponseReceived.clear();
  m_DOMContentLoaded.clear();
  m_FrameCreated.clear();
  m_DownloadStarting.clear();
  m_ClientCertificateRequested.clear();
  m_IsMutedChanged.clear();
  m_IsDocumentPlayingAudioChanged.clear();
  m_IsDefaultDownloadDialogOpenChanged.clear();
  m_BasicAuthenticationRequested.clear();
  m_ContextMenuRequested.clear();
  m_StatusBarTextChanged.clear();
  m_ServerCertificateErrorDetected.clear();
  m_FaviconChanged.clear();
  m_LaunchingExternalUriScheme.clear();
}

// The pointer is borrowed and may belong to a closed or dead view, so callers that go on to call
// the host check alive() too.
WebView* find_view(int number) {
  auto found = views().find(number);
  return found == views().end() ? nullptr : found->second;
}

// Compares environments by identity and gives the views in ascending order of number, closed ones
// included.
std::vector<WebView*> views_of(const Environment* environment) {
  std::vector<WebView*> found;
  for (const auto& [number, view] : views())
    if (view->environment() == environment) found.push_back(view);
  return found;
}

}  // namespace stand_in
