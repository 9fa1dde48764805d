// TListBox and its lines: the window's styles, the items kept across a new
// window, owner drawing and measuring, and the selection.
#include "platform/controls/ListBox.h"

#include <algorithm>

#include "platform/controls/CanvasDcScope.h"
#include "platform/controls/ListWindowLines.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/text/CodePage.h"

namespace plat {

// ---- TListBoxStrings ----

int TListBoxStrings::Count() const {
  // Asks the window every time and caches nothing. In a virtual list the window's count is the one
  // given by LB_SETCOUNT.
  return static_cast<int>(SendMessageW(listBox_.Handle(), LB_GETCOUNT, 0, 0));
}

// Valid indexes run from 0 to Count()-1; anything else raises the list index error.
void TListBoxStrings::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) ThrowListIndexError(index);
}

// A virtual list asks OnData for the line, and the line stays empty if there is no handler. Get
// itself checks no index.
std::string TListBoxStrings::Get(int index) const {
  if (listBox_.IsVirtual()) {
    std::string text;
    if (listBox_.OnData) listBox_.OnData(&listBox_, index, text);
    return text;
  }
  return ListWindowText(listBox_.Handle(), kListBoxMessages, index);
}

// A virtual list returns OnDataObject's pointer, or null without a handler. Otherwise it returns
// the item data stored in the window, after an index check.
void* TListBoxStrings::GetObject(int index) const {
  if (listBox_.IsVirtual()) {
    void* object = nullptr;
    if (listBox_.OnDataObject) listBox_.OnDataObject(&listBox_, index, object);
    return object;
  }
  CheckIndex(index);
  return listBox_.GetItemData(index);
}

// A virtual list has no item data of its own, so the object is dropped.
void TListBoxStrings::PutObject(int index, void* object) {
  if (listBox_.IsVirtual()) return;
  CheckIndex(index);
  listBox_.SetItemData(index, object);
}

// Returns -1 for a virtual list; otherwise it returns whatever AddListWindowText reports for the
// window.
int TListBoxStrings::Add(const std::string& s) {
  if (listBox_.IsVirtual()) return -1;
  return AddListWindowText(listBox_.Handle(), kListBoxMessages, s);
}

// Count itself is a valid index and appends at the end; anything beyond it raises.
void TListBoxStrings::Insert(int index, const std::string& s) {
  if (listBox_.IsVirtual()) return;
  if (index < 0 || index > Count()) ThrowListIndexError(index);
  InsertListWindowText(listBox_.Handle(), kListBoxMessages, index, s);
}

void TListBoxStrings::Put(int index, const std::string& s) {
  // A virtual list's lines are the owner's: there is nothing to replace.
  if (listBox_.IsVirtual()) return;
  CheckIndex(index);
  // The selection is read first because deleting and inserting the line clears it; it is restored
  // at the end.
  const int selected = listBox_.ItemIndex();
  const LPARAM data = listBox_.InternalGetItemData(index);
  // The record stays with the line: cleared first so that deleting the old
  // line does not free it.
  listBox_.InternalSetItemData(index, 0);
  listBox_.DeleteString(index);
  // Insert puts the new text back at the same index, and the saved record is then given back to
  // it.
  Insert(index, s);
  listBox_.InternalSetItemData(index, data);
  listBox_.SetItemIndex(selected);
}

void TListBoxStrings::Delete(int index) {
  CheckIndex(index);
  listBox_.DeleteString(index);
}

// A virtual list keeps its count: only SetCount changes it.
void TListBoxStrings::Clear() {
  // Runs only on a list that holds its own lines.
  if (!listBox_.IsVirtual()) listBox_.ResetContent();
}

// Put keeps each index's data with the index, not with the text. The data pair is therefore
// swapped explicitly afterwards. For example, exchanging 0 and 4 gives "zero"'s data to index 4
// and "four"'s data to index 0.
void TListBoxStrings::Exchange(int index1, int index2) {
  if (listBox_.IsVirtual()) return;
  CheckIndex(index1);
  CheckIndex(index2);
  if (index1 == index2) return;
  UpdateGuard guard(*this);
  const int selected = listBox_.ItemIndex();
  const std::string text1 = Get(index1), text2 = Get(index2);
  const LPARAM data1 = listBox_.InternalGetItemData(index1), data2 = listBox_.InternalGetItemData(index2);
  Put(index1, text2);
  Put(index2, text1);
  listBox_.InternalSetItemData(index1, data2);
  listBox_.InternalSetItemData(index2, data1);
  // The selection follows its line to the other index.
  if (selected == index1)
    listBox_.SetItemIndex(index2);
  else if (selected == index2)
    listBox_.SetItemIndex(index1);
}

// Uses the same clear-delete-insert order as Put, so that deleting the line does not free its
// record. Example: moving 3 to 1 removes THREE from index 3 and reinserts it at index 1.
void TListBoxStrings::Move(int curIndex, int newIndex) {
  if (listBox_.IsVirtual()) return;
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  if (curIndex == newIndex) return;
  UpdateGuard guard(*this);
  const std::string text = Get(curIndex);
  const LPARAM data = listBox_.InternalGetItemData(curIndex);
  listBox_.InternalSetItemData(curIndex, 0);
  listBox_.DeleteString(curIndex);
  Insert(newIndex, text);
  listBox_.InternalSetItemData(newIndex, data);
}

int TListBoxStrings::IndexOf(const std::string& s) const {
  // A virtual list can only search through the owner's OnDataFind, and returns -1 without it.
  if (listBox_.IsVirtual()) return listBox_.OnDataFind ? listBox_.OnDataFind(&listBox_, s) : -1;
  return FindListWindowText(listBox_.Handle(), kListBoxMessages, AnsiToWide(s));
}

void TListBoxStrings::SetUpdateState(bool updating) {
  // The list box keeps its own redraw switch; its visibility stays.
  if (listBox_.HandleAllocated()) SendMessageW(listBox_.Handle(), WM_SETREDRAW, !updating, 0);
  // Ending an update invalidates the box, so that lines changed while redraw was off get painted.
  if (!updating) listBox_.Invalidate();
}

// ---- TListBox ----

TListBox::TListBox(TComponent* owner) : TWinControl(owner) {
  // The window reports clicks and double clicks itself (LBN_SELCHANGE and
  // LBN_DBLCLK); the mouse messages must not fire them a second time.
  SetControlStyle(0);
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
}

// Every field read here is a creation style, so each setter that changes one must call RecreateWnd
// for the change to take effect.
void TListBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"LISTBOX";
  params.Style |= WS_VSCROLL | LBS_NOTIFY;
  params.ExStyle |= WS_EX_CLIENTEDGE;
  // A virtual list has no strings of its own (LBS_NODATA) and is drawn by its owner at a fixed
  // height. This covers lbVirtualOwnerDraw as well.
  if (IsVirtual())
    params.Style |= LBS_OWNERDRAWFIXED | LBS_NODATA;
  else
    params.Style |= LBS_HASSTRINGS;
  if (style_ == lbOwnerDrawFixed) params.Style |= LBS_OWNERDRAWFIXED;
  if (style_ == lbOwnerDrawVariable) params.Style |= LBS_OWNERDRAWVARIABLE;
  // LBS_NODATA cannot be combined with LBS_SORT, so a virtual list is never sorted.
  if (sorted_ && !IsVirtual()) params.Style |= LBS_SORT;
  if (multiSelect_) params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (!integralHeight_) params.Style |= LBS_NOINTEGRALHEIGHT;
  if (columns_ != 0) params.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
  if (tabWidth_ != 0) params.Style |= LBS_USETABSTOPS;
}

void TListBox::CreateWnd() {
  TWinControl::CreateWnd();
  // The window measures a fixed height while it is being made, before the
  // measuring request can reach this object; the height is set again here.
  if (GetWindowLongPtrW(Handle(), GWL_STYLE) & LBS_OWNERDRAWFIXED)
    SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, itemHeight_);
  // A single tab stop makes the window put stops at every multiple of tabWidth_ dialog units.
  if (tabWidth_ != 0) {
    INT stop = tabWidth_;
    SendMessageW(Handle(), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
  }
  SetColumnWidth();
  // A virtual count set before the window existed, or kept from the last.
  if (IsVirtual() && virtualCount_ > 0) SendMessageW(Handle(), LB_SETCOUNT, static_cast<WPARAM>(virtualCount_), 0);
  // saved_ is filled only by DestroyWnd. It is taken out and reset so that it is restored just
  // once.
  if (!saved_) return;
  SavedItems saved = std::move(*saved_);
  saved_.reset();
  // A virtual window gets no lines back, but its top and selected indexes are still restored.
  if (!IsVirtual()) AddListWindowLines(Handle(), kListBoxMessages, saved.texts, saved.data);
  SetTopIndex(saved.topIndex);
  SetItemIndex(saved.itemIndex);
}

// Keeps the lines, the item data, the top index and the selected index for the next CreateWnd.
// Nothing is kept when the window is empty.
void TListBox::DestroyWnd() {
  if (HandleAllocated()) {
    const int count = Count();
    // What the window itself holds decides: a style just changed has not
    // reached it yet.
    const bool windowHoldsLines = (GetWindowLongPtrW(Handle(), GWL_STYLE) & LBS_NODATA) == 0;
    if (count > 0) {
      SavedItems saved;
      // A window with LBS_NODATA has no lines to read, so only the indexes are saved.
      for (int i = 0; windowHoldsLines && i < count; ++i) {
        saved.texts.push_back(items_.Strings(i));
        saved.data.push_back(InternalGetItemData(i));
      }
      saved.topIndex = TopIndex();
      saved.itemIndex = ItemIndex();
      saved_ = std::move(saved);
    }
  }
  canvas_.FreeHandle();
  TWinControl::DestroyWnd();
}

int TListBox::ItemIndex() {
  // With multiple selection the caret item counts as the item index. LB_ERR, meaning nothing is
  // selected, becomes -1.
  const LRESULT index = SendMessageW(Handle(), multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

void TListBox::SetItemIndex(int value) {
  // Skipping an unchanged value avoids a needless message to the window.
  if (ItemIndex() == value) return;
  if (multiSelect_)
    SendMessageW(Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(value), FALSE);
  else
    SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

bool TListBox::Selected(int index) {
  const LRESULT state = SendMessageW(Handle(), LB_GETSEL, static_cast<WPARAM>(index), 0);
  // LB_ERR here means the index is outside the list.
  if (state == LB_ERR) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return state != 0;
}

void TListBox::SetSelected(int index, bool value) {
  if (multiSelect_) {
    // Index -1 would mean every item to the window.
    if (index < 0 || SendMessageW(Handle(), LB_SETSEL, value, static_cast<LPARAM>(index)) == LB_ERR)
      throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  } else if (value) {
    SetItemIndex(index);
  } else if (ItemIndex() == index) {
    SetItemIndex(-1);
  }
}

int TListBox::SelCount() {
  // In single selection the count is 1 when an item is chosen and 0 otherwise.
  if (!multiSelect_) return ItemIndex() >= 0 ? 1 : 0;
  return static_cast<int>(SendMessageW(Handle(), LB_GETSELCOUNT, 0, 0));
}

void TListBox::ClearSelection() {
  // In multiple selection, an index of -1 to LB_SETSEL clears every item at once.
  if (multiSelect_)
    SendMessageW(Handle(), LB_SETSEL, FALSE, -1);
  else
    SetItemIndex(-1);
}

int TListBox::TopIndex() { return static_cast<int>(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0)); }

void TListBox::SetTopIndex(int value) {
  if (TopIndex() != value) SendMessageW(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(value), 0);
}

int TListBox::ItemAtPos(TPoint point, bool existing) {
  // Points outside the client area match no item.
  if (!ClientRect().Contains(point)) return -1;
  const LRESULT hit = SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(point.X, point.Y));
  // A nonzero high word means the point lies beyond the last item. existing then chooses between
  // -1 and Count, the position after the end.
  if (HIWORD(hit) == 0) return LOWORD(hit);
  return existing ? -1 : Count();
}

TRect TListBox::ItemRect(int index) {
  RECT r{};
  if (SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    return TRect{};
  return FromRECT(r);
}

void TListBox::SetStyle(TListBoxStyle value) {
  if (style_ == value) return;
  // Clear must run before style_ changes, because Clear does nothing once IsVirtual is true. Saved
  // lines are dropped so that the new window starts with only its count.
  if (value == lbVirtual || value == lbVirtualOwnerDraw) {
    if (HandleAllocated()) items_.Clear();
    saved_.reset();
    sorted_ = false;
  }
  style_ = value;
  RecreateWnd();
}

void TListBox::SetItems(const TStrings& value) {
  // The style is changed before Assign, because a virtual list ignores every Add.
  if (style_ == lbVirtual) SetStyle(lbStandard);
  if (style_ == lbVirtualOwnerDraw) SetStyle(lbOwnerDrawFixed);
  items_.Assign(&value);
}

void TListBox::SetCount(int value) {
  if (!IsVirtual()) throw Exception("Listbox (" + Name() + ") style must be virtual in order to set Count");
  if (HandleAllocated()) {
    // The count is sent to the window only when one exists; otherwise CreateWnd sends it later.
    const LRESULT result = SendMessageW(Handle(), LB_SETCOUNT, static_cast<WPARAM>(value), 0);
    if (result == LB_ERR || result == LB_ERRSPACE) throw Exception("Error setting " + Name() + ".Count");
  }
  // Stored only after the window has accepted it, so a refused count leaves the old value in
  // place.
  virtualCount_ = value;
}

void TListBox::SetColumns(int value) {
  if (columns_ == value) return;
  // Only a change between zero and nonzero columns toggles LBS_MULTICOLUMN and needs a new window.
  const bool multiColumnChanges = (columns_ == 0) != (value == 0);
  columns_ = value;
  if (multiColumnChanges)
    RecreateWnd();
  else
    SetColumnWidth();
}

void TListBox::SetColumnWidth() {
  if (columns_ <= 0 || Width() <= 0 || !HandleAllocated()) return;
  // The width is shared between the columns. For example, 2 columns in a box 200 wide give
  // (2+200-3)/2 = 99, and the result is never less than 1.
  const int width = std::max((columns_ + Width() - 3) / columns_, 1);
  SendMessageW(Handle(), LB_SETCOLUMNWIDTH, static_cast<WPARAM>(width), 0);
}

void TListBox::SetTabWidth(int value) {
  value = std::max(value, 0);
  if (tabWidth_ == value) return;
  tabWidth_ = value;
  RecreateWnd();
}

void TListBox::SetIntegralHeight(bool value) {
  if (integralHeight_ == value) return;
  integralHeight_ = value;
  RecreateWnd();
  // Changing integral height can change the window's height, so the parent lays out its controls
  // again.
  if (Parent()) Parent()->AlignControls();
}

void TListBox::SetSorted(bool value) {
  if (sorted_ == value) return;
  sorted_ = value;
  RecreateWnd();
}

void TListBox::SetMultiSelect(bool value) {
  if (multiSelect_ == value) return;
  multiSelect_ = value;
  RecreateWnd();
}

void TListBox::SetExtendedSelect(bool value) {
  if (extendedSelect_ == value) return;
  extendedSelect_ = value;
  // The extended flag only takes effect in multiple selection; otherwise the window stays as it
  // is.
  if (multiSelect_) RecreateWnd();
}

int TListBox::ItemHeight() {
  // A standard window measures its own items; owner-drawn styles use itemHeight_.
  if (HandleAllocated() && !(GetWindowLongPtrW(Handle(), GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
    return static_cast<int>(SendMessageW(Handle(), LB_GETITEMHEIGHT, 0, 0));
  return itemHeight_;
}

void TListBox::SetItemHeight(int value) {
  // Values of zero or less are ignored.
  if (value <= 0 || value == itemHeight_) return;
  itemHeight_ = value;
  if (!HandleAllocated()) return;
  // Read from the window: a descendant may draw its items itself whatever
  // the style says.
  const LONG_PTR windowStyle = GetWindowLongPtrW(Handle(), GWL_STYLE);
  if (windowStyle & LBS_OWNERDRAWVARIABLE) {
    // Every item is measured again as the new window takes it.
    RecreateWnd();
  } else if (windowStyle & LBS_OWNERDRAWFIXED) {
    SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, value);
    Invalidate();
  }
}

void* TListBox::GetItemData(int index) { return reinterpret_cast<void*>(InternalGetItemData(index)); }

void TListBox::SetItemData(int index, void* data) { InternalSetItemData(index, reinterpret_cast<LPARAM>(data)); }

// The raw LPARAM lets the string list carry a line's record across a delete and insert.
LPARAM TListBox::InternalGetItemData(int index) {
  return SendMessageW(Handle(), LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

void TListBox::InternalSetItemData(int index, LPARAM data) {
  SendMessageW(Handle(), LB_SETITEMDATA, static_cast<WPARAM>(index), data);
}

void TListBox::DeleteString(int index) { SendMessageW(Handle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0); }

void TListBox::ResetContent() { SendMessageW(Handle(), LB_RESETCONTENT, 0, 0); }

void TListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  // Without a handler the item is filled, then its text is drawn if the index names an existing
  // line.
  canvas_.FillRect(rect);
  if (index < Count()) {
    DrawListItemText(canvas_, rect, items_.Strings(index));
  }
}

void TListBox::SetItemColours(int index, TOwnerDrawState state) {
  // Selected colours apply only to a real item that has odSelected set.
  SetListItemColours(canvas_, Font(), Color(), index >= 0 && (state & odSelected));
}

void TListBox::MeasureItem(int index, int& height) {
  // Without a handler, height keeps the value it came in with.
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TListBox::HandleDrawItem(TMessage& message) {
  auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
  const auto state = static_cast<TOwnerDrawState>(LOWORD(item.itemState));
  const int index = static_cast<int>(item.itemID);
  const TRect rect = FromRECT(item.rcItem);
  CanvasDcScope scope(canvas_, item.hDC);
  SetItemColours(index, state);
  // An itemID of -1 comes for an empty list that still needs its focus drawn, so only the
  // rectangle is filled.
  if (index >= 0)
    DrawItem(index, rect, state);
  else
    canvas_.FillRect(rect);
  if (state & odFocused) canvas_.DrawFocusRect(rect);
  message.Result = TRUE;
}

void TListBox::HandleMeasureItem(TMessage& message) {
  auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
  // Fixed styles report itemHeight_; only lbOwnerDrawVariable asks MeasureItem. The answer is kept
  // at 1 or more.
  int height = itemHeight_;
  if (style_ == lbOwnerDrawVariable) MeasureItem(static_cast<int>(item.itemID), height);
  item.itemHeight = static_cast<UINT>(std::max(height, 1));
  message.Result = TRUE;
}

void TListBox::HandleCommand(TMessage& message) {
  // Only selection-change and double-click notifications become events; that is why the
  // constructor turns off the mouse-driven ones.
  switch (HIWORD(message.WParam)) {
    case LBN_SELCHANGE: return Click();
    case LBN_DBLCLK: return DblClick();
    default: return;
  }
}

void TListBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CN_DRAWITEM: return HandleDrawItem(message);
    case CN_MEASUREITEM: return HandleMeasureItem(message);
    case CN_COMMAND: return HandleCommand(message);
    case WM_SIZE:
      // The base handler runs first so that Width is current when the column width is worked out
      // again.
      TWinControl::Dispatch(message);
      SetColumnWidth();
      return;
    default: return TWinControl::Dispatch(message);
  }
}

}  // namespace plat
