// The rows of a TListView: each item kept by the list in the rows' order
// and shown by the window as a row that asks the item for its texts.
#include "platform/controls/ListView.h"

#include <unordered_map>

#include "platform/gdi/WinGeometry.h"

namespace plat {

// ---- TListItem ----

TListItem::TListItem(TListItems& owner) : owner_(owner) {
  // Any change to the sub-item texts redraws this row, so the window, which fetches cell texts on
  // demand, shows the new ones without a separate call.
  subItems_.SetOnChange([this](TStringList&) { Update(); });
}

TListView& TListItem::ListView() const { return owner_.Owner(); }

// Goes through the list's IndexOf rather than returning index_ directly, so an item that no list
// holds at its recorded position, such as one built loose, reports -1.
int TListItem::Index() const { return owner_.IndexOf(this); }

void TListItem::SetCaption(const std::string& value) {
  // An unchanged value returns before Update, so setting the same caption again sends no redraw to
  // the window.
  if (caption_ == value) return;
  caption_ = value;
  Update();
}

void TListItem::SetImageIndex(int value) {
  if (imageIndex_ == value) return;
  imageIndex_ = value;
  Update();
}

// Without a window the cached flag is the answer; with one, the window alone is asked and the
// cached flag is ignored, so a state the user changed by clicking is still read correctly.
bool TListItem::StateOf(UINT mask, bool flag) const {
  TListView& view = ListView();
  if (!view.HandleAllocated()) return flag;
  return (SendMessageW(view.Handle(), LVM_GETITEMSTATE, static_cast<WPARAM>(Index()), mask) & mask) != 0;
}

void TListItem::SetStateOf(UINT mask, bool value, bool& flag) {
  // The cache is written in every case, before the window check, so a state set before the window
  // exists is what InsertIntoWindow later gives the new row.
  flag = value;
  TListView& view = ListView();
  if (!view.HandleAllocated()) return;
  LVITEMW state{};
  state.stateMask = mask;
  // Only the bits named in stateMask change: state equal to the mask sets them, 0 clears them, and
  // the row's other states stay as they are.
  state.state = value ? mask : 0;
  SendMessageW(view.Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&state));
}

bool TListItem::Selected() const { return StateOf(LVIS_SELECTED, selected_); }

void TListItem::SetSelected(bool value) { SetStateOf(LVIS_SELECTED, value, selected_); }

bool TListItem::Focused() const { return StateOf(LVIS_FOCUSED, focused_); }

void TListItem::SetFocused(bool value) { SetStateOf(LVIS_FOCUSED, value, focused_); }

TRect TListItem::DisplayRect(TDisplayCode code) const {
  TListView& view = ListView();
  if (!view.HandleAllocated()) return TRect{};
  // The display codes are the window's LVIR_* values.
  RECT r{};
  // LVM_GETITEMRECT reads which rectangle is wanted from the left field of the RECT and then
  // overwrites the whole RECT with the result.
  r.left = code;
  // A failed request, for instance for an item at index -1, yields an empty rectangle rather than
  // stale coordinates.
  if (!SendMessageW(view.Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&r)))
    return TRect{};
  return FromRECT(r);
}

void TListItem::MakeVisible(bool partialOK) {
  SendMessageW(ListView().Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(Index()), partialOK);
}

void TListItem::Update() {
  TListView& view = ListView();
  // Inside an update bracket the per-row redraw is skipped; the outermost EndUpdate invalidates
  // the whole window instead, which covers it.
  if (!view.HandleAllocated() || owner_.Updating()) return;
  const int index = Index();
  // Passing the same index as first and last redraws just this one row; an item whose index is -1
  // sends nothing.
  if (index >= 0) SendMessageW(view.Handle(), LVM_REDRAWITEMS, static_cast<WPARAM>(index), index);
}

// ---- TListItems ----

TListItem* TListItems::Item(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<size_t>(index)].get();
}

TListItem* TListItems::Insert(int index) {
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  // The item goes into the vector before the window, because InsertIntoWindow reads it back from
  // items_ at this index. Inserting at 0 into b, d, e gives a at 0 and renumbers b, d, e to 1, 2,
  // 3.
  TListItem* item = items_.insert(items_.begin() + index, std::make_unique<TListItem>(*this))->get();
  Renumber(static_cast<size_t>(index));
  InsertIntoWindow(index);
  // OnInsert comes last, once the row is numbered and in the window, so a handler already sees
  // IndexOf(item) equal to its position.
  if (listView_.OnInsert) listView_.OnInsert(&listView_, item);
  return item;
}

void TListItems::Delete(int index) {
  // Called only for its bounds check: a bad index throws before the window or the vector is
  // touched.
  Item(index);
  // The window row goes first, while index still names the same row in both the window and the
  // vector.
  if (listView_.HandleAllocated()) SendMessageW(listView_.Handle(), LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
  items_.erase(items_.begin() + index);
  // The erase destroys the item; the rows after it move up by one and get their new positions
  // here.
  Renumber(static_cast<size_t>(index));
}

void TListItems::Clear() {
  if (listView_.HandleAllocated()) SendMessageW(listView_.Handle(), LVM_DELETEALLITEMS, 0, 0);
  items_.clear();
}

int TListItems::IndexOf(const TListItem* item) const {
  // The recorded index_ is trusted only after the slot at that position is checked to hold this
  // very pointer. The lookup therefore takes constant time, and a foreign item whose index_
  // happens to be in range still gets -1.
  if (!item || item->index_ < 0) return -1;
  const auto index = static_cast<size_t>(item->index_);
  return index < items_.size() && items_[index].get() == item ? item->index_ : -1;
}

void TListItems::Renumber(size_t from) {
  for (size_t i = from; i < items_.size(); ++i) items_[i]->index_ = static_cast<int>(i);
}

void TListItems::BeginUpdate() {
  // Only the call that takes the count from 0 to 1 stops drawing; nested calls just count. The
  // count rises even without a window.
  if (updateCount_++ == 0 && listView_.HandleAllocated()) SendMessageW(listView_.Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListItems::EndUpdate() {
  // An unmatched EndUpdate at 0 does nothing. Only the call that takes the count back to 0 turns
  // drawing on again, and it then invalidates the whole client area, since the row redraws skipped
  // inside the bracket were never sent.
  if (updateCount_ == 0 || --updateCount_ > 0 || !listView_.HandleAllocated()) return;
  SendMessageW(listView_.Handle(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(listView_.Handle(), nullptr, TRUE);
}

void TListItems::InsertIntoWindow(int index) {
  if (!listView_.HandleAllocated()) return;
  TListItem* item = items_[static_cast<size_t>(index)].get();
  LVITEMW row{};
  row.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
  row.iItem = index;
  // The texts and the image are asked for whenever the window needs them.
  row.pszText = LPSTR_TEXTCALLBACKW;
  row.iImage = I_IMAGECALLBACK;
  // The row carries the item's pointer; ReadOrderFromWindow maps window rows back to items through
  // it.
  row.lParam = reinterpret_cast<LPARAM>(item);
  row.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // The flags cached while there was no window become the new row's initial selection and focus.
  row.state = (item->selected_ ? LVIS_SELECTED : 0) | (item->focused_ ? LVIS_FOCUSED : 0);
  SendMessageW(listView_.Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
}

void TListItems::ReadOrderFromWindow() {
  std::unordered_map<const TListItem*, size_t> position;
  // A map from each item's pointer to its current position, so every window row can be matched in
  // constant time.
  for (size_t i = 0; i < items_.size(); ++i) position[items_[i].get()] = i;
  std::vector<size_t> order;
  order.reserve(items_.size());
  // Reads exactly Count() rows from the window. For example, items b, c, a shown as a, b, c give
  // order {2, 0, 1}.
  for (int i = 0; i < Count(); ++i) {
    LVITEMW row{};
    row.mask = LVIF_PARAM;
    row.iItem = i;
    SendMessageW(listView_.Handle(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
    const auto found = position.find(reinterpret_cast<const TListItem*>(row.lParam));
    // Returning here leaves items_ untouched, because the order is only applied after every row
    // has been matched.
    if (found == position.end()) return;  // not a row of ours: keep the old order
    order.push_back(found->second);
  }
  std::vector<std::unique_ptr<TListItem>> ordered;
  ordered.reserve(items_.size());
  // Each item is moved out of its old slot into the window's order; the emptied old vector is then
  // replaced as a whole.
  for (size_t from : order) ordered.push_back(std::move(items_[from]));
  items_ = std::move(ordered);
  // Every position may have changed, so numbering starts again from 0.
  Renumber(0);
}

}  // namespace plat
