// The skinned list boxes: the frame from the cached face, the section's
// colours, items drawn with the skinned highlight rule, type-ahead search
// and the bound label kept beside the control.
#include "skin/controls/xAlphaListBox.h"

#include "platform/controls/CanvasDcScope.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/text/CodePage.h"
#include "platform/win/Application.h"
#include "skin/controls/xControlPattern.h"
#include "skin/controls/xDisabledLook.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

namespace {

// RDW_FRAME takes in the non-client area as well as the erased client, so its WM_NCPAINT reaches
// SkinnedMessage and the skinned frame is drawn again.
void RedrawWithFrame(plat::TWinControl& control) { RedrawControl(&control, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE); }

// UTF-16 lead and trail surrogate ranges; TypeAhead uses them so one backspace removes a whole
// pair and a lone trail unit cannot start the typed text.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// Sets up skin data, the bound label and colours at once; Loaded repeats the last two steps for a
// streamed control. With no section set, "EDIT" is used.
template <class Base>
SkinnedListBox<Base>::SkinnedListBox(plat::TComponent* owner)
    : Base(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  skinData_->ControlKind = kKindListBox;
  if (skinData_->SkinSection().empty()) skinData_->SetSkinSection("EDIT");
  // The cached face is copied over the frame only; the window paints the
  // rest, so the list must not claim to cover its parent.
  this->SetControlStyle(this->ControlStyle() & ~plat::csOpaque);
  // The label is given the skin data pointer, so the data must exist first.
  boundLabel_ = std::make_unique<TxBoundLabel>(this, skinData_.get());
  skinData_->AfterOwnerLoaded();
  if (skinData_->IsSkinned()) TakeSectionColours();
}

// Releases the scroll window and the label before the skin data, because the label holds a pointer
// into that data.
template <class Base>
SkinnedListBox<Base>::~SkinnedListBox() {
  scrollWnd_.reset();
  boundLabel_.reset();
  skinData_.reset();
}

// Streamed properties may have changed the section or custom flags, so the skin data is prepared
// again after them and the section colours taken anew.
template <class Base>
void SkinnedListBox<Base>::Loaded() {
  Base::Loaded();
  skinData_->AfterOwnerLoaded();
  if (skinData_->IsSkinned()) TakeSectionColours();
}

template <class Base>
void SkinnedListBox<Base>::SetDisabledKind(TxDisabledKinds value) {
  if (disabledKind_ == value) return;
  disabledKind_ = value;
  skinData_->RepaintOwner();
}

// With autoHideScroll_ false, LBS_DISABLENOSCROLL keeps the bars in view but disabled when the
// items fit; the flag counts only when the window is created.
template <class Base>
void SkinnedListBox<Base>::CreateParams(plat::TCreateParams& params) {
  Base::CreateParams(params);
  if (!autoHideScroll_) params.Style |= LBS_DISABLENOSCROLL;
}

template <class Base>
void SkinnedListBox<Base>::SetAutoHideScroll(bool value) {
  if (autoHideScroll_ == value) return;
  autoHideScroll_ = value;
  // While loading, the window is not remade; CreateParams reads the flag when the window is first
  // created.
  if (!Loading()) this->RecreateWnd();
}

// Both parts are needed: lbVirtual with a handler, or lbOwnerDrawFixed without one, gives false,
// and SetItemColours then keeps its highlight rule.
template <class Base>
bool SkinnedListBox<Base>::OwnerDrawsItems() const {
  const plat::TListBoxStyle style = this->Style();
  return this->OnDrawItem &&
         (style == plat::lbOwnerDrawFixed || style == plat::lbOwnerDrawVariable || style == plat::lbVirtualOwnerDraw);
}

// Before a handle exists the answer is 2. Otherwise it is the gap between the window's left edge
// and the client origin in screen coordinates, e.g. window left 100, client origin 102 gives 2;
// the same width is used for every side.
template <class Base>
int SkinnedListBox<Base>::FrameWidth() {
  if (!this->HandleAllocated()) return 2;
  RECT window{};
  GetWindowRect(this->Handle(), &window);
  POINT origin{0, 0};
  ClientToScreen(this->Handle(), &origin);
  return static_cast<int>(origin.x - window.left);
}

// Does nothing without section data. Equal colours are left alone, so the call can repeat on every
// colour change or skin command without altering the control.
template <class Base>
void SkinnedListBox<Base>::TakeSectionColours() {
  TxCommonData& data = *skinData_;
  const TxGeneralData* section = data.SectionData();
  if (!section) return;
  if (!data.CustomColor() && this->Color() != section->Color) this->SetColor(section->Color);
  if (!data.CustomFont() && this->Font().Color() != section->FontColor[0]) this->Font().SetColor(section->FontColor[0]);
}

// Draws the whole control into the cache bitmap at its place on the parent, over the parent's
// background, then applies the disabled look over it when disabled; the cache counts as valid
// afterwards.
template <class Base>
void SkinnedListBox<Base>::PrepareCache() {
  TxCommonData& data = *skinData_;
  data.EnsureCache();
  const plat::TPoint place{this->Left(), this->Top()};
  const plat::TRect whole = plat::Rect(0, 0, this->Width(), this->Height());
  DrawControlItem(&data, data.ReadParentBackground(), true, 0, whole, place, data.CacheBmp.get(), false);
  if (!this->Enabled()) ApplyDisabledLook(*data.CacheBmp, disabledKind_, data.ReadParentBackground(), place);
  data.CacheInvalid = false;
}

// Skipped while a form change animates or before a handle exists. A deferred paint is only
// recorded, and SMC_RESUMEDEFERREDPAINT redraws later. The cache is rebuilt when invalid, missing
// or of another size; then only border strips FrameWidth wide are copied onto the window DC, which
// includes the non-client area.
template <class Base>
void SkinnedListBox<Base>::PaintFrame() {
  if (ChangeAnimating || !this->HandleAllocated()) return;
  TxCommonData& data = *skinData_;
  data.PaintDeferred = data.IsPaintDeferred();
  if (data.PaintDeferred) return;
  if (data.CacheInvalid || !data.CacheBmp || data.CacheBmp->Width() != this->Width() ||
      data.CacheBmp->Height() != this->Height())
    PrepareCache();
  FillCacheCorners(&data, 0);
  const HWND wnd = this->Handle();
  const HDC dc = GetWindowDC(wnd);
  CopyBorderStrips(dc, 0, 0, this->Width(), this->Height(), data.CacheBmp->Canvas().Handle(), 0, 0, FrameWidth());
  ReleaseDC(wnd, dc);
}

// Reads the live window's style bits rather than the Style property.
template <class Base>
bool SkinnedListBox<Base>::ItemsDrawnHere() {
  return this->HandleAllocated() &&
         (GetWindowLongPtrW(this->Handle(), GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// The old index is read before the base changes it. Both items are redrawn because the highlight
// of an unfocused current item is decided by SetItemColours, not by the window; PaintItem ignores
// -1 and out-of-range indexes.
template <class Base>
void SkinnedListBox<Base>::SetItemIndex(int value) {
  const int previous = this->ItemIndex();
  if (previous == value) return;
  Base::SetItemIndex(value);
  if (!skinData_->IsSkinned() || !ItemsDrawnHere()) return;
  PaintItem(previous);
  PaintItem(value);
}

// Builds the DRAWITEMSTRUCT the window itself would send and routes it through CN_DRAWITEM, so the
// same DrawItemMessage path draws it. A set print DC is used and not released; otherwise a window
// DC is taken and returned.
template <class Base>
void SkinnedListBox<Base>::PaintItem(int index) {
  if (!this->HandleAllocated() || index < 0 || index >= this->Count()) return;
  const HWND wnd = this->Handle();
  const HDC printDc = PrintDC();
  const HDC dc = printDc ? printDc : GetDC(wnd);
  const plat::TRect item = this->ItemRect(index);
  const RECT r = plat::ToRECT(item);
  // An item clipped away on this DC is not drawn.
  if (RectVisible(dc, &r)) {
    const int saved = SaveDC(dc);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    const bool focused = GetFocus() == wnd;
    if (this->Selected(index)) dis.itemState |= ODS_SELECTED;
    // An unfocused current item gets no focus state, and no selected state unless actually
    // selected, so SetItemColours' own rule decides its highlight.
    if (focused && this->ItemIndex() == index) dis.itemState |= ODS_SELECTED | ODS_FOCUS;
    dis.hwndItem = wnd;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = static_cast<ULONG_PTR>(SendMessageW(wnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    this->Perform(plat::CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
  }
  if (!printDc) ReleaseDC(wnd, dc);
}

// The result is TRUE even when nothing is drawn: while paint is deferred, or when the list is
// empty.
template <class Base>
void SkinnedListBox<Base>::DrawItemMessage(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  message.Result = TRUE;
  data.PaintDeferred = data.IsPaintDeferred();
  if (data.PaintDeferred || this->Count() == 0) return;
  auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
  const auto state = static_cast<plat::TOwnerDrawState>(LOWORD(item.itemState));
  const int index = static_cast<int>(item.itemID);
  const plat::TRect rect = plat::FromRECT(item.rcItem);
  plat::TCanvas& canvas = this->Canvas();
  // The canvas draws on the item's DC only inside this scope.
  plat::CanvasDcScope scope(canvas, item.hDC);
  SetItemColours(index, state);
  // A negative item ID draws no item; its rectangle is only filled with the brush chosen above.
  if (index < 0) {
    canvas.FillRect(rect);
    return;
  }
  this->DrawItem(index, rect, state);
  // The focus rectangle is added after DrawItem unless a subclass says DrawItem draws it.
  if ((state & plat::odFocused) && !DrawsItemFocus()) canvas.DrawFocusRect(rect);
}

// Example: item 2 is current, not selected, and the focus is elsewhere; with OwnerDrawsItems false
// it gets clHighlight on clHighlightText. A disabled, unhighlighted item gets the average of font
// and background colours unless the font is custom.
template <class Base>
void SkinnedListBox<Base>::SetItemColours(int index, plat::TOwnerDrawState state) {
  plat::TCanvas& canvas = this->Canvas();
  canvas.Font().Assign(&this->Font());
  canvas.Brush().SetColor(this->Color());
  // The current item of a list without the focus stays marked.
  const bool highlighted =
      !OwnerDrawsItems() && index >= 0 &&
      ((state & plat::odSelected) || (index == this->ItemIndex() && GetFocus() != this->Handle()));
  if (highlighted) {
    canvas.Brush().SetColor(plat::clHighlight);
    canvas.Font().SetColor(plat::clHighlightText);
  } else if (!skinData_->CustomFont()) {
    canvas.Font().SetColor(this->Enabled() ? this->Font().Color()
                                           : AverageColors(this->Font().Color(), this->Color()));
  }
}

// Tick differences are unsigned, so they stay right across the counter's wrap. With a 500 ms
// delay, "b" at 1000 and "e" at 1300 make "be"; "c" at 1900 is 600 later and starts again with
// "c".
template <class Base>
void SkinnedListBox<Base>::TypeAhead(char16_t key) {
  const uint32_t now = GetTickCount();
  if (now - lastKeyTick_ >= AutoCompleteDelay) typed_.clear();
  lastKeyTick_ = now;
  // Backspace drops the last unit and, when a trail unit leaves its lead at the end, that lead
  // too; other control characters end the call with nothing changed.
  if (key == u'\b') {
    if (!typed_.empty()) typed_.pop_back();
    if (!typed_.empty() && IsHighSurrogate(typed_.back())) typed_.pop_back();
  } else if (key >= u' ' && !(IsLowSurrogate(key) && typed_.empty())) {
    typed_.push_back(key);
  } else {
    return;
  }
  const HWND wnd = this->Handle();
  // With everything typed away, the first item becomes current.
  if (typed_.empty()) {
    this->SetItemIndex(0);
    this->Click();
    return;
  }
  LRESULT found = LB_ERR;
  if (!this->IsVirtual())
    found = SendMessageW(wnd, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed_.c_str()));
  else if (this->OnDataFind)
    found = this->OnDataFind(this, plat::WideToAnsi(typed_));
  // Not found: the current item and the typed text stay, so a longer text can still be backspaced
  // to a match.
  if (found < 0) return;
  const int index = static_cast<int>(found);
  // In a multi-select list the match becomes the only selected item.
  if (this->MultiSelect()) {
    this->ClearSelection();
    SendMessageW(wnd, LB_SELITEMRANGE, TRUE, MAKELPARAM(index, index));
  }
  this->SetItemIndex(index);
  this->Click();
}

template <class Base>
void SkinnedListBox<Base>::Dispatch(plat::TMessage& message) {
  // Only WM_CHAR with AutoComplete on is taken over, and not Space when it toggles a check.
  if (message.Msg != WM_CHAR || !AutoComplete || (message.WParam == ' ' && SpaceIsToggle()))
    return Base::Dispatch(message);
  char16_t key = static_cast<char16_t>(message.WParam);
  // A key consumed by DoKeyPress, or cleared to 0 by it, goes no further.
  if (this->DoKeyPress(key) || key == 0) return;
  TypeAhead(key);
  // The letters are the search's; the window's own search stays out.
  if (key == u'\b' || key == u'\r' || key == 27) {
    // The key is written back because DoKeyPress may have replaced it.
    message.WParam = key;
    this->DefaultHandler(message);
  }
}

// A command from another manager returns false, so WndProc passes the message on to the normal
// handling.
template <class Base>
bool SkinnedListBox<Base>::SkinCommand(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      if (!IsOwnManager(data, message.LParam)) return false;
      CommonSkinWndProc(message, &data);
      TakeSectionColours();
      return true;
    case SMC_SKINREMOVED:
      if (!IsOwnManager(data, message.LParam)) return false;
      // The skinned scroll window goes before the common handling; the standard window colours
      // return unless custom.
      scrollWnd_.reset();
      CommonSkinWndProc(message, &data);
      if (!data.CustomColor()) this->SetColor(plat::clWindow);
      if (!data.CustomFont()) this->Font().SetColor(plat::clWindowText);
      RedrawWithFrame(*this);
      return true;
    case SMC_REPAINTSKIN:
      if (!IsOwnManager(data, message.LParam)) return false;
      CommonSkinWndProc(message, &data);
      UpdateEditScrollWnd(&data, scrollWnd_);
      TakeSectionColours();
      if (!ChangeAnimating) RedrawWithFrame(*this);
      return true;
    case SMC_ISSKINNED: message.Result = 1; return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    default: return false;
  }
}

template <class Base>
void SkinnedListBox<Base>::WndProc(plat::TMessage& message) {
  // Skin commands come first, whether or not the control is skinned yet.
  if (message.Msg == SM_SKINCMD && SkinCommand(message)) return;
  if (!ControlReadyToPaint(this) || !skinData_->IsSkinned())
    Base::WndProc(message);
  else
    SkinnedMessage(message);
  // The bound label follows every message, handled or not.
  if (boundLabel_) boundLabel_->FollowControl(message);
}

template <class Base>
void SkinnedListBox<Base>::SkinnedMessage(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (message.Msg) {
    case SM_SKINCMD:
      if (SkinCmdCode(message.WParam) == SMC_RESUMEDEFERREDPAINT) {
        if (data.PaintDeferred) {
          data.PaintDeferred = false;
          RedrawWithFrame(*this);
        }
        return;
      }
      break;
    case plat::CN_DRAWITEM: return DrawItemMessage(message);
    case WM_SIZE:
    case WM_WINDOWPOSCHANGING:
      // A size or position change during loading or window creation leaves the cache as it is.
      if (!Loading() && !(this->ControlState() & plat::csCreating)) data.CacheInvalid = true;
      break;
    case WM_PAINT:
      if (ChangeAnimating) return;
      // The base paints the client first; only then can the frame go over an invalidated face.
      Base::WndProc(message);
      // A face made invalid since the frame was drawn: the frame again.
      if (data.CacheInvalid) PaintFrame();
      return;
    case WM_PRINTCLIENT:
      if (ChangeAnimating) return;
      break;
    case WM_NCPAINT:
      // The system draws its own frame first; the skinned strips then cover it.
      Base::WndProc(message);
      PaintFrame();
      return;
    case WM_PRINT: {
      // The window prints itself; the skinned frame goes over its edge.
      Base::WndProc(message);
      // A print without PRF_NONCLIENT has no frame to draw. Otherwise the cache is built fresh and
      // drawn onto the given DC.
      if ((message.LParam & PRF_NONCLIENT) == 0) return;
      PrepareCache();
      FillCacheCorners(&data, 0);
      CopyBorderStrips(reinterpret_cast<HDC>(message.WParam), 0, 0, this->Width(), this->Height(),
                       data.CacheBmp->Canvas().Handle(), 0, 0, FrameWidth());
      message.Result = 1;
      return;
    }
    case plat::CM_ENABLEDCHANGED:
      data.CacheInvalid = true;
      break;
    case plat::CM_FONTCHANGED:
      if (!Loading()) data.CacheInvalid = true;
      break;
    default: break;
  }
  // A message the common skin handling consumes skips both the base and AfterPlatform.
  if (CommonSkinWndProc(message, &data)) return;
  Base::WndProc(message);
  AfterPlatform(message);
}

template <class Base>
void SkinnedListBox<Base>::AfterPlatform(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (message.Msg) {
    case WM_WINDOWPOSCHANGING:
      // A move or resize that invalidated the cache redraws a visible control at once.
      if (data.CacheInvalid && this->HandleAllocated() && this->Visible()) RedrawControl(this, kRedrawNow);
      return;
    // After a selection change the skinned scroll bars take the window's new scroll position.
    case LB_SETCURSEL: TzScrollWnd::UpdateBarsInfo(scrollWnd_.get(), true); return;
    case plat::CM_COLORCHANGED:
      if (!data.CustomColor()) TakeSectionColours();
      return;
    case plat::CM_SHOWINGCHANGED:
      UpdateEditScrollWnd(&data, scrollWnd_);
      TakeSectionColours();
      return;
    case plat::CM_ENABLEDCHANGED:
    case plat::CM_FONTCHANGED:
      if (Loading() || !this->HandleAllocated()) return;
      if (message.Msg == plat::CM_ENABLEDCHANGED) this->SetColumnWidth();
      RedrawWithFrame(*this);
      return;
    case WM_KILLFOCUS:
    case WM_SETFOCUS: {
      // The current item changes its look with the focus.
      const int current = this->ItemIndex();
      if (current >= 0 && ItemsDrawnHere()) PaintItem(current);
      // The focus changed the face: its frame again.
      if (data.CacheInvalid) PaintFrame();
      return;
    }
    default: return;
  }
}

// Both list kinds are instantiated here, matching the extern declarations in the header.
template class SkinnedListBox<plat::TListBox>;
template class SkinnedListBox<plat::TCheckListBox>;

}  // namespace skin
