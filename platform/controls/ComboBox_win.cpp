// TComboBox and its lines: the window's styles, the items kept across a new
// window, the user's choices, owner drawing and the open list's height.
#include "platform/controls/ComboBox.h"

#include <algorithm>

#include "platform/classes/PropertyTable.h"
#include "platform/controls/CanvasDcScope.h"
#include "platform/controls/ListWindowLines.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/text/CodePage.h"

namespace plat {

// Stored by name (a form's stored properties).
QV_PUBLISHED_PROPERTIES(TComboBox, TComponent) {
  // ItemIndex asks the window and is not const, so the getter casts const away to read it.
  props.Add(
      "ItemIndex", TypeInteger(), [](const TComboBox& box) { return const_cast<TComboBox&>(box).ItemIndex(); },
      [](TComboBox& box, int value) { box.SetItemIndex(value); });
}

// ---- TComboBoxStrings ----

HWND TComboBoxStrings::Window() const { return comboBox_.Handle(); }

// The count always comes from the window; the items keep no copy of their own while a window
// exists.
int TComboBoxStrings::Count() const { return static_cast<int>(SendMessageW(Window(), CB_GETCOUNT, 0, 0)); }

// Valid indexes run from 0 to Count() - 1: with three lines, 3 throws.
void TComboBoxStrings::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) ThrowListIndexError(index);
}

std::string TComboBoxStrings::Get(int index) const { return ListWindowText(Window(), kComboBoxMessages, index); }

void* TComboBoxStrings::GetObject(int index) const {
  CheckIndex(index);
  return reinterpret_cast<void*>(SendMessageW(Window(), CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void TComboBoxStrings::PutObject(int index, void* object) {
  CheckIndex(index);
  SendMessageW(Window(), CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(object));
}

int TComboBoxStrings::Add(const std::string& s) { return AddListWindowText(Window(), kComboBoxMessages, s); }

// Insert also takes Count() itself, which appends: with two lines, 2 is taken and 3 throws.
void TComboBoxStrings::Insert(int index, const std::string& s) {
  if (index < 0 || index > Count()) ThrowListIndexError(index);
  InsertListWindowText(Window(), kComboBoxMessages, index, s);
}

void TComboBoxStrings::Delete(int index) {
  CheckIndex(index);
  SendMessageW(Window(), CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void TComboBoxStrings::Clear() {
  // The edit of a drop-down box keeps its text unless told otherwise.
  const std::u16string text = comboBox_.Text();
  SendMessageW(Window(), CB_RESETCONTENT, 0, 0);
  // A drop-down list's text follows its choice, which the reset cleared, so only an editable box
  // gets its text back.
  if (!comboBox_.IsList()) SetWindowTextW(Window(), reinterpret_cast<const wchar_t*>(text.c_str()));
}

int TComboBoxStrings::IndexOf(const std::string& s) const {
  return FindListWindowText(Window(), kComboBoxMessages, AnsiToWide(s));
}

// Only the end of an update repaints; its start does nothing.
void TComboBoxStrings::SetUpdateState(bool updating) {
  if (!updating) comboBox_.Invalidate();
}

// ---- TComboBox ----

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  // The window reports the user's choices itself.
  SetControlStyle(0);
  // The default size of a closed box, 145 by 21.
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
}

// CBS_HASSTRINGS keeps the texts in the window even for the owner-drawn styles, so CB_GETLBTEXT
// and the items work the same for every style.
void TComboBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"COMBOBOX";
  params.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL;
  switch (style_) {
    case csDropDown: params.Style |= CBS_DROPDOWN; break;
    case csDropDownList: params.Style |= CBS_DROPDOWNLIST; break;
    case csOwnerDrawFixed: params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED; break;
    case csOwnerDrawVariable: params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE; break;
  }
  if (sorted_) params.Style |= CBS_SORT;
}

void TComboBox::CreateWnd() {
  TWinControl::CreateWnd();
  // The window measures its heights while it is being made, before the
  // measuring request can reach this object; they are set again here.
  if (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable) {
    // Index -1 sets the height of the closed box's own field, and 0 that of the list items; the
    // variable style measures each item as it is added instead.
    SendMessageW(Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight_);
    if (style_ == csOwnerDrawFixed) SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, itemHeight_);
  }
  // saved_ holds items only when DestroyWnd ran over an existing window; the first window starts
  // empty.
  if (!saved_) return;
  // Taken out of saved_ before anything is restored, so saved_ is empty again for the next
  // DestroyWnd and the items go back once.
  SavedItems saved = std::move(*saved_);
  saved_.reset();
  AddListWindowLines(Handle(), kComboBoxMessages, saved.texts, saved.data);
  // The choice goes back as an index, so under a new sort order it may fall on another line; only
  // an editable box with nothing chosen gets its free text back.
  if (saved.itemIndex >= 0)
    SetItemIndex(saved.itemIndex);
  else if (!IsList())
    SetWindowTextW(Handle(), reinterpret_cast<const wchar_t*>(saved.text.c_str()));
}

// Copies each line's text and data, the choice and the text out of the window before it goes; a
// box whose window was never made saves nothing.
void TComboBox::DestroyWnd() {
  if (HandleAllocated()) {
    SavedItems saved;
    const int count = items_.Count();
    for (int i = 0; i < count; ++i) {
      saved.texts.push_back(items_.Strings(i));
      saved.data.push_back(SendMessageW(Handle(), CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    }
    saved.itemIndex = ItemIndex();
    saved.text = Text();
    saved_ = std::move(saved);
  }
  canvas_.FreeHandle();
  TWinControl::DestroyWnd();
}

int TComboBox::ItemIndex() {
  const LRESULT index = SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
  // CB_ERR means nothing is chosen and becomes -1.
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void TComboBox::SetItemIndex(int value) {
  // The message is sent only when the choice differs; -1 clears the choice.
  if (ItemIndex() != value) SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

void TComboBox::SetText(const std::u16string& value) {
  if (!IsList()) return TWinControl::SetText(value);
  // No matching line gives -1, which clears the choice and with it the shown text.
  SetItemIndex(FindListWindowText(Handle(), kComboBoxMessages, value));
}

void TComboBox::SetStyle(TComboBoxStyle value) {
  // Only a real change remakes the window; DestroyWnd and CreateWnd carry the items over.
  if (style_ == value) return;
  style_ = value;
  RecreateWnd();
}

void TComboBox::SetSorted(bool value) {
  if (sorted_ == value) return;
  sorted_ = value;
  RecreateWnd();
}

int TComboBox::ItemHeight() {
  // Plain styles take the height the window got from the font; owner-drawn styles, and any box
  // without a window yet, give the stored value.
  if ((style_ == csDropDown || style_ == csDropDownList) && HandleAllocated())
    return static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
  return itemHeight_;
}

void TComboBox::SetItemHeight(int value) {
  // Zero and negative heights are ignored.
  if (value <= 0 || value == itemHeight_) return;
  itemHeight_ = value;
  if (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable) RecreateWnd();
}

bool TComboBox::DroppedDown() { return SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }

void TComboBox::SetDroppedDown(bool value) { SendMessageW(Handle(), CB_SHOWDROPDOWN, value, 0); }

void TComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TComboBox::Select() {
  // An assigned OnSelect replaces OnChange for choices made in the list.
  if (OnSelect)
    OnSelect(this);
  else
    Change();
}

// The system sizes the open list from the height the window was given, so
// that height is set to DropDownCount rows just before the list opens.
void TComboBox::FitDropDown() {
  // At least one row, so an empty list still opens one row high; 20 lines with DropDownCount 8
  // give 8 rows.
  const int rows = std::clamp(items_.Count(), 1, dropDownCount_);
  int listHeight = 0;
  // Variable rows differ, so the heights of the first rows lines are summed: 12, 16 and 20 give
  // 48.
  if (style_ == csOwnerDrawVariable) {
    for (int i = 0; i < rows; ++i)
      listHeight += static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0));
  } else {
    listHeight = rows * static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
  }
  RECT closed;
  GetWindowRect(Handle(), &closed);
  // The new height is the closed height plus the list plus 2: a 21-high box showing 5 rows of 16
  // becomes 21 + 80 + 2 = 103; position, z-order and painting are left alone.
  SetWindowPos(Handle(), nullptr, 0, 0, closed.right - closed.left, closed.bottom - closed.top + listHeight + 2,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void TComboBox::HandleCommand(TMessage& message) {
  switch (HIWORD(message.WParam)) {
    case CBN_SELCHANGE: {
      // The edit of a drop-down box shows the choice only after this
      // notification; the handlers read the new text already.
      if (const int index = ItemIndex(); !IsList() && index >= 0) {
        const std::u16string text = AnsiToWide(items_.Strings(index));
        SetWindowTextW(Handle(), reinterpret_cast<const wchar_t*>(text.c_str()));
      }
      // OnClick runs before OnSelect or OnChange.
      Click();
      return Select();
    }
    // Only typing in the edit reports CBN_EDITCHANGE; choices from the list come as CBN_SELCHANGE.
    case CBN_EDITCHANGE: return Change();
    case CBN_DROPDOWN:
      // The height is fitted before OnDropDown runs, so the handler sees the list already sized.
      FitDropDown();
      if (OnDropDown) OnDropDown(this);
      return;
    default: return;
  }
}

void TComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  canvas_.FillRect(rect);
  // Index -1, the closed box with nothing chosen, gets only the filled background.
  if (index >= 0 && index < items_.Count()) {
    DrawListItemText(canvas_, rect, items_.Strings(index));
  }
}

void TComboBox::MeasureItem(int index, int& height) {
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TComboBox::HandleDrawItem(TMessage& message) {
  auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
  // Only the low word of itemState is taken as TOwnerDrawState bits.
  const auto state = static_cast<TOwnerDrawState>(LOWORD(item.itemState));
  const TRect rect = FromRECT(item.rcItem);
  CanvasDcScope scope(canvas_, item.hDC);
  // The colours are set before DrawItem, so both the handler and the default drawing start from
  // the selection's colours when the item is selected.
  SetListItemColours(canvas_, Font(), Color(), state & odSelected);
  DrawItem(static_cast<int>(item.itemID), rect, state);
  // The focus rectangle goes on top, after whatever the handler drew.
  if (state & odFocused) canvas_.DrawFocusRect(rect);
  message.Result = TRUE;
}

void TComboBox::HandleMeasureItem(TMessage& message) {
  auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
  // Starts from itemHeight_, so the fixed style and the closed box get ItemHeight; only list items
  // of the variable style are asked through MeasureItem.
  int height = itemHeight_;
  const int index = static_cast<int>(item.itemID);
  if (style_ == csOwnerDrawVariable && index >= 0) MeasureItem(index, height);
  // A handler's zero or negative height becomes 1.
  item.itemHeight = static_cast<UINT>(std::max(height, 1));
  message.Result = TRUE;
}

void TComboBox::Dispatch(TMessage& message) {
  // Command, drawing and measuring notifications are handled here; every other message goes to
  // TWinControl.
  switch (message.Msg) {
    case CN_COMMAND: return HandleCommand(message);
    case CN_DRAWITEM: return HandleDrawItem(message);
    case CN_MEASUREITEM: return HandleMeasureItem(message);
    default: return TWinControl::Dispatch(message);
  }
}

}  // namespace plat
