// The arguments of what a page asks of its host: WebMessageReceived, NewWindowRequested and
// PermissionRequested.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "com_object.h"
#include "deferral.h"
#include "text.h"

namespace stand_in {

// Read-only for the host: there is no answer to give and no deferral, so the raising code has
// nothing to collect afterwards.
class WebMessageArgs final : public Object<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  WebMessageArgs(std::string text, std::string source)
      : Object("ICoreWebView2WebMessageReceivedEventArgs",
               {IID_ICoreWebView2WebMessageReceivedEventArgs}),
        m_text(std::move(text)),
        m_source(std::move(source)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* out) override {
    STAND_IN_ENTER("get_Source");
    return give_string(m_source, out);
  }
  // The page posted a string: as JSON, it is that string's literal.
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* out) override {
    STAND_IN_ENTER("get_WebMessageAsJson");
    // The text say "hi" comes out as "say \"hi\"", outer quotes included. The text has to be valid
    // UTF-8, as dump() throws on anything else.
    return give_string(nlohmann::json(m_text).dump(), out);
  }
  // The real call fails for a message that is not a string; here the message is a string by
  // construction, so that case does not arise.
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* out) override {
    STAND_IN_ENTER("TryGetWebMessageAsString");
    return give_string(m_text, out);
  }

 private:
  std::string m_text, m_source;
};

// The host answers in two independent ways, by marking the request handled or by giving a view. It
// may do so after its handler returned, under a deferral, so the raising code reads both answers
// in the deferral's after_handlers callback and not straight after raise().
class NewWindowArgs final : public Object<ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  // The uri is copied into m_uri, not moved, because the deferral's label is built from the
  // parameter afterwards: members are initialised in the order they are declared.
  NewWindowArgs(std::string uri, bool user)
      : Object("ICoreWebView2NewWindowRequestedEventArgs",
               {IID_ICoreWebView2NewWindowRequestedEventArgs}),
        m_uri(uri),
        m_user(user),
        m_deferral("NewWindowRequested for " + uri) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override {
    STAND_IN_ENTER("get_Uri");
    return give_string(m_uri, out);
  }
  // Only whether a view was given is kept, with no reference to it, so there is nothing
  // get_NewWindow could return. A later null clears the answer again.
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2* view) override {
    STAND_IN_ENTER("put_NewWindow");
    m_new_window = view != nullptr;
    return S_OK;
  }
  STAND_IN_NOT_IMPLEMENTED(get_NewWindow, ICoreWebView2**)
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    STAND_IN_ENTER("put_Handled");
    m_handled = handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* out) override {
    STAND_IN_ENTER("get_Handled");
    if (!out) return E_POINTER;
    *out = m_handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* out) override {
    STAND_IN_ENTER("get_IsUserInitiated");
    if (!out) return E_POINTER;
    *out = m_user;
    return S_OK;
  }
  // A host that cannot answer within its handler takes a deferral here and completes it once it
  // has.
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** out) override {
    return m_deferral.get(out);
  }
  STAND_IN_NOT_IMPLEMENTED(get_WindowFeatures, ICoreWebView2WindowFeatures**)

  Deferrable& deferral() { return m_deferral; }
  // False until a handler says otherwise; command_new_window reports a popup only when this and
  // new_window() are both false.
  bool handled() const { return m_handled; }
  bool new_window() const { return m_new_window; }

 private:
  std::string m_uri;
  BOOL m_user;
  Deferrable m_deferral;
  BOOL m_handled = FALSE;
  // A plain bool, as no COM getter hands it out.
  bool m_new_window = false;
};

// Works as NewWindowArgs does, with a single answer: the state, which is to be read in the
// deferral's after_handlers callback.
class PermissionArgs final : public Object<ICoreWebView2PermissionRequestedEventArgs> {
 public:
  // As in NewWindowArgs, the uri is copied because the label for m_deferral still needs the
  // parameter.
  PermissionArgs(COREWEBVIEW2_PERMISSION_KIND kind, std::string uri, bool user)
      : Object("ICoreWebView2PermissionRequestedEventArgs",
               {IID_ICoreWebView2PermissionRequestedEventArgs}),
        m_kind(kind),
        m_uri(uri),
        m_user(user),
        m_deferral("PermissionRequested for " + uri) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override {
    STAND_IN_ENTER("get_Uri");
    return give_string(m_uri, out);
  }
  HRESULT STDMETHODCALLTYPE get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* out) override {
    STAND_IN_ENTER("get_PermissionKind");
    if (!out) return E_POINTER;
    *out = m_kind;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* out) override {
    STAND_IN_ENTER("get_IsUserInitiated");
    if (!out) return E_POINTER;
    *out = m_user;
    return S_OK;
  }
  // Gives the answer as it stands, so a later handler sees what an earlier one put.
  HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_PERMISSION_STATE* out) override {
    STAND_IN_ENTER("get_State");
    if (!out) return E_POINTER;
    *out = m_state;
    return S_OK;
  }
  // Stored without a check of its value; the last write wins.
  HRESULT STDMETHODCALLTYPE put_State(COREWEBVIEW2_PERMISSION_STATE state) override {
    STAND_IN_ENTER("put_State");
    m_state = state;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** out) override {
    return m_deferral.get(out);
  }

  Deferrable& deferral() { return m_deferral; }
  COREWEBVIEW2_PERMISSION_STATE state() const { return m_state; }

 private:
  COREWEBVIEW2_PERMISSION_KIND m_kind;
  std::string m_uri;
  BOOL m_user;
  Deferrable m_deferral;
  // DEFAULT remains when no handler decides, which a test can tell from an explicit allow or deny.
  COREWEBVIEW2_PERMISSION_STATE m_state = COREWEBVIEW2_PERMISSION_STATE_DEFAULT;
};

}  // namespace stand_in
