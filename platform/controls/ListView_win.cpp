// TListView and its columns: the window's styles and headers, the texts
// asked for by the window, column clicks, sorting through the window, and
// custom drawing of rows and cells.
#include "platform/controls/ListView.h"

#include <algorithm>
#include <exception>

#include "platform/controls/CanvasDcScope.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/text/CodePage.h"

namespace plat {

namespace {

int ColumnFormat(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return LVCFMT_RIGHT;
    case taCenter: return LVCFMT_CENTER;
    case taLeftJustify: break;
  }
  return LVCFMT_LEFT;
}

// `text` must outlive the structure's use.
LVCOLUMNW ColumnInfo(const TListColumn& column, int index, std::u16string& text) {
  text = AnsiToWide(column.Caption());
  LVCOLUMNW info{};
  info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_IMAGE;
  info.fmt = ColumnFormat(column.Alignment());
  if (column.ImageIndex() >= 0) info.fmt |= LVCFMT_IMAGE;
  info.iImage = column.ImageIndex();
  info.cx = column.Width();
  info.pszText = reinterpret_cast<wchar_t*>(text.data());
  info.iSubItem = index;
  return info;
}

// What a sort hands to the window's comparison callback.
struct SortContext {
  std::function<int(TListItem*, TListItem*)> compare;
  std::exception_ptr error;
};

// A system callback: nothing may be thrown through the window. The first
// failure is kept, the rest of the sort compares everything equal, and the
// failure is raised again once the window is done.
int CALLBACK CompareRows(LPARAM item1, LPARAM item2, LPARAM sortContext) noexcept {
  auto& context = *reinterpret_cast<SortContext*>(sortContext);
  if (context.error) return 0;
  try {
    return context.compare(reinterpret_cast<TListItem*>(item1), reinterpret_cast<TListItem*>(item2));
  } catch (...) {
    context.error = std::current_exception();
    return 0;
  }
}

}  // namespace

// ---- TListColumn ----

TListView* TListColumn::ListView() const {
  return Collection() ? static_cast<TListView*>(Collection()->GetOwner()) : nullptr;
}

void TListColumn::SetCaption(const std::string& value) {
  if (caption_ == value) return;
  caption_ = value;
  Changed(false);
}

// Only a report shows the columns; other views answer their own column width.
TListView* TListColumn::ReportWindow() const {
  TListView* view = ListView();
  if (view && view->HandleAllocated() && (GetWindowLongPtrW(view->Handle(), GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT)
    return view;
  return nullptr;
}

int TListColumn::Width() const {
  if (TListView* view = ReportWindow())
    return static_cast<int>(SendMessageW(view->Handle(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(Index()), 0));
  return width_;
}

void TListColumn::SetWidth(int value) {
  width_ = maxWidth_ > 0 ? std::min(value, maxWidth_) : value;
  // The column's other updates keep the window's width, which may be the
  // user's; this one is meant to replace it.
  if (TListView* view = ReportWindow())
    SendMessageW(view->Handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(Index()), width_);
  Changed(false);
}

void TListColumn::SetMaxWidth(int value) {
  maxWidth_ = std::max(value, 0);
  if (maxWidth_ > 0 && Width() > maxWidth_) SetWidth(maxWidth_);
}

void TListColumn::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Changed(false);
}

void TListColumn::SetImageIndex(int value) {
  if (imageIndex_ == value) return;
  imageIndex_ = value;
  Changed(false);
}

// ---- TListColumns ----

TListColumns::TListColumns(TListView& listView)
    : TOwnedCollection(&listView, &NewCollectionItem<TListColumn>), listView_(listView) {}

void TListColumns::Update(TCollectionItem* item) {
  if (item)
    listView_.UpdateColumn(item->Index());
  else
    listView_.UpdateColumns();
}

// ---- TListView ----

TListView::TListView(TComponent* owner) : TWinControl(owner) {
  // The window reports clicks itself (NM_CLICK, NM_DBLCLK).
  SetControlStyle(0);
  SetBounds(0, 0, 250, 150);
  SetTabStop(true);
  imageLink_.OnChange = [this](TPersistent*) { UpdateImages(); };
}

void TListView::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"SysListView32";
  params.ExStyle |= WS_EX_CLIENTEDGE;
  // The image lists belong to the application, never to the window.
  params.Style |= LVS_SHAREIMAGELISTS | LVS_SINGLESEL;
  switch (viewStyle_) {
    case vsIcon: params.Style |= LVS_ICON; break;
    case vsSmallIcon: params.Style |= LVS_SMALLICON; break;
    case vsList: params.Style |= LVS_LIST; break;
    case vsReport: params.Style |= LVS_REPORT; break;
  }
  if (!hideSelection_) params.Style |= LVS_SHOWSELALWAYS;
  if (!readOnly_) params.Style |= LVS_EDITLABELS;
}

void TListView::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateExtendedStyle();
  UpdateColors();
  UpdateImages();
  UpdateColumns();
  if (items_.Updating()) SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < items_.Count(); ++i) items_.InsertIntoWindow(i);
}

void TListView::DestroyWnd() {
  // The window's states and the user's column widths outlive it.
  for (int i = 0; i < columns_.Count(); ++i) columns_.Items(i)->width_ = columns_.Items(i)->Width();
  for (int i = 0; i < items_.Count(); ++i) {
    const auto state = static_cast<UINT>(
        SendMessageW(Handle(), LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED | LVIS_FOCUSED));
    items_.items_[static_cast<size_t>(i)]->selected_ = (state & LVIS_SELECTED) != 0;
    items_.items_[static_cast<size_t>(i)]->focused_ = (state & LVIS_FOCUSED) != 0;
  }
  canvas_.FreeHandle();
  TWinControl::DestroyWnd();
}

void TListView::SetViewStyle(TViewStyle value) {
  if (viewStyle_ == value) return;
  viewStyle_ = value;
  RecreateWnd();
}

void TListView::SetRowSelect(bool value) {
  rowSelect_ = value;
  UpdateExtendedStyle();
}

void TListView::SetGridLines(bool value) {
  gridLines_ = value;
  UpdateExtendedStyle();
}

void TListView::SetReadOnly(bool value) {
  if (readOnly_ == value) return;
  readOnly_ = value;
  RecreateWnd();
}

void TListView::SetHideSelection(bool value) {
  if (hideSelection_ == value) return;
  hideSelection_ = value;
  RecreateWnd();
}

void TListView::SetSmallImages(TCustomImageList* value) {
  if (smallImages_ == value) return;
  if (smallImages_) {
    smallImages_->UnRegisterChanges(imageLink_);
    smallImages_->RemoveFreeNotification(this);
  }
  smallImages_ = value;
  if (value) {
    value->RegisterChanges(imageLink_);
    value->FreeNotification(this);
  }
  UpdateImages();
}

void TListView::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component == smallImages_) {
    smallImages_ = nullptr;
    UpdateImages();
  }
  TWinControl::Notification(component, operation);
}

void TListView::UpdateExtendedStyle() {
  if (!HandleAllocated()) return;
  const LPARAM styles = (rowSelect_ ? LVS_EX_FULLROWSELECT : 0) | (gridLines_ ? LVS_EX_GRIDLINES : 0);
  SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES, styles);
}

void TListView::UpdateColors() {
  if (!HandleAllocated()) return;
  const auto back = static_cast<LPARAM>(ColorToRGB(Color()));
  SendMessageW(Handle(), LVM_SETBKCOLOR, 0, back);
  SendMessageW(Handle(), LVM_SETTEXTBKCOLOR, 0, back);
  SendMessageW(Handle(), LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Font().Color())));
}

void TListView::UpdateImages() {
  if (!HandleAllocated()) return;
  HIMAGELIST list = smallImages_ ? smallImages_->Handle() : nullptr;
  SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(list));
}

void TListView::UpdateColumn(int index) {
  if (!HandleAllocated()) return;
  std::u16string text;
  const LVCOLUMNW info = ColumnInfo(*columns_.Items(index), index, text);
  SendMessageW(Handle(), LVM_SETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
  UpdateHeaderImage(index);
}

void TListView::UpdateHeaderImage(int index) {
  // Not every list view hands a column's image on to its header in the same
  // way (Wine's turns "no image" into an image asked for later), so the
  // header item is told directly.
  HWND header = reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
  if (!header) return;
  HDITEMW item{};
  item.mask = HDI_FORMAT;
  if (!SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return;
  const int image = columns_.Items(index)->ImageIndex();
  item.mask = HDI_FORMAT | HDI_IMAGE;
  item.fmt = image >= 0 ? (item.fmt | HDF_IMAGE) : (item.fmt & ~HDF_IMAGE);
  item.iImage = image >= 0 ? image : I_IMAGENONE;
  SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TListView::UpdateColumns() {
  if (!HandleAllocated()) return;
  HWND window = Handle();
  while (SendMessageW(window, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (int i = 0; i < columns_.Count(); ++i) {
    TListColumn* column = columns_.Items(i);
    std::u16string text;
    LVCOLUMNW info = ColumnInfo(*column, i, text);
    // The window has no columns now, so the width is the one last set.
    info.cx = column->width_;
    SendMessageW(window, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
    UpdateHeaderImage(i);
  }
}

TListItem* TListView::Selected() const {
  if (HandleAllocated()) {
    const auto index = static_cast<int>(
        SendMessageW(const_cast<TListView*>(this)->Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return index >= 0 && index < items_.Count() ? items_.Item(index) : nullptr;
  }
  for (const auto& item : items_.items_)
    if (item->selected_) return item.get();
  return nullptr;
}

TListItem* TListView::GetItemAt(int x, int y) const {
  if (!HandleAllocated()) return nullptr;
  // The sub-item hit test finds the row in every column, not only over its
  // caption as the plain hit test does without whole-row selection.
  LVHITTESTINFO hit{};
  hit.pt = {x, y};
  const auto index = static_cast<int>(
      SendMessageW(const_cast<TListView*>(this)->Handle(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  return index >= 0 && index < items_.Count() && (hit.flags & LVHT_ONITEM) ? items_.Item(index) : nullptr;
}

void TListView::SetSelected(TListItem* item) {
  if (!HandleAllocated()) {
    for (const auto& each : items_.items_) each->selected_ = false;
    if (item) item->SetSelected(true);
    return;
  }
  // The window keeps one row selected, so selecting a row deselects the one
  // before. Deselecting every row walks the whole list, which a caller that
  // selects each row it adds would pay once per row: it is done only to
  // clear the selection, or when the window still shows another selected.
  if (item) {
    item->SetSelected(true);
    if (SendMessageW(Handle(), LVM_GETSELECTEDCOUNT, 0, 0) <= 1) return;
  }
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED;
  SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  if (item) item->SetSelected(true);
}

TListItem* TListView::ItemFocused() const {
  if (HandleAllocated()) {
    const auto index = static_cast<int>(
        SendMessageW(const_cast<TListView*>(this)->Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    return index >= 0 && index < items_.Count() ? items_.Item(index) : nullptr;
  }
  for (const auto& item : items_.items_)
    if (item->focused_) return item.get();
  return nullptr;
}

int TListView::CompareItems(TListItem* item1, TListItem* item2, intptr_t data) {
  if (OnCompare) {
    int compare = 0;
    OnCompare(this, item1, item2, data, compare);
    return compare;
  }
  return CompareTextIgnoreCase(AnsiToWide(item1->Caption()), AnsiToWide(item2->Caption()));
}

void TListView::CustomSort(const TLVCompare& compare, intptr_t data) {
  SortContext context;
  context.compare = [&](TListItem* item1, TListItem* item2) {
    return compare ? compare(item1, item2, data) : CompareItems(item1, item2, data);
  };
  SendMessageW(Handle(), LVM_SORTITEMS, reinterpret_cast<WPARAM>(&context), reinterpret_cast<LPARAM>(&CompareRows));
  items_.ReadOrderFromWindow();
  if (context.error) std::rethrow_exception(context.error);
}

void TListView::HandleDispInfo(NMLVDISPINFOW& info) {
  auto* item = reinterpret_cast<TListItem*>(info.item.lParam);
  if (!item && info.item.iItem >= 0 && info.item.iItem < items_.Count()) item = items_.Item(info.item.iItem);
  if (!item) return;
  const int column = info.item.iSubItem;
  if ((info.item.mask & LVIF_TEXT) && info.item.pszText && info.item.cchTextMax > 0) {
    std::string text;
    if (column == 0)
      text = item->caption_;
    else if (column - 1 < item->subItems_.Count())
      text = item->subItems_.Strings(column - 1);
    const std::u16string wide = AnsiToWide(text);
    const size_t length = std::min(wide.size(), static_cast<size_t>(info.item.cchTextMax - 1));
    std::copy_n(wide.data(), length, reinterpret_cast<char16_t*>(info.item.pszText));
    info.item.pszText[length] = L'\0';
  }
  if (info.item.mask & LVIF_IMAGE) info.item.iImage = column == 0 ? item->imageIndex_ : -1;
}

void TListView::HandleEndLabelEdit(const NMLVDISPINFOW& info) {
  // No text means the edit was cancelled. The window keeps asking for the
  // caption, so the new text goes into the item, not into the window.
  if (!info.item.pszText || info.item.iItem < 0 || info.item.iItem >= items_.Count()) return;
  items_.Item(info.item.iItem)->SetCaption(WideToAnsi(reinterpret_cast<const char16_t*>(info.item.pszText)));
}

LRESULT TListView::HandleCustomDraw(NMLVCUSTOMDRAW& draw) {
  const DWORD stage = draw.nmcd.dwDrawStage;
  if (stage == CDDS_PREPAINT) return OnCustomDrawItem || OnCustomDrawSubItem ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
  if (stage != CDDS_ITEMPREPAINT && stage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) return CDRF_DODEFAULT;
  auto* item = reinterpret_cast<TListItem*>(draw.nmcd.lItemlParam);
  const bool isSubItem = (stage & CDDS_SUBITEM) != 0;
  const LRESULT askCells = !isSubItem && OnCustomDrawSubItem ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
  if (!item || (isSubItem ? !OnCustomDrawSubItem : !OnCustomDrawItem)) return askCells;

  // The system does not always mark the selected row; the item knows.
  TCustomDrawState state = LOWORD(draw.nmcd.uItemState) & ~cdsSelected;
  if (item->Selected()) state |= cdsSelected;
  bool defaultDraw = true;
  TColor textColor = Font().Color(), backColor = Color();
  {
    CanvasDcScope scope(canvas_, draw.nmcd.hdc);
    canvas_.SetFont(Font());
    canvas_.Brush().SetColor(Color());
    if (isSubItem)
      OnCustomDrawSubItem(this, item, draw.iSubItem, state, defaultDraw);
    else
      OnCustomDrawItem(this, item, state, defaultDraw);
    textColor = canvas_.Font().Color();
    backColor = canvas_.Brush().Color();
  }
  if (!defaultDraw) return CDRF_SKIPDEFAULT;
  LRESULT result = askCells;
  if (textColor != Font().Color() || backColor != Color()) {
    draw.clrText = static_cast<COLORREF>(ColorToRGB(textColor));
    draw.clrTextBk = static_cast<COLORREF>(ColorToRGB(backColor));
    result |= CDRF_NEWFONT;
  }
  return result;
}

void TListView::HandleNotify(TMessage& message) {
  auto* header = reinterpret_cast<NMHDR*>(message.LParam);
  switch (header->code) {
    case LVN_GETDISPINFOW: return HandleDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(header));
    case LVN_ENDLABELEDITW: return HandleEndLabelEdit(*reinterpret_cast<NMLVDISPINFOW*>(header));
    case LVN_COLUMNCLICK: {
      const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
      if (OnColumnClick && column >= 0 && column < columns_.Count()) OnColumnClick(this, columns_.Items(column));
      return;
    }
    case NM_CUSTOMDRAW:
      message.Result = HandleCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header));
      return;
    case NM_CLICK: return Click();
    case NM_DBLCLK: return DblClick();
    default: return;
  }
}

bool TListView::HandleHeaderNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHEADERW*>(message.LParam);
  if (header->hdr.hwndFrom != reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETHEADER, 0, 0))) return false;
  if (header->hdr.code != HDN_ITEMCHANGINGW && header->hdr.code != HDN_ITEMCHANGINGA) return false;
  if (!header->pitem || !(header->pitem->mask & HDI_WIDTH)) return false;
  if (header->iItem < 0 || header->iItem >= columns_.Count()) return false;
  const int maxWidth = columns_.Items(header->iItem)->maxWidth_;
  if (maxWidth <= 0 || header->pitem->cxy <= maxWidth) return false;
  // Refused: a drag or an automatic fit never takes the column past its limit.
  message.Result = TRUE;
  return true;
}

void TListView::Dispatch(TMessage& message) {
  if (message.Msg == CN_NOTIFY) return HandleNotify(message);
  if (message.Msg == WM_NOTIFY && HandleHeaderNotify(message)) return;
  // The system list view keeps colours of its own; it is told of ours.
  if (message.Msg == CM_COLORCHANGED || message.Msg == CM_FONTCHANGED) UpdateColors();
  TWinControl::Dispatch(message);
}

}  // namespace plat
