/*
 * Ties a view's settings to that view's state and reports each value the host puts. Calls first
 * ask whether the view is usable, and only then read or change a member.
 */
#include "settings.h"

#include "connection.h"
#include "text.h"
#include "web_view.h"

namespace stand_in {

Settings::Settings(int view)
    : Object("ICoreWebView2Settings", {IID_ICoreWebView2Settings, IID_ICoreWebView2Settings2,
                                       IID_ICoreWebView2Settings3, IID_ICoreWebView2Settings4}),
      m_view(view) {}

void Settings::put(const char* name, nlohmann::json value) const {
  report("setting", {{"view", m_view}, {"name", name}, {"value", value}});
}

HRESULT Settings::usable() const {
  // The view is looked up by number on each call, since the host may hold the settings longer than
  // the view exists.
  const WebView* view = find_view(m_view);
  return view ? view->usable() : kInvalidState;
}

HRESULT Settings::get_UserAgent(LPWSTR* out) {
  STAND_IN_ENTER_WHILE("get_UserAgent", usable());
  return give_string(m_user_agent, out);
}

HRESULT Settings::put_UserAgent(LPCWSTR value) {
  STAND_IN_ENTER_WHILE("put_UserAgent", usable());
  // Null is refused before anything changes, so the old value stays and no report is sent.
  if (!value) return E_INVALIDARG;
  m_user_agent = utf8(value);
  put("UserAgent", m_user_agent);
  return S_OK;
}

}  // namespace stand_in
