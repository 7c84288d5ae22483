// Stand-ins for the WebView2 runtime's objects, compiled against the SDK's own interfaces: each
// records what the adapter set on it and gives back what a test put in. Objects a test makes
// live on its stack; only a response that the environment makes frees itself.
#pragma once

#include <algorithm>
#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win32/com_ptr.h"
#include "platform/win32/webview2_support.h"
#include "platform/win32/wide_text.h"

namespace vellmoor::win32::testing {

// Fills in a pure virtual that the tests do not rely on, so that the fake can be instantiated. A
// call gets E_NOTIMPL and leaves its out-parameters untouched, so it fails visibly instead of
// giving a made-up value. The arguments are types without names, and a method without parameters
// passes the name alone. To make such a method work, replace its line with a real override.
#define VELLMOOR_UNUSED_METHOD(name, ...)                \
  HRESULT STDMETHODCALLTYPE name(__VA_ARGS__) override { \
    return E_NOTIMPL;                                    \
  }

// `Interface` with IUnknown; it answers for its own IID and, for a later version of an
// interface, for the earlier ones it names.
template <class Interface>
class Fake : public Interface {
 public:
  // `frees_itself` is for objects made with `new`. For one on the stack or inside another fake it
  // must stay false, or the last Release would delete memory that was not allocated by itself.
  explicit Fake(REFIID iid, bool frees_itself = false)
      : m_iids{iid}, m_frees_itself(frees_itself) {}
  // For a fake that stands for several versions of an interface: the list, not the C++ base class,
  // decides which versions QueryInterface admits to, so the same class can pass for an older
  // runtime.
  explicit Fake(std::vector<IID> iids) : m_iids(std::move(iids)), m_frees_itself(false) {}
  // COM interfaces have no virtual destructor of their own; with this one, `delete this` in
  // Release destroys the whole derived fake, its strings included.
  virtual ~Fake() = default;

  // One pointer serves every IID in the list, because later versions of a WebView2 interface
  // derive from the earlier ones. An IID may therefore be listed only if `Interface` is that
  // version or derives from it.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    const bool known = std::any_of(m_iids.begin(), m_iids.end(),
                                   [&](const IID& mine) { return IsEqualIID(iid, mine); });
    // IUnknown is answered whatever the list says, as COM requires of each object.
    if (IsEqualIID(iid, IID_IUnknown) || known) {
      *object = static_cast<Interface*>(this);
      // The pointer handed out carries a reference of its own, which the receiver has to release;
      // one that is kept shows up in held().
      this->AddRef();
      return S_OK;
    }
    *object = nullptr;
    // The out-pointer is cleared before this, as COM asks, so a caller that tests the pointer
    // rather than the result also sees the refusal.
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The result of the atomic decrement is used, not a second read of the counter: when two
    // threads release at once, only one of them sees 0.
    const ULONG left = --m_references;
    if (left == 0 && m_frees_itself) delete this;
    return left;
  }
  // References the adapter took and has not given back (the test's own is the first).
  ULONG held() const { return m_references - 1; }

 private:
  const std::vector<IID> m_iids;
  const bool m_frees_itself;
  // Starts at 1 for the maker: the test for an object on its stack, the receiver for a response
  // from the environment. If the adapter adds two references and releases two, the count is back
  // at 1 and held() gives 0. Atomic, since the adapter may release on another thread than the
  // test's.
  std::atomic<ULONG> m_references{1};
};

// Makes a new copy for each call, because the runtime's text getters hand over a string that the
// caller must free; the fake's own text stays as the test set it.
inline HRESULT give_text(const std::string& text, LPWSTR* out) {
  *out = copy_for_caller(to_wide(text));
  return S_OK;
}

// Shows how often the adapter completed the event and on which thread, so a test can wait for the
// answer and then check that it came back on the loop thread.
class FakeDeferral final : public Fake<ICoreWebView2Deferral> {
 public:
  FakeDeferral() : Fake(IID_ICoreWebView2Deferral) {}
  HRESULT STDMETHODCALLTYPE Complete() override {
    // Stored before the count goes up: a test that has seen `completions` above 0 can then read
    // `completed_on` without racing the write.
    completed_on = std::this_thread::get_id();
    ++completions;
    return S_OK;
  }
  // A count rather than a flag, so that completing twice shows as 2 instead of looking like a
  // single completion.
  std::atomic<int> completions{0};
  std::thread::id completed_on;
};

// Made on the heap by FakeEnvironment and freed by its last Release. The stream is drained in the
// constructor, so a test can compare `body` with no regard to how long the adapter keeps the
// stream.
class FakeResponse final : public Fake<ICoreWebView2WebResourceResponse> {
 public:
  FakeResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers)
      : Fake(IID_ICoreWebView2WebResourceResponse, true),
        status(status),
        reason(to_utf8(reason ? reason : L"")),
        headers(to_utf8(headers ? headers : L"")) {
    char buffer[4096];
    ULONG read = 0;
    // Reads block by block until a read fails or gives nothing. With full blocks, 10000 bytes
    // arrive as 4096, 4096 and 1808, and a read of 0 ends the loop. A short read may answer
    // S_FALSE, which SUCCEEDED accepts, so the last part is kept. A null stream leaves `body`
    // empty.
    while (content && SUCCEEDED(content->Read(buffer, sizeof(buffer), &read)) && read > 0)
      body.append(buffer, read);
  }
  VELLMOOR_UNUSED_METHOD(get_Content, IStream**)
  VELLMOOR_UNUSED_METHOD(put_Content, IStream*)
  VELLMOOR_UNUSED_METHOD(get_Headers, ICoreWebView2HttpResponseHeaders**)
  VELLMOOR_UNUSED_METHOD(get_StatusCode, int*)
  VELLMOOR_UNUSED_METHOD(put_StatusCode, int)
  VELLMOOR_UNUSED_METHOD(get_ReasonPhrase, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(put_ReasonPhrase, LPCWSTR)

  int status;
  std::string reason, headers, body;
};

// Serves the asset path only: it turns the adapter's status, reason, headers and stream into a
// FakeResponse that the test can read.
class FakeEnvironment final : public Fake<ICoreWebView2Environment> {
 public:
  FakeEnvironment() : Fake(IID_ICoreWebView2Environment) {}
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse** response) override {
    // Overwritten on each call, so it names the thread of the latest response. The response made
    // below is born with one reference, which becomes the caller's; nothing is kept here.
    made_on = std::this_thread::get_id();
    *response = new FakeResponse(content, status, reason, headers);
    return S_OK;
  }
  // With controller creation refused, make_web_view run on this environment ends in its failure
  // branch.
  VELLMOOR_UNUSED_METHOD(CreateCoreWebView2Controller, HWND,
                         ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*)
  VELLMOOR_UNUSED_METHOD(get_BrowserVersionString, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(add_NewBrowserVersionAvailable,
                         ICoreWebView2NewBrowserVersionAvailableEventHandler*,
                         EventRegistrationToken*)
  VELLMOOR_UNUSED_METHOD(remove_NewBrowserVersionAvailable, EventRegistrationToken)
  std::thread::id made_on;
};

// Offers nothing but the address; a rule that came to read the method or the headers would get
// E_NOTIMPL until they are added here.
class FakeRequest final : public Fake<ICoreWebView2WebResourceRequest> {
 public:
  explicit FakeRequest(std::string uri) : Fake(IID_ICoreWebView2WebResourceRequest), uri(uri) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override { return give_text(uri, out); }
  VELLMOOR_UNUSED_METHOD(put_Uri, LPCWSTR)
  VELLMOOR_UNUSED_METHOD(get_Method, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(put_Method, LPCWSTR)
  VELLMOOR_UNUSED_METHOD(get_Content, IStream**)
  VELLMOOR_UNUSED_METHOD(put_Content, IStream*)
  VELLMOOR_UNUSED_METHOD(get_Headers, ICoreWebView2HttpRequestHeaders**)
  std::string uri;
};

// A runtime with request source kinds names who asks; an older one has no such interface.
class FakeResourceRequested final : public Fake<ICoreWebView2WebResourceRequestedEventArgs2> {
 public:
  // Without a source only the first version's IID is listed, so a query for the version with
  // get_RequestedSourceKind fails, as on an older runtime. The field then holds DOCUMENT merely to
  // be initialised.
  explicit FakeResourceRequested(
      std::string uri,
      std::optional<COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS> source = std::nullopt)
      : Fake(source ? std::vector<IID>{IID_ICoreWebView2WebResourceRequestedEventArgs,
                                       IID_ICoreWebView2WebResourceRequestedEventArgs2}
                    : std::vector<IID>{IID_ICoreWebView2WebResourceRequestedEventArgs}),
        request(std::move(uri)),
        source(source.value_or(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT)) {}
  // The request is a member of this object, lent out with a reference counted on the request
  // itself, so a leak of it shows in `request.held()` and not in this object's held().
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** out) override {
    request.AddRef();
    *out = &request;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* given) override {
    // The cast relies on the response having been made by FakeEnvironment; an object of another
    // class here would be undefined behaviour.
    response = ComPtr(static_cast<FakeResponse*>(given));
    return S_OK;
  }
  // Hands out the same deferral each time, so `completions` adds up over all the deferrals the
  // adapter took from this event.
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** out) override {
    deferral.AddRef();
    *out = &deferral;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* out) override {
    *out = context;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  get_RequestedSourceKind(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS* out) override {
    *out = source;
    return S_OK;
  }
  VELLMOOR_UNUSED_METHOD(get_Response, ICoreWebView2WebResourceResponse**)

  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
  FakeRequest request;
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS source;
  // Part of the arguments and destroyed with them, so a test has to wait for the completion before
  // the arguments leave its stack; a worker still holding the deferral would otherwise touch a
  // dead object.
  FakeDeferral deferral;
  // Null until the adapter puts an answer. A test that checks for leaks resets it first.
  ComPtr<FakeResponse> response;
};

// One navigation about to start, described by the test; the adapter's verdict comes back in
// `cancel`. A redirect is played as a further object with the same id, since the engine keeps the
// id through redirects.
class FakeNavigationStarting final : public Fake<ICoreWebView2NavigationStartingEventArgs> {
 public:
  // The default id suits a test with unrelated navigations. Where the host's loads are told from
  // the player's, each navigation needs an id of its own: 4 for a load and its redirects, 5 for
  // the next click.
  FakeNavigationStarting(std::string uri, bool user, UINT64 id = 1)
      : Fake(IID_ICoreWebView2NavigationStartingEventArgs),
        uri(std::move(uri)),
        user(user),
        id(id) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override { return give_text(uri, out); }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* out) override {
    *out = user;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* out) override {
    *out = cancel;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override {
    // Kept as given, so the last value put is the one a test reads.
    cancel = value;
    return S_OK;
  }
  VELLMOOR_UNUSED_METHOD(get_IsRedirected, BOOL*)
  VELLMOOR_UNUSED_METHOD(get_RequestHeaders, ICoreWebView2HttpRequestHeaders**)
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* out) override {
    *out = id;
    return S_OK;
  }
  std::string uri;
  bool user;
  UINT64 id;
  // FALSE is the engine's own starting value: a handler that puts nothing lets the navigation go
  // ahead.
  BOOL cancel = FALSE;
};

// A page's request for a new window. `handled` and `new_window_given` are kept apart because the
// engine reads them together: handled without a view opens nothing, while a request left unhandled
// gets a window of the engine's own.
class FakeNewWindowRequested final : public Fake<ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  FakeNewWindowRequested(std::string uri, bool user)
      : Fake(IID_ICoreWebView2NewWindowRequestedEventArgs), uri(std::move(uri)), user(user) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override { return give_text(uri, out); }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* out) override {
    *out = user;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override {
    handled = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* out) override {
    *out = handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2* view) override {
    // Only the fact is kept and no reference is taken, so there is nothing to give back. Putting
    // null counts as giving no view.
    new_window_given = view != nullptr;
    return S_OK;
  }
  VELLMOOR_UNUSED_METHOD(get_NewWindow, ICoreWebView2**)
  VELLMOOR_UNUSED_METHOD(GetDeferral, ICoreWebView2Deferral**)
  VELLMOOR_UNUSED_METHOD(get_WindowFeatures, ICoreWebView2WindowFeatures**)
  std::string uri;
  bool user;
  BOOL handled = FALSE;
  bool new_window_given = false;
};

// Holds the two things on_web_message reads from the engine, the sender's address and the text.
// They are set independently of each other, so a test can have the text claim another sender than
// the engine names.
class FakeWebMessage final : public Fake<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  // No text: the page posted something else (an object), which the engine will not give as text.
  FakeWebMessage(std::string source, std::optional<std::string> text)
      : Fake(IID_ICoreWebView2WebMessageReceivedEventArgs),
        source(std::move(source)),
        text(std::move(text)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* out) override { return give_text(source, out); }
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* out) override {
    // Null with E_INVALIDARG is the runtime's answer for a message that is not a string. An empty
    // string is still text and takes the other path.
    if (!text) {
      *out = nullptr;
      return E_INVALIDARG;
    }
    return give_text(*text, out);
  }
  VELLMOOR_UNUSED_METHOD(get_WebMessageAsJson, LPWSTR*)
  std::string source;
  std::optional<std::string> text;
};

// A request for one permission. The kind is passed on unchanged, so a test can cast a number
// outside the SDK's enumeration, such as 999, to play a kind the host does not know.
class FakePermissionRequested final : public Fake<ICoreWebView2PermissionRequestedEventArgs> {
 public:
  explicit FakePermissionRequested(COREWEBVIEW2_PERMISSION_KIND kind)
      : Fake(IID_ICoreWebView2PermissionRequestedEventArgs), kind(kind) {}
  HRESULT STDMETHODCALLTYPE get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* out) override {
    *out = kind;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_State(COREWEBVIEW2_PERMISSION_STATE value) override {
    state = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_PERMISSION_STATE* out) override {
    *out = state;
    return S_OK;
  }
  VELLMOOR_UNUSED_METHOD(get_Uri, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_IsUserInitiated, BOOL*)
  VELLMOOR_UNUSED_METHOD(GetDeferral, ICoreWebView2Deferral**)
  COREWEBVIEW2_PERMISSION_KIND kind;
  // DEFAULT leaves the decision to the engine, which may ask the user, so a handler that puts
  // nothing is told apart from one that denies.
  COREWEBVIEW2_PERMISSION_STATE state = COREWEBVIEW2_PERMISSION_STATE_DEFAULT;
};

// The operation behind a starting download, of which only the address can be read; progress, state
// and the control calls answer E_NOTIMPL.
class FakeDownload final : public Fake<ICoreWebView2DownloadOperation> {
 public:
  explicit FakeDownload(std::string uri) : Fake(IID_ICoreWebView2DownloadOperation), uri(uri) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override { return give_text(uri, out); }
  VELLMOOR_UNUSED_METHOD(add_BytesReceivedChanged, ICoreWebView2BytesReceivedChangedEventHandler*,
                         EventRegistrationToken*)
  VELLMOOR_UNUSED_METHOD(remove_BytesReceivedChanged, EventRegistrationToken)
  VELLMOOR_UNUSED_METHOD(add_EstimatedEndTimeChanged,
                         ICoreWebView2EstimatedEndTimeChangedEventHandler*, EventRegistrationToken*)
  VELLMOOR_UNUSED_METHOD(remove_EstimatedEndTimeChanged, EventRegistrationToken)
  VELLMOOR_UNUSED_METHOD(add_StateChanged, ICoreWebView2StateChangedEventHandler*,
                         EventRegistrationToken*)
  VELLMOOR_UNUSED_METHOD(remove_StateChanged, EventRegistrationToken)
  VELLMOOR_UNUSED_METHOD(get_ContentDisposition, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_MimeType, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_TotalBytesToReceive, INT64*)
  VELLMOOR_UNUSED_METHOD(get_BytesReceived, INT64*)
  VELLMOOR_UNUSED_METHOD(get_EstimatedEndTime, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_ResultFilePath, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_State, COREWEBVIEW2_DOWNLOAD_STATE*)
  VELLMOOR_UNUSED_METHOD(get_InterruptReason, COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON*)
  VELLMOOR_UNUSED_METHOD(Cancel)
  VELLMOOR_UNUSED_METHOD(Pause)
  VELLMOOR_UNUSED_METHOD(Resume)
  VELLMOOR_UNUSED_METHOD(get_CanResume, BOOL*)
  std::string uri;
};

// The start of a download, which the adapter can answer at once or after taking the deferral. All
// three setters pass through note_answer, so an answer that comes too late is counted, though its
// value is still stored.
class FakeDownloadStarting final : public Fake<ICoreWebView2DownloadStartingEventArgs> {
 public:
  // `suggested_path` is where the engine would save the file: the downloads folder and the name
  // the page suggested.
  explicit FakeDownloadStarting(std::string uri, std::string suggested_path = {})
      : Fake(IID_ICoreWebView2DownloadStartingEventArgs),
        download(std::move(uri)),
        result_path(std::move(suggested_path)) {}
  HRESULT STDMETHODCALLTYPE get_DownloadOperation(ICoreWebView2DownloadOperation** out) override {
    download.AddRef();
    *out = &download;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override {
    note_answer();
    cancel = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* out) override {
    *out = cancel;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override {
    note_answer();
    handled = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* out) override {
    *out = handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* out) override {
    return give_text(result_path, out);
  }
  HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR path) override {
    note_answer();
    // Lateness is noted before the refusal, so a refused path can count as late as well.
    // `result_path` keeps its earlier value, and the adapter has to cope with the error.
    if (refuse_path) return E_ACCESSDENIED;
    // A null path is stored as empty text.
    result_path = to_utf8(path ? path : L"");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** out) override {
    deferral.AddRef();
    *out = &deferral;
    return S_OK;
  }
  FakeDownload download;
  FakeDeferral deferral;
  BOOL cancel = FALSE, handled = FALSE;
  // Starts as the engine's suggestion and changes with each accepted put_ResultFilePath, so the
  // getter gives back whatever is in force.
  std::string result_path;
  // Set by a test to play an engine that turns the chosen path down.
  bool refuse_path = false;
  // Answers put after the deferral was completed, which the engine no longer reads.
  int late_answers = 0;

 private:
  void note_answer() {
    // Cancel put, then Complete, then Handled put gives a count of 1. If the deferral is not
    // completed, `completions` stays 0 and no answer counts as late.
    if (deferral.completions.load() > 0) ++late_answers;
  }
};

// A menu entry known by its name alone. The tests' menus are lists of such names, from which
// FakeMenuItems makes the entries.
class FakeMenuItem final : public Fake<ICoreWebView2ContextMenuItem> {
 public:
  // An empty name is a separator, as the engine gives one.
  explicit FakeMenuItem(std::string name)
      : Fake(IID_ICoreWebView2ContextMenuItem), name(std::move(name)) {}
  HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* out) override { return give_text(name, out); }
  // The kind is derived from the name, so the two cannot disagree: an empty name gives a
  // separator, `copy` a command. Check boxes, radio items and submenus cannot be played with it.
  HRESULT STDMETHODCALLTYPE get_Kind(COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND* out) override {
    *out = name.empty() ? COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR
                        : COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_COMMAND;
    return S_OK;
  }
  VELLMOOR_UNUSED_METHOD(get_Label, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_CommandId, INT32*)
  VELLMOOR_UNUSED_METHOD(get_ShortcutKeyDescription, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_Icon, IStream**)
  VELLMOOR_UNUSED_METHOD(put_IsEnabled, BOOL)
  VELLMOOR_UNUSED_METHOD(get_IsEnabled, BOOL*)
  VELLMOOR_UNUSED_METHOD(put_IsChecked, BOOL)
  VELLMOOR_UNUSED_METHOD(get_IsChecked, BOOL*)
  VELLMOOR_UNUSED_METHOD(get_Children, ICoreWebView2ContextMenuItemCollection**)
  VELLMOOR_UNUSED_METHOD(add_CustomItemSelected, ICoreWebView2CustomItemSelectedEventHandler*,
                         EventRegistrationToken*)
  VELLMOOR_UNUSED_METHOD(remove_CustomItemSelected, EventRegistrationToken)
  std::string name;
};

// The engine's menu: the items in order, losing those the adapter removes.
class FakeMenuItems final : public Fake<ICoreWebView2ContextMenuItemCollection> {
 public:
  explicit FakeMenuItems(const std::vector<std::string>& names)
      : Fake(IID_ICoreWebView2ContextMenuItemCollection) {
    for (const std::string& name : names) all.emplace_back(name);
    // Pointers are taken in a second pass, once each item exists. `items` is the menu as the
    // adapter sees it and only points into `all`, so removing an entry does not destroy an item
    // the adapter still holds.
    for (FakeMenuItem& item : all) items.push_back(&item);
  }
  HRESULT STDMETHODCALLTYPE get_Count(UINT32* out) override {
    *out = static_cast<UINT32>(items.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT32 at,
                                            ICoreWebView2ContextMenuItem** out) override {
    // An index past the end fails and leaves `*out` as it was; the caller gets no reference to
    // release.
    if (at >= items.size()) return E_INVALIDARG;
    items[at]->AddRef();
    *out = items[at];
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RemoveValueAtIndex(UINT32 at) override {
    if (at >= items.size()) return E_INVALIDARG;
    // The entries behind it move down by one: with `a`, `b`, `c`, removing index 1 puts `c` at 1.
    // A loop that removes as it goes must run from the end, or stay at the same index after a
    // removal.
    items.erase(items.begin() + at);
    ++removals;
    return S_OK;
  }
  VELLMOOR_UNUSED_METHOD(InsertValueAtIndex, UINT32, ICoreWebView2ContextMenuItem*)
  std::vector<std::string> names() const {
    std::vector<std::string> left;
    // A separator is shown as `|`, so a test can write the menu it expects as `copy`, `|`,
    // `paste`.
    for (const FakeMenuItem* item : items) left.push_back(item->name.empty() ? "|" : item->name);
    return left;
  }
  ULONG items_held() const {
    ULONG held = 0;
    // Counts over `all` rather than `items`, so a reference kept on an entry that was already
    // removed is found too.
    for (const FakeMenuItem& item : all) held += item.held();
    return held;
  }
  // A deque does not move its elements when it grows at the end, so the pointers in `items` stay
  // valid. It also takes items that cannot be copied or moved, which the atomic count in Fake
  // makes them.
  std::deque<FakeMenuItem> all;
  std::vector<FakeMenuItem*> items;
  int removals = 0;
};

// What the menu was opened on, reduced to whether something is selected; a question about links,
// sources or editable fields gets E_NOTIMPL.
class FakeMenuTarget final : public Fake<ICoreWebView2ContextMenuTarget> {
 public:
  explicit FakeMenuTarget(bool selection)
      : Fake(IID_ICoreWebView2ContextMenuTarget), selection(selection) {}
  HRESULT STDMETHODCALLTYPE get_HasSelection(BOOL* out) override {
    *out = selection;
    return S_OK;
  }
  VELLMOOR_UNUSED_METHOD(get_Kind, COREWEBVIEW2_CONTEXT_MENU_TARGET_KIND*)
  VELLMOOR_UNUSED_METHOD(get_IsEditable, BOOL*)
  VELLMOOR_UNUSED_METHOD(get_IsRequestedForMainFrame, BOOL*)
  VELLMOOR_UNUSED_METHOD(get_PageUri, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_FrameUri, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_HasLinkUri, BOOL*)
  VELLMOOR_UNUSED_METHOD(get_LinkUri, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_HasLinkText, BOOL*)
  VELLMOOR_UNUSED_METHOD(get_LinkText, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_HasSourceUri, BOOL*)
  VELLMOOR_UNUSED_METHOD(get_SourceUri, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_SelectionText, LPWSTR*)
  bool selection;
};

// Ties the menu and its target together for one event. The adapter edits `menu` in place, and the
// test reads afterwards what is left in it and whether `handled` was set.
class FakeContextMenuRequested final : public Fake<ICoreWebView2ContextMenuRequestedEventArgs> {
 public:
  FakeContextMenuRequested(const std::vector<std::string>& names, bool selection)
      : Fake(IID_ICoreWebView2ContextMenuRequestedEventArgs), menu(names), target(selection) {}
  HRESULT STDMETHODCALLTYPE get_MenuItems(ICoreWebView2ContextMenuItemCollection** out) override {
    // Plays an engine that fails to give its menu. No reference is taken on this path, so the
    // adapter must not release one.
    if (!menu_readable) {
      *out = nullptr;
      return E_FAIL;
    }
    menu.AddRef();
    *out = &menu;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ContextMenuTarget(ICoreWebView2ContextMenuTarget** out) override {
    target.AddRef();
    *out = &target;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override {
    handled = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* out) override {
    *out = handled;
    return S_OK;
  }
  VELLMOOR_UNUSED_METHOD(get_Location, POINT*)
  VELLMOOR_UNUSED_METHOD(put_SelectedCommandId, INT32)
  VELLMOOR_UNUSED_METHOD(get_SelectedCommandId, INT32*)
  VELLMOOR_UNUSED_METHOD(GetDeferral, ICoreWebView2Deferral**)
  FakeMenuItems menu;
  FakeMenuTarget target;
  bool menu_readable = true;
  // Left FALSE, the engine goes on to show its own menu with the entries that remain; TRUE
  // suppresses it.
  BOOL handled = FALSE;
};

// The arguments of ProcessFailed; with a reason they are the second version, which says why.
class FakeProcessFailed final : public Fake<ICoreWebView2ProcessFailedEventArgs2> {
 public:
  // Whether a reason is given decides the version: without one the second version's IID is not
  // listed, and an adapter that queries for it has to manage with the kind alone.
  explicit FakeProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind,
                             std::optional<COREWEBVIEW2_PROCESS_FAILED_REASON> reason = {})
      : Fake(reason ? std::vector<IID>{IID_ICoreWebView2ProcessFailedEventArgs,
                                       IID_ICoreWebView2ProcessFailedEventArgs2}
                    : std::vector<IID>{IID_ICoreWebView2ProcessFailedEventArgs}),
        kind(kind),
        reason(reason) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* out) override {
    *out = kind;
    return S_OK;
  }
  // The UNEXPECTED fallback is for a direct call on the object; through QueryInterface this
  // version is not available without a reason.
  HRESULT STDMETHODCALLTYPE get_Reason(COREWEBVIEW2_PROCESS_FAILED_REASON* out) override {
    *out = reason.value_or(COREWEBVIEW2_PROCESS_FAILED_REASON_UNEXPECTED);
    return S_OK;
  }
  VELLMOOR_UNUSED_METHOD(get_ExitCode, int*)
  VELLMOOR_UNUSED_METHOD(get_ProcessDescription, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(get_FrameInfosForFailedProcess, ICoreWebView2FrameInfoCollection**)
  COREWEBVIEW2_PROCESS_FAILED_KIND kind;
  std::optional<COREWEBVIEW2_PROCESS_FAILED_REASON> reason;
};

// The arguments of NavigationCompleted, in their second version, which has the HTTP status.
class FakeNavigationCompleted final : public Fake<ICoreWebView2NavigationCompletedEventArgs2> {
 public:
  // Both versions are answered for. The three values are taken as they come and are not checked
  // against each other, so a test has to choose a combination the engine could report.
  FakeNavigationCompleted(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status, int http_status)
      : Fake({IID_ICoreWebView2NavigationCompletedEventArgs,
              IID_ICoreWebView2NavigationCompletedEventArgs2}),
        success(success),
        status(status),
        http_status(http_status) {}
  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* out) override {
    *out = success ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* out) override {
    *out = status;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HttpStatusCode(int* out) override {
    *out = http_status;
    return S_OK;
  }
  VELLMOOR_UNUSED_METHOD(get_NavigationId, UINT64*)
  bool success;
  COREWEBVIEW2_WEB_ERROR_STATUS status;
  int http_status;
};

// The handlers the adapter added for one event, each held until it is removed, as the runtime
// holds them.
template <class Handler>
class FakeEvent {
 public:
  HRESULT add(Handler* handler, EventRegistrationToken* token) {
    // The token is the only way to remove a handler again, so an add without a place for it is
    // refused and nothing is stored.
    if (!handler || !token) return E_POINTER;
    // Tokens count up from 1 and are not reused: a zeroed token matches no handler, and an old one
    // cannot remove a handler added later.
    token->value = ++m_next;
    m_handlers.emplace_back(token->value, ComPtr<Handler>(handler));
    return S_OK;
  }
  HRESULT remove(EventRegistrationToken token) {
    // A token that is not found removes nothing and still gives S_OK, so a second removal passes
    // silently; size() shows what is really left.
    std::erase_if(m_handlers, [&](const auto& entry) { return entry.first == token.value; });
    return S_OK;
  }
  template <class Sender, class Args>
  void raise(Sender* sender, Args* args) {
    // A copy, because a handler may add or remove handlers while it runs, itself included, which
    // would upset a loop over the member. The copy also keeps each handler alive for the round:
    // one removed midway is still called this time, and one added midway waits for the next.
    auto handlers = m_handlers;
    // The handlers run one after the other on the caller's thread, in the order they were added,
    // and their results are not passed on to the test.
    for (auto& [token, handler] : handlers) handler->Invoke(sender, args);
  }
  // Should be back at 0 once the adapter has let go of the view, which is how a test can find a
  // registration left behind.
  std::size_t size() const { return m_handlers.size(); }

 private:
  std::vector<std::pair<INT64, ComPtr<Handler>>> m_handlers;
  INT64 m_next = 0;
};

// Both halves of an event the tests do not raise: `GotFocus` becomes add_GotFocus and
// remove_GotFocus, each answering E_NOTIMPL. The handler's type is passed separately because it
// need not follow the event's name; GotFocus and LostFocus share one.
#define VELLMOOR_UNUSED_EVENT(name, Handler)                            \
  VELLMOOR_UNUSED_METHOD(add_##name, Handler*, EventRegistrationToken*) \
  VELLMOOR_UNUSED_METHOD(remove_##name, EventRegistrationToken)

// The arguments of AcceleratorKeyPressed for one key message, with the LPARAM and the physical
// key status the system gives that message.
class FakeAcceleratorKeyPressed final : public Fake<ICoreWebView2AcceleratorKeyPressedEventArgs> {
 public:
  // `repeated` plays the further key-down messages Windows sends while a key is held. It makes no
  // difference for a key up, whose previous state is down in any case.
  FakeAcceleratorKeyPressed(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT key, bool repeated = false)
      : Fake(IID_ICoreWebView2AcceleratorKeyPressedEventArgs),
        kind(kind),
        key(key),
        repeated(repeated) {}
  HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* out) override {
    *out = kind;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* out) override {
    *out = key;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* out) override {
    // Packed as Windows packs a key message: the repeat count in the low bits, the scan code from
    // bit 16, Alt in bit 29, the previous state in bit 30 and the release in bit 31. For scan code
    // 0x1E a first press gives 0x001E0001 and its release 0xC01E0001. Built from physical(), so
    // the two getters agree.
    const COREWEBVIEW2_PHYSICAL_KEY_STATUS status = physical();
    *out = static_cast<INT>(
        status.RepeatCount | (status.ScanCode << 16) | (status.IsMenuKeyDown ? 1u << 29 : 0) |
        (status.WasKeyDown ? 1u << 30 : 0) | (status.IsKeyReleased ? 1u << 31 : 0));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_PhysicalKeyStatus(COREWEBVIEW2_PHYSICAL_KEY_STATUS* out) override {
    *out = physical();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* out) override {
    *out = handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override {
    handled = value;
    return S_OK;
  }
  COREWEBVIEW2_KEY_EVENT_KIND kind;
  UINT key;
  bool repeated;
  BOOL handled = FALSE;

 private:
  COREWEBVIEW2_PHYSICAL_KEY_STATUS physical() const {
    const bool up = kind == COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP ||
                    kind == COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP;
    // The SYSTEM kinds stand for keys pressed with Alt held, so a test plays Alt+Enter by choosing
    // the kind, not by a separate flag.
    const bool system = kind == COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN ||
                        kind == COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP;
    // The fields are the repeat count, scan code, extended key, Alt, previous state and release,
    // in that order. A first press has the last two FALSE, a repeat has TRUE and FALSE, and a
    // release has both TRUE. The count stays 1 for a repeat too, as each object stands for one
    // message.
    return {1,
            MapVirtualKeyW(key, MAPVK_VK_TO_VSC),
            FALSE,
            system ? TRUE : FALSE,
            up || repeated ? TRUE : FALSE,
            up ? TRUE : FALSE};
  }
};

// The controller, as far as the adapter wires it: the keys the engine offers the host first.
class FakeController final : public Fake<ICoreWebView2Controller> {
 public:
  FakeController() : Fake(IID_ICoreWebView2Controller) {}
  HRESULT STDMETHODCALLTYPE
  add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                            EventRegistrationToken* token) override {
    return accelerator_key_pressed.add(handler, token);
  }
  HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken token) override {
    return accelerator_key_pressed.remove(token);
  }
  // A key message for the view's window, raised as the runtime raises it, while it waits;
  // gives whether the host took the key from the page.
  bool key(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT key, bool repeated = false) {
    // The arguments live for this call only, and the event has no deferral: a handler has to put
    // its answer before it returns and must not keep the pointer.
    FakeAcceleratorKeyPressed args(kind, key, repeated);
    accelerator_key_pressed.raise(this, &args);
    // Compared with TRUE itself; with no handler added, `handled` stays FALSE and the key goes to
    // the page.
    return args.handled == TRUE;
  }
  VELLMOOR_UNUSED_METHOD(get_IsVisible, BOOL*)
  VELLMOOR_UNUSED_METHOD(put_IsVisible, BOOL)
  VELLMOOR_UNUSED_METHOD(get_Bounds, RECT*)
  VELLMOOR_UNUSED_METHOD(put_Bounds, RECT)
  VELLMOOR_UNUSED_METHOD(get_ZoomFactor, double*)
  VELLMOOR_UNUSED_METHOD(put_ZoomFactor, double)
  VELLMOOR_UNUSED_EVENT(ZoomFactorChanged, ICoreWebView2ZoomFactorChangedEventHandler)
  VELLMOOR_UNUSED_METHOD(SetBoundsAndZoomFactor, RECT, double)
  VELLMOOR_UNUSED_METHOD(MoveFocus, COREWEBVIEW2_MOVE_FOCUS_REASON)
  VELLMOOR_UNUSED_EVENT(MoveFocusRequested, ICoreWebView2MoveFocusRequestedEventHandler)
  VELLMOOR_UNUSED_EVENT(GotFocus, ICoreWebView2FocusChangedEventHandler)
  VELLMOOR_UNUSED_EVENT(LostFocus, ICoreWebView2FocusChangedEventHandler)
  VELLMOOR_UNUSED_METHOD(get_ParentWindow, HWND*)
  VELLMOOR_UNUSED_METHOD(put_ParentWindow, HWND)
  VELLMOOR_UNUSED_METHOD(NotifyParentWindowPositionChanged)
  VELLMOOR_UNUSED_METHOD(Close)
  VELLMOOR_UNUSED_METHOD(get_CoreWebView2, ICoreWebView2**)
  FakeEvent<ICoreWebView2AcceleratorKeyPressedEventHandler> accelerator_key_pressed;
};

// The view, as far as the adapter's fullscreen reads it: whether its page holds a fullscreen
// element, the event that says it changed, and the ends of its page's process.
class FakeWebView final : public Fake<ICoreWebView2> {
 public:
  // Answers for the first version of ICoreWebView2 alone, so code that looks for a later version
  // finds none and has to use the older call, as the asset filter test expects.
  FakeWebView() : Fake(IID_ICoreWebView2) {}
  HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(
      ICoreWebView2ContainsFullScreenElementChangedEventHandler* handler,
      EventRegistrationToken* token) override {
    return fullscreen_element_changed.add(handler, token);
  }
  HRESULT STDMETHODCALLTYPE
  remove_ContainsFullScreenElementChanged(EventRegistrationToken token) override {
    return fullscreen_element_changed.remove(token);
  }
  HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* out) override {
    *out = contains_fullscreen_element;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                              EventRegistrationToken* token) override {
    return process_failed.add(handler, token);
  }
  HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken token) override {
    return process_failed.remove(token);
  }
  // As the runtime does it: the property changes first, then the event comes, with no
  // arguments.
  void page_fullscreen(bool contains) {
    contains_fullscreen_element = contains ? TRUE : FALSE;
    // The cast gives the null a type: raise is a template, and a bare nullptr would leave it
    // nothing to deduce `Args` from.
    fullscreen_element_changed.raise(this, static_cast<IUnknown*>(nullptr));
  }
  void fail(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    // Made without a reason, so a handler sees the first version of the arguments. A test that
    // needs a reason has to raise `process_failed` with arguments of its own.
    FakeProcessFailed args(kind);
    process_failed.raise(this, &args);
  }
  // The address is among the calls that fail here, so current_source gives an empty string for
  // this view.
  VELLMOOR_UNUSED_METHOD(get_Settings, ICoreWebView2Settings**)
  VELLMOOR_UNUSED_METHOD(get_Source, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(Navigate, LPCWSTR)
  VELLMOOR_UNUSED_METHOD(NavigateToString, LPCWSTR)
  VELLMOOR_UNUSED_EVENT(NavigationStarting, ICoreWebView2NavigationStartingEventHandler)
  VELLMOOR_UNUSED_EVENT(ContentLoading, ICoreWebView2ContentLoadingEventHandler)
  VELLMOOR_UNUSED_EVENT(SourceChanged, ICoreWebView2SourceChangedEventHandler)
  VELLMOOR_UNUSED_EVENT(HistoryChanged, ICoreWebView2HistoryChangedEventHandler)
  VELLMOOR_UNUSED_EVENT(NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
  VELLMOOR_UNUSED_EVENT(FrameNavigationStarting, ICoreWebView2NavigationStartingEventHandler)
  VELLMOOR_UNUSED_EVENT(FrameNavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
  VELLMOOR_UNUSED_EVENT(ScriptDialogOpening, ICoreWebView2ScriptDialogOpeningEventHandler)
  VELLMOOR_UNUSED_EVENT(PermissionRequested, ICoreWebView2PermissionRequestedEventHandler)
  VELLMOOR_UNUSED_METHOD(AddScriptToExecuteOnDocumentCreated, LPCWSTR,
                         ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*)
  VELLMOOR_UNUSED_METHOD(RemoveScriptToExecuteOnDocumentCreated, LPCWSTR)
  VELLMOOR_UNUSED_METHOD(ExecuteScript, LPCWSTR, ICoreWebView2ExecuteScriptCompletedHandler*)
  VELLMOOR_UNUSED_METHOD(CapturePreview, COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT, IStream*,
                         ICoreWebView2CapturePreviewCompletedHandler*)
  VELLMOOR_UNUSED_METHOD(Reload)
  VELLMOOR_UNUSED_METHOD(PostWebMessageAsJson, LPCWSTR)
  VELLMOOR_UNUSED_METHOD(PostWebMessageAsString, LPCWSTR)
  VELLMOOR_UNUSED_EVENT(WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler)
  VELLMOOR_UNUSED_METHOD(CallDevToolsProtocolMethod, LPCWSTR, LPCWSTR,
                         ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*)
  VELLMOOR_UNUSED_METHOD(get_BrowserProcessId, UINT32*)
  VELLMOOR_UNUSED_METHOD(get_CanGoBack, BOOL*)
  VELLMOOR_UNUSED_METHOD(get_CanGoForward, BOOL*)
  VELLMOOR_UNUSED_METHOD(GoBack)
  VELLMOOR_UNUSED_METHOD(GoForward)
  VELLMOOR_UNUSED_METHOD(GetDevToolsProtocolEventReceiver, LPCWSTR,
                         ICoreWebView2DevToolsProtocolEventReceiver**)
  VELLMOOR_UNUSED_METHOD(Stop)
  VELLMOOR_UNUSED_EVENT(NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler)
  VELLMOOR_UNUSED_EVENT(DocumentTitleChanged, ICoreWebView2DocumentTitleChangedEventHandler)
  VELLMOOR_UNUSED_METHOD(get_DocumentTitle, LPWSTR*)
  VELLMOOR_UNUSED_METHOD(AddHostObjectToScript, LPCWSTR, VARIANT*)
  VELLMOOR_UNUSED_METHOD(RemoveHostObjectFromScript, LPCWSTR)
  VELLMOOR_UNUSED_METHOD(OpenDevToolsWindow)
  VELLMOOR_UNUSED_EVENT(WebResourceRequested, ICoreWebView2WebResourceRequestedEventHandler)
  HRESULT STDMETHODCALLTYPE
  AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override {
    // Copied into a string of its own, since the caller's buffer need only last for the call.
    // Filters are listed in call order, duplicates included, and are not applied to anything.
    filters.emplace_back(uri, context);
    return S_OK;
  }
  VELLMOOR_UNUSED_METHOD(RemoveWebResourceRequestedFilter, LPCWSTR,
                         COREWEBVIEW2_WEB_RESOURCE_CONTEXT)
  VELLMOOR_UNUSED_EVENT(WindowCloseRequested, ICoreWebView2WindowCloseRequestedEventHandler)
  BOOL contains_fullscreen_element = FALSE;
  std::vector<std::pair<std::wstring, COREWEBVIEW2_WEB_RESOURCE_CONTEXT>> filters;
  FakeEvent<ICoreWebView2ContainsFullScreenElementChangedEventHandler> fullscreen_element_changed;
  FakeEvent<ICoreWebView2ProcessFailedEventHandler> process_failed;
};

#undef VELLMOOR_UNUSED_EVENT

#undef VELLMOOR_UNUSED_METHOD

}  // namespace vellmoor::win32::testing
