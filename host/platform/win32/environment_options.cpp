/*
 * Supplies the settings object the engine reads through COM getters when an environment is
 * created. ComObject provides the reference counting and QueryInterface, while this class stores
 * the values and hands strings out through one shared helper. Only the browser arguments come from
 * the caller; the rest start from the member defaults until a setter changes them.
 */
#include "platform/win32/environment_options.h"

#include "platform/win32/com_object.h"
#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

namespace {

class EnvironmentOptions final : public ComObject<ICoreWebView2EnvironmentOptions> {
 public:
  explicit EnvironmentOptions(std::wstring arguments)
      : ComObject(IID_ICoreWebView2EnvironmentOptions), m_arguments(std::move(arguments)) {}

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
    return give(m_arguments, value);
  }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override {
    // A null string is stored as empty, since assigning a null pointer to a std::wstring is
    // undefined.
    m_arguments = value ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return give(m_language, value); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override {
    m_language = value ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
    return give(m_version, value);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override {
    m_version = value ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
    if (!allow) return E_POINTER;
    *allow = m_single_sign_on;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override {
    m_single_sign_on = allow;
    return S_OK;
  }

 private:
  // Shared by the string getters: a null out pointer is rejected before anything is written, and a
  // null copy is reported as E_OUTOFMEMORY.
  static HRESULT give(const std::wstring& text, LPWSTR* value) {
    if (!value) return E_POINTER;
    *value = copy_for_caller(text);
    return *value ? S_OK : E_OUTOFMEMORY;
  }

  std::wstring m_arguments;
  std::wstring m_language;
  // The oldest runtime the SDK we build against works with, as the SDK's own options give it.
  std::wstring m_version = VELLMOOR_WEBVIEW2_TARGET_VERSION;
  BOOL m_single_sign_on = FALSE;
};

}  // namespace

ICoreWebView2EnvironmentOptions* make_environment_options(const std::string& browser_arguments) {
  // The object is born with a count of one, so ComPtr::adopt fits the result; ComPtr's ordinary
  // constructor would add a second reference and leak the first.
  return new EnvironmentOptions(to_wide(browser_arguments));
}

}  // namespace vellmoor::win32
