// TCheckListBox: the per-item records behind the checks, drawing the box
// column, and toggling by click and Space.
#include "platform/controls/CheckListBox.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/WinGeometry.h"

namespace plat {

namespace {

// OBM_CHECKBOXES, which the build's headers hide behind OEMRESOURCE.
constexpr int kObmCheckBoxes = 32759;

// One cell of the system's check box picture (4 columns, 3 rows of states).
TSize CheckBoxSize() {
  // Measured once for the life of the process: the system picture divided into its 4 by 3 cells,
  // or 13 by 13 if it cannot be loaded or read.
  static const TSize size = [] {
    UniqueHbitmap picture(LoadBitmapW(nullptr, MAKEINTRESOURCEW(kObmCheckBoxes)));
    BITMAP info{};
    if (picture && GetObjectW(picture.get(), sizeof(info), &info)) return TSize{info.bmWidth / 4, info.bmHeight / 3};
    return TSize{13, 13};
  }();
  return size;
}

}  // namespace

TCheckListBox::TCheckListBox(TComponent* owner) : TListBox(owner) {}

void TCheckListBox::CreateParams(TCreateParams& params) {
  TListBox::CreateParams(params);
  // The boxes are drawn with the items.
  if (!(params.Style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) params.Style |= LBS_OWNERDRAWFIXED;
}

void TCheckListBox::CheckIndex(int index) {
  // Valid indexes run from 0 to Count() - 1; anything else raises, with the index in the message.
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

TCheckListBox::ItemRecord* TCheckListBox::FindRecord(int index) {
  // The window's item data of the line is the record pointer itself; a line that never got one
  // holds zero and yields null.
  return reinterpret_cast<ItemRecord*>(InternalGetItemData(index));
}

TCheckListBox::ItemRecord& TCheckListBox::NeedRecord(int index) {
  CheckIndex(index);
  // Records are made lazily, only for lines whose state, enabled flag or object is set. records_
  // owns each one and the window holds its pointer, so the pointer moves with its line whenever
  // the window reorders lines.
  if (ItemRecord* record = FindRecord(index)) return *record;
  records_.push_back(std::make_unique<ItemRecord>());
  InternalSetItemData(index, reinterpret_cast<LPARAM>(records_.back().get()));
  return *records_.back();
}

void TCheckListBox::FreeRecord(ItemRecord* record) {
  // A linear search over all records; null, from a line without one, changes nothing.
  if (record) std::erase_if(records_, [record](const auto& owned) { return owned.get() == record; });
}

bool TCheckListBox::Checked(int index) {
  if (index < 0) return false;
  return State(index) == cbChecked;
}

void TCheckListBox::SetChecked(int index, bool value) {
  // The comparison goes through Checked, so false on a grayed item returns here, while true turns
  // it into cbChecked.
  if (Checked(index) == value) return;
  NeedRecord(index).state = value ? cbChecked : cbUnchecked;
  InvalidateCheck(index);
}

TCheckBoxState TCheckListBox::State(int index) {
  CheckIndex(index);
  const ItemRecord* record = FindRecord(index);
  return record ? record->state : cbUnchecked;
}

void TCheckListBox::SetState(int index, TCheckBoxState value) {
  if (State(index) == value) return;
  NeedRecord(index).state = value;
  InvalidateCheck(index);
}

bool TCheckListBox::ItemEnabled(int index) {
  CheckIndex(index);
  const ItemRecord* record = FindRecord(index);
  return !record || record->enabled;
}

void TCheckListBox::SetItemEnabled(int index, bool value) {
  if (ItemEnabled(index) == value) return;
  NeedRecord(index).enabled = value;
  const RECT item = ToRECT(ItemRect(index));
  // The whole item is invalidated, not just the box, since DrawItem also greys the text; the
  // background is erased unless the control is opaque.
  InvalidateRect(Handle(), &item, !(ControlStyle() & csOpaque));
}

void TCheckListBox::ToggleClickCheck(int index) {
  // The bounds test comes before ItemEnabled, which would raise, so the -1 that Space gives with
  // no selection is ignored. OnClickCheck follows every toggle of an enabled item.
  if (index < 0 || index >= Count() || !ItemEnabled(index)) return;
  switch (State(index)) {
    case cbUnchecked: SetState(index, allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(index, cbUnchecked); break;
    case cbGrayed: SetState(index, cbChecked); break;
  }
  ClickCheck();
}

void TCheckListBox::ClickCheck() {
  if (OnClickCheck) OnClickCheck(this);
}

// Objects of the lines live in the record, because the window's own item data holds the record
// pointer.
void* TCheckListBox::GetItemData(int index) {
  const ItemRecord* record = FindRecord(index);
  return record ? record->data : nullptr;
}

// Setting an object creates a record even for a line whose check was never touched.
void TCheckListBox::SetItemData(int index, void* data) { NeedRecord(index).data = data; }

void TCheckListBox::DeleteString(int index) {
  // Read before the line goes, because afterwards the same index names the next line.
  ItemRecord* record = FindRecord(index);
  TListBox::DeleteString(index);
  FreeRecord(record);
}

void TCheckListBox::ResetContent() {
  TListBox::ResetContent();
  records_.clear();
}

// A 13-pixel cell gives a 15-pixel column, leaving one pixel on each side once DrawCheck centres
// the box.
int TCheckListBox::CheckColumnWidth() const { return CheckBoxSize().cx + 2; }

TRect TCheckListBox::CheckRect(const TRect& itemRect) const {
  return TRect{itemRect.Left, itemRect.Top, itemRect.Left + CheckColumnWidth(), itemRect.Bottom};
}

void TCheckListBox::InvalidateCheck(int index) {
  // Inside an update bracket the whole list is drawn when it closes.
  if (!HandleAllocated() || Updating()) return;
  const TRect item = ItemRect(index);
  if (item.IsEmpty()) return;
  const RECT column = ToRECT(CheckRect(item));
  InvalidateRect(Handle(), &column, !(ControlStyle() & csOpaque));
  // Painting at once means the box shows the new state before SetChecked or SetState returns.
  UpdateWindow(Handle());
}

void TCheckListBox::DrawCheck(HDC dc, const TRect& itemRect, int index) {
  const RECT column = ToRECT(CheckRect(itemRect));
  UniqueHbrush background(CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color()))));
  FillRect(dc, &column, background.get());
  const TSize box = CheckBoxSize();
  // Centred in the column: with a 15-pixel column and a 13-pixel box, left is column.left + 1; top
  // is centred the same way within the item's height.
  const int left = column.left + (column.right - column.left - box.cx) / 2;
  const int top = column.top + (column.bottom - column.top - box.cy) / 2;
  RECT r{left, top, left + box.cx, top + box.cy};
  UINT flags = DFCS_BUTTONCHECK;
  switch (State(index)) {
    case cbChecked: flags |= DFCS_CHECKED; break;
    case cbGrayed: flags |= DFCS_CHECKED | DFCS_BUTTON3STATE; break;
    case cbUnchecked: break;
  }
  // The box is greyed when either the whole control or this item is disabled.
  if (!Enabled() || !ItemEnabled(index)) flags |= DFCS_INACTIVE;
  DrawFrameControl(dc, &r, DFC_BUTTON, flags);
}

void TCheckListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (!(state & odSelected) && !ItemEnabled(index)) Canvas().Font().SetColor(clGrayText);
  TListBox::DrawItem(index, rect, state);
}

void TCheckListBox::HandleMouseDown(TMessage& message) {
  // The list box selects the item first, as for any click.
  TListBox::Dispatch(message);
  const TPoint point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  const int index = ItemAtPos(point, true);
  // Toggles only when the click lands inside the check column, measured from the item's left edge;
  // a click on the text just selects.
  if (index >= 0 && point.X - ItemRect(index).Left < CheckColumnWidth()) ToggleClickCheck(index);
}

void TCheckListBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CN_DRAWITEM: {
      auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
      // The system passes -1 as itemID when the list is empty, which becomes negative here, so no
      // box is drawn for it.
      const int index = static_cast<int>(item.itemID);
      if (index >= 0 && index < Count()) {
        DrawCheck(item.hDC, FromRECT(item.rcItem), index);
        // Narrowing rcItem makes the base class draw the text right of the check column instead of
        // over the box.
        item.rcItem.left += CheckColumnWidth();
      }
      return TListBox::Dispatch(message);
    }
    case WM_LBUTTONDOWN: return HandleMouseDown(message);
    case WM_CHAR:
      if (message.WParam != ' ') break;
      {
        char16_t key = u' ';
        // DoKeyPress may consume the key or change it; only a Space that comes back unchanged
        // toggles the current item.
        if (!DoKeyPress(key) && key == u' ') ToggleClickCheck(ItemIndex());
      }
      // Space never reaches the list box's own search.
      return;
    default: break;
  }
  TListBox::Dispatch(message);
}

}  // namespace plat
