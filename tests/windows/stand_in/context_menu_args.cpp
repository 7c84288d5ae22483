/*
 * Supplies what a ContextMenuRequested event hands to the host: a menu built from a list of names,
 * the target it was opened over, and a handled flag. ContextMenuArgs makes the collection and the
 * target once, in its constructor, and gives out those same objects on each request. The host may
 * remove items or set the flag, and the code that raised the event reads the outcome through
 * names() and handled().
 */
#include "context_menu_args.h"

#include "text.h"

namespace stand_in {

namespace {

// Both get_Label and get_Kind compare with this. The names "copy" and "separator" give a command
// labelled "copy" and a separator with an empty label, though get_Name still returns "separator".
constexpr char kSeparator[] = "separator";

// Follows COM's rule for out parameters: the caller gets a reference of its own and has to release
// it. `object` must not be null, as only `out` is checked.
template <class T>
HRESULT give_object(const vellmoor::win32::ComPtr<T>& object, T** out) {
  if (!out) return E_POINTER;
  object->AddRef();
  *out = object.get();
  return S_OK;
}

}  // namespace

MenuItem::MenuItem(std::string name)
    : Object("ICoreWebView2ContextMenuItem", {IID_ICoreWebView2ContextMenuItem}),
      m_name(std::move(name)) {}

HRESULT MenuItem::get_Name(LPWSTR* out) {
  STAND_IN_ENTER("get_Name");
  return give_string(m_name, out);
}

HRESULT MenuItem::get_Label(LPWSTR* out) {
  STAND_IN_ENTER("get_Label");
  return give_string(m_name == kSeparator ? "" : m_name, out);
}

HRESULT MenuItem::get_Kind(COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND* out) {
  STAND_IN_ENTER("get_Kind");
  if (!out) return E_POINTER;
  *out = m_name == kSeparator ? COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR
                              : COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_COMMAND;
  return S_OK;
}

MenuItems::MenuItems(const std::vector<std::string>& names)
    : Object("ICoreWebView2ContextMenuItemCollection",
             {IID_ICoreWebView2ContextMenuItemCollection}) {
  for (const std::string& name : names)
    m_items.push_back(vellmoor::win32::ComPtr<MenuItem>::adopt(new MenuItem(name)));
}

HRESULT MenuItems::get_Count(UINT32* out) {
  STAND_IN_ENTER("get_Count");
  if (!out) return E_POINTER;
  *out = static_cast<UINT32>(m_items.size());
  return S_OK;
}

HRESULT MenuItems::GetValueAtIndex(UINT32 at, ICoreWebView2ContextMenuItem** out) {
  STAND_IN_ENTER("GetValueAtIndex");
  if (!out) return E_POINTER;
  // With three items the indices 0 to 2 are valid and 3 is refused; an empty menu refuses every
  // index.
  if (at >= m_items.size()) return E_INVALIDARG;
  m_items[at]->AddRef();
  *out = m_items[at].get();
  return S_OK;
}

HRESULT MenuItems::RemoveValueAtIndex(UINT32 at) {
  STAND_IN_ENTER("RemoveValueAtIndex");
  if (at >= m_items.size()) return E_INVALIDARG;
  // Later items move down by one: removing 1 from [a, b, c] leaves c at 1. A loop that removes as
  // it goes must run backwards, or stay at the same index after a removal.
  m_items.erase(m_items.begin() + at);
  return S_OK;
}

std::vector<std::string> MenuItems::names() const {
  std::vector<std::string> left;
  for (const auto& item : m_items) left.push_back(item->name());
  return left;
}

MenuTarget::MenuTarget(bool selection, std::string page)
    : Object("ICoreWebView2ContextMenuTarget", {IID_ICoreWebView2ContextMenuTarget}),
      m_selection(selection),
      m_page(std::move(page)) {}

HRESULT MenuTarget::get_Kind(COREWEBVIEW2_CONTEXT_MENU_TARGET_KIND* out) {
  STAND_IN_ENTER("get_Kind");
  if (!out) return E_POINTER;
  *out = m_selection ? COREWEBVIEW2_CONTEXT_MENU_TARGET_KIND_SELECTED_TEXT
                     : COREWEBVIEW2_CONTEXT_MENU_TARGET_KIND_PAGE;
  return S_OK;
}

HRESULT MenuTarget::get_PageUri(LPWSTR* out) {
  STAND_IN_ENTER("get_PageUri");
  return give_string(m_page, out);
}

HRESULT MenuTarget::get_HasSelection(BOOL* out) {
  STAND_IN_ENTER("get_HasSelection");
  if (!out) return E_POINTER;
  *out = m_selection;
  return S_OK;
}

// `page` is copied into the target, not moved, because the deferral's text is built from it
// afterwards.
ContextMenuArgs::ContextMenuArgs(const std::vector<std::string>& names, bool selection,
                                 std::string page)
    : Object("ICoreWebView2ContextMenuRequestedEventArgs",
             {IID_ICoreWebView2ContextMenuRequestedEventArgs}),
      m_items(vellmoor::win32::ComPtr<MenuItems>::adopt(new MenuItems(names))),
      m_target(vellmoor::win32::ComPtr<MenuTarget>::adopt(new MenuTarget(selection, page))),
      m_deferral("ContextMenuRequested on " + page) {}

HRESULT ContextMenuArgs::get_MenuItems(ICoreWebView2ContextMenuItemCollection** out) {
  STAND_IN_ENTER("get_MenuItems");
  // Converted to the interface pointer first, so that give_object deduces the same T from both of
  // its arguments.
  ICoreWebView2ContextMenuItemCollection* items = m_items.get();
  return give_object(vellmoor::win32::ComPtr(items), out);
}

HRESULT ContextMenuArgs::get_ContextMenuTarget(ICoreWebView2ContextMenuTarget** out) {
  STAND_IN_ENTER("get_ContextMenuTarget");
  ICoreWebView2ContextMenuTarget* target = m_target.get();
  return give_object(vellmoor::win32::ComPtr(target), out);
}

HRESULT ContextMenuArgs::put_Handled(BOOL handled) {
  STAND_IN_ENTER("put_Handled");
  // Only stored: nothing is shown or suppressed here.
  m_handled = handled;
  return S_OK;
}

HRESULT ContextMenuArgs::get_Handled(BOOL* out) {
  STAND_IN_ENTER("get_Handled");
  if (!out) return E_POINTER;
  *out = m_handled;
  return S_OK;
}

HRESULT ContextMenuArgs::GetDeferral(ICoreWebView2Deferral** out) {
  return m_deferral.get(out);
}

}  // namespace stand_in
