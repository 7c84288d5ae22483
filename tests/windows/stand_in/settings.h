// A view's settings, up to ICoreWebView2Settings4: each value the host puts is reported, and
// read back as the host left it. The defaults are the runtime's documented ones.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "com_object.h"

namespace stand_in {

// A setting's getter and setter over a member, the setter reporting the value.
#define STAND_IN_FLAG(name, member)                           \
  HRESULT STDMETHODCALLTYPE get_##name(BOOL* out) override {  \
    STAND_IN_ENTER_WHILE("get_" #name, usable());             \
    if (!out) return E_POINTER;                               \
    *out = member;                                            \
    return S_OK;                                              \
  }                                                           \
  HRESULT STDMETHODCALLTYPE put_##name(BOOL value) override { \
    STAND_IN_ENTER_WHILE("put_" #name, usable());             \
    member = value;                                           \
    put(#name, value != FALSE);                               \
    return S_OK;                                              \
  }

class Settings final : public Object<ICoreWebView2Settings4> {
 public:
  explicit Settings(int view);

  STAND_IN_FLAG(IsScriptEnabled, m_script)
  STAND_IN_FLAG(IsWebMessageEnabled, m_web_message)
  STAND_IN_FLAG(AreDefaultScriptDialogsEnabled, m_script_dialogs)
  STAND_IN_FLAG(IsStatusBarEnabled, m_status_bar)
  STAND_IN_FLAG(AreDevToolsEnabled, m_dev_tools)
  STAND_IN_FLAG(AreDefaultContextMenusEnabled, m_context_menus)
  STAND_IN_FLAG(AreHostObjectsAllowed, m_host_objects)
  STAND_IN_FLAG(IsZoomControlEnabled, m_zoom_control)
  STAND_IN_FLAG(IsBuiltInErrorPageEnabled, m_error_page)
  HRESULT STDMETHODCALLTYPE get_UserAgent(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR value) override;
  STAND_IN_FLAG(AreBrowserAcceleratorKeysEnabled, m_accelerator_keys)
  STAND_IN_FLAG(IsPasswordAutosaveEnabled, m_password_autosave)
  STAND_IN_FLAG(IsGeneralAutofillEnabled, m_general_autofill)

  bool web_messages_enabled() const { return m_web_message; }

 private:
  void put(const char* name, nlohmann::json value) const;
  // The settings go with their view: once it is closed or dead, they take no calls either.
  HRESULT usable() const;

  const int m_view;
  BOOL m_script = TRUE, m_web_message = TRUE, m_script_dialogs = TRUE, m_status_bar = TRUE,
       m_dev_tools = TRUE, m_context_menus = TRUE, m_host_objects = TRUE, m_zoom_control = TRUE,
       m_error_page = TRUE, m_accelerator_keys = TRUE, m_password_autosave = FALSE,
       m_general_autofill = TRUE;
  std::string m_user_agent =
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/120.0.0.0 Safari/537.36 Edg/120.0.0.0";
};

#undef STAND_IN_FLAG

}  // namespace stand_in
