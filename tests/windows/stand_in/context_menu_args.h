// The arguments of ContextMenuRequested: the menu the page would show, as items the host may
// remove, and what the menu was asked for over.
#pragma once

#include <string>
#include <vector>

#include "com_object.h"
#include "deferral.h"
#include "platform/win32/com_ptr.h"

namespace stand_in {

// An item named "separator" is a separator; any other name is a command.
class MenuItem final : public Object<ICoreWebView2ContextMenuItem> {
 public:
  // The name alone decides the item's label and kind.
  explicit MenuItem(std::string name);
  HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_Label(LPWSTR* out) override;
  STAND_IN_NOT_IMPLEMENTED(get_CommandId, INT32*)
  STAND_IN_NOT_IMPLEMENTED(get_ShortcutKeyDescription, LPWSTR*)
  STAND_IN_NOT_IMPLEMENTED(get_Icon, IStream**)
  HRESULT STDMETHODCALLTYPE get_Kind(COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND* out) override;
  STAND_IN_NOT_IMPLEMENTED(put_IsEnabled, BOOL)
  STAND_IN_NOT_IMPLEMENTED(get_IsEnabled, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(put_IsChecked, BOOL)
  STAND_IN_NOT_IMPLEMENTED(get_IsChecked, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(get_Children, ICoreWebView2ContextMenuItemCollection**)
  STAND_IN_NOT_IMPLEMENTED(add_CustomItemSelected, ICoreWebView2CustomItemSelectedEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_CustomItemSelected, EventRegistrationToken)

  const std::string& name() const { return m_name; }

 private:
  // Set at construction and not changed afterwards, so an item cannot turn from a command into a
  // separator.
  std::string m_name;
};

// A menu the host can shorten but not extend, since InsertValueAtIndex is not implemented. Indices
// refer to the list as it stands now, after earlier removals.
class MenuItems final : public Object<ICoreWebView2ContextMenuItemCollection> {
 public:
  // Makes one item for each name, in the order given. Repeated names become separate items, and an
  // empty list gives an empty menu.
  explicit MenuItems(const std::vector<std::string>& names);
  HRESULT STDMETHODCALLTYPE get_Count(UINT32* out) override;
  HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT32 at, ICoreWebView2ContextMenuItem** out) override;
  HRESULT STDMETHODCALLTYPE RemoveValueAtIndex(UINT32 at) override;
  STAND_IN_NOT_IMPLEMENTED(InsertValueAtIndex, UINT32, ICoreWebView2ContextMenuItem*)

  std::vector<std::string> names() const;

 private:
  // Removing an entry drops only the collection's reference; an item the host fetched earlier
  // lives on through its own.
  std::vector<vellmoor::win32::ComPtr<MenuItem>> m_items;
};

// Tells the host whether the menu was opened over selected text or the bare page. The kind and
// HasSelection come from one flag, so they cannot disagree.
class MenuTarget final : public Object<ICoreWebView2ContextMenuTarget> {
 public:
  MenuTarget(bool selection, std::string page);
  HRESULT STDMETHODCALLTYPE get_Kind(COREWEBVIEW2_CONTEXT_MENU_TARGET_KIND* out) override;
  STAND_IN_NOT_IMPLEMENTED(get_IsEditable, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(get_IsRequestedForMainFrame, BOOL*)
  HRESULT STDMETHODCALLTYPE get_PageUri(LPWSTR* out) override;
  STAND_IN_NOT_IMPLEMENTED(get_FrameUri, LPWSTR*)
  STAND_IN_NOT_IMPLEMENTED(get_HasLinkUri, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(get_LinkUri, LPWSTR*)
  STAND_IN_NOT_IMPLEMENTED(get_HasLinkText, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(get_LinkText, LPWSTR*)
  STAND_IN_NOT_IMPLEMENTED(get_HasSourceUri, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(get_SourceUri, LPWSTR*)
  HRESULT STDMETHODCALLTYPE get_HasSelection(BOOL* out) override;
  STAND_IN_NOT_IMPLEMENTED(get_SelectionText, LPWSTR*)

 private:
  // A BOOL, as the interface hands it out; the constructor's bool becomes 0 or 1.
  BOOL m_selection;
  std::string m_page;
};

class ContextMenuArgs final : public Object<ICoreWebView2ContextMenuRequestedEventArgs> {
 public:
  ContextMenuArgs(const std::vector<std::string>& names, bool selection, std::string page);
  HRESULT STDMETHODCALLTYPE get_MenuItems(ICoreWebView2ContextMenuItemCollection** out) override;
  HRESULT STDMETHODCALLTYPE get_ContextMenuTarget(ICoreWebView2ContextMenuTarget** out) override;
  STAND_IN_NOT_IMPLEMENTED(get_Location, POINT*)
  STAND_IN_NOT_IMPLEMENTED(put_SelectedCommandId, INT32)
  STAND_IN_NOT_IMPLEMENTED(get_SelectedCommandId, INT32*)
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* out) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** out) override;

  // For the side that raises the event. The host may still change its answer while a deferral is
  // open, so handled() and names() are final only once that has completed.
  Deferrable& deferral() { return m_deferral; }
  // Any non-zero BOOL from the host counts as handled.
  bool handled() const { return m_handled; }
  // What is left after the host's removals, in menu order, as copies that later removals do not
  // touch.
  std::vector<std::string> names() const { return m_items->names(); }

 private:
  // Kept as the concrete type because names() is not part of the COM interface.
  vellmoor::win32::ComPtr<MenuItems> m_items;
  vellmoor::win32::ComPtr<MenuTarget> m_target;
  Deferrable m_deferral;
  // Stays FALSE unless the host calls put_Handled.
  BOOL m_handled = FALSE;
};

}  // namespace stand_in
