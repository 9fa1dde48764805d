// The skinned combo box: the closed box from the cache (section item, the
// drop-down button and the chosen item's text), the list's wrapper, hover
// and focus looks, and the read-only filter.
#include "skin/controls/xComboBox.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/classes/PropertyTable.h"
#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "skin/controls/xControlPattern.h"
#include "skin/controls/xDisabledLook.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinTables.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zGlow.h"
#include "skin/engine/zntUtils.h"
#include "skin/windows/zComboWnd.h"

namespace skin {

// The platform box's stored properties (ItemIndex) under this class's name.
QV_PUBLISHED_PROPERTIES(TxComboBox, TComboBox) {}

namespace {

// The default list height in items, set by the constructor; WM_CTLCOLORLISTBOX compares the item
// count against it to decide whether the open list gets a scroll-bar wrapper.
constexpr int kDefaultDropDownCount = 16;

// Key codes are checked as three ranges: 0x20 through 0x28, the single code 0x39, and 0x41 through
// 0x5A. In the table test, VK_SPACE, VK_DOWN, 'A', 'Z' and '9' fall inside and are dropped, while
// '5', VK_TAB and VK_F4 fall outside and still reach the box.
bool IsDroppedKey(WPARAM key) {
  return (key >= 0x20 && key <= 0x28) || key == 0x39 || (key >= 0x41 && key <= 0x5A);
}

}  // namespace

// Key messages and their reflected CN_ forms are judged by key code, every WM_CHAR is dropped
// whatever its character (the test includes '\r'), and commands are dropped only when the high
// word is CBN_DROPDOWN. For example, MAKEWPARAM(12, CBN_DROPDOWN) is dropped, but a plain 7 has a
// zero high word and passes. WM_KEYUP, mouse messages and anything else fall to the default case
// and are never dropped.
bool ComboReadOnlyDrops(UINT msg, WPARAM wParam) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
    case plat::CN_KEYDOWN:
    case plat::CN_SYSKEYDOWN:
    case plat::CN_SYSCHAR: return IsDroppedKey(wParam);
    case WM_CHAR: return true;
    case WM_COMMAND:
    case plat::CN_COMMAND: return HIWORD(wParam) == CBN_DROPDOWN;
    default: return false;
  }
}

// The skin data is built in the initializer, before the body runs, because the bound label below
// is handed a raw pointer to it. Kind and section are set before AfterOwnerLoaded runs. Loaded
// calls AfterOwnerLoaded again once streamed properties have been read.
TxComboBox::TxComboBox(plat::TComponent* owner)
    : plat::TComboBox(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  SetDropDownCount(kDefaultDropDownCount);
  skinData_->ControlKind = kKindEdit;
  skinData_->SetSkinSection("COMBOBOX");
  boundLabel_ = std::make_unique<TxBoundLabel>(this, skinData_.get());
  skinData_->AfterOwnerLoaded();
}

// The wrapper is dropped first, while the list window may still exist, so that its style can be
// restored. The label is reset before skinData_ because it holds a pointer into the skin data.
TxComboBox::~TxComboBox() {
  DropListWrapper();
  boundLabel_.reset();
  skinData_.reset();
}

// The list window is touched only while both a wrapper and a live window exist. Both fields are
// cleared every time, so a repeated call only clears them again. A cleared listWnd_ also lets the
// next WM_CTLCOLORLISTBOX wrap a list anew.
void TxComboBox::DropListWrapper() {
  if (listWrapper_ && listWnd_ && IsWindow(listWnd_)) {
    // The list goes back to a plain bordered window.
    const LONG_PTR style = GetWindowLongPtrW(listWnd_, GWL_STYLE);
    // The resizable frame is taken off and replaced by a thin border before the wrapper detaches.
    SetWindowLongPtrW(listWnd_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_THICKFRAME)) | WS_BORDER);
    DetachScrollWnd(listWnd_, true, false, listWrapper_);
  }
  listWrapper_.reset();
  listWnd_ = nullptr;
}

// The base Loaded runs first so that custom colour and font flags hold their streamed values
// before the section colours are taken.
void TxComboBox::Loaded() {
  plat::TComboBox::Loaded();
  skinData_->AfterOwnerLoaded();
  if (skinData_->IsSkinned()) TakeSectionColours();
}

// Without section data nothing changes. Colour and font colour are each overwritten only when not
// marked custom, and the font colour comes from the section's first FontColor entry.
void TxComboBox::TakeSectionColours() {
  const TxGeneralData* section = skinData_->SectionData();
  if (!section) return;
  if (!skinData_->CustomColor()) SetColor(section->Color);
  if (!skinData_->CustomFont()) Font().SetColor(plat::ColorToRGB(section->FontColor[0]));
}

// Only an actual change repaints the owner; setting the same alignment does nothing.
void TxComboBox::SetAlignment(plat::TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  skinData_->RepaintOwner();
}

// Like SetAlignment: a repaint happens only when the kind changes, and the new kind is applied the
// next time the cache is drawn.
void TxComboBox::SetDisabledKind(TxDisabledKinds value) {
  if (disabledKind_ == value) return;
  disabledKind_ = value;
  skinData_->RepaintOwner();
}

// The button takes the system's vertical scroll-bar width and is inset 3 pixels from the right and
// 2 from the top and bottom. For example, with width 150, height 22 and a bar width of 17, left is
// 130 and the rectangle spans 130..147 by 2..20.
plat::TRect TxComboBox::ButtonRect() const {
  const int w = GetSystemMetrics(SM_CXVSCROLL);
  // The platform has no right-to-left layout: the button sits at the right.
  const int left = Width() - w - 3;
  return plat::Rect(left, 2, left + w, Height() - 2);
}

// Falls back to 16 when there is no manager, the box is not skinned, or the glyph index is not a
// valid mask; otherwise it returns the height of one state of the glyph mask.
int TxComboBox::ArrowHeight() const {
  TxSkinManager* manager = skinData_->SkinManager();
  if (!manager || !skinData_->IsSkinned()) return 16;
  const int glyph = manager->Tables().FixedIndexes.ComboBoxGlyph;
  if (!manager->IsValidMaskIndex(glyph)) return 16;
  return manager->Tables().Masks[static_cast<size_t>(glyph)].StateHeight();
}

// Both conditions are needed: an owner-drawn style without a handler is painted by this class like
// a plain list.
bool TxComboBox::OwnerDrawnWithHandler() const {
  return (Style() == plat::csOwnerDrawFixed || Style() == plat::csOwnerDrawVariable) && OnDrawItem;
}

// The skin data's flag is checked first. Beyond that, focus on the box window, its edit child
// (hwndItem) or its list (hwndList) all count. HandleAllocated is checked first so that Handle()
// is reached only once a window exists.
bool TxComboBox::HasFocus() const {
  if (skinData_->Focused) return true;
  if (!HandleAllocated()) return false;
  const HWND focus = GetFocus();
  if (!focus) return false;
  const HWND wnd = const_cast<TxComboBox*>(this)->Handle();
  if (focus == wnd) return true;
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  if (!GetComboBoxInfo(wnd, &info)) return false;
  return focus == info.hwndItem || focus == info.hwndList;
}

// State 0 is normal, 1 is hot and 2 is pressed, as chosen by PrepareCache. The glyph is centred
// across the button and vertically across the whole box. Its state is clamped to the last image,
// so a glyph with 2 images drawn in state 2 uses image 1. With a 17-pixel button and a 9-pixel
// glyph, the glyph starts 4 pixels into the button.
void TxComboBox::DrawButton(int state) {
  TxCommonData& data = *skinData_;
  TxSkinManager* manager = data.SkinManager();
  if (!manager) return;
  plat::TBitmap* cache = data.CacheBmp.get();
  const plat::TRect button = ButtonRect();
  const TxFixedIndexes& fixed = manager->Tables().FixedIndexes;
  if (manager->IsValidSectionIndex(fixed.ComboBtn)) {
    // The cache itself lies behind the button.
    DrawSectionItemByIndexes(fixed.ComboBtn, fixed.ComboBtnMask, fixed.ComboBtnPattern, fixed.ComboBtnHotPattern,
                             "COMBOBTN", FillCacheInfo(cache, 0, 0), true, state, button, plat::Point(0, 0), cache,
                             manager);
  }
  if (manager->IsValidMaskIndex(fixed.ComboBoxGlyph)) {
    const TxMaskData& glyph = manager->Tables().Masks[static_cast<size_t>(fixed.ComboBoxGlyph)];
    const int glyphWidth = glyph.StateWidth();
    const plat::TPoint at{button.Left + (button.Width() - glyphWidth) / 2, (Height() - ArrowHeight()) / 2};
    DrawMaskGlyph(cache, at, std::min<int>(state, glyph.ImageCount - 1), 1, glyph, FillCacheInfo(cache, 0, 0));
  }
}

// A focused box fills r with the highlight colour. Otherwise the brush is made clear so the cached
// face shows through behind the text. The brush is set back to solid at the end for later drawing
// on the same canvas.
void TxComboBox::DrawClosedText(plat::TCanvas& canvas, const plat::TRect& r, plat::TOwnerDrawState state) {
  canvas.Font().Assign(&Font());
  if (state & plat::odFocused) {
    canvas.Brush().SetColor(plat::clHighlight);
    canvas.Font().SetColor(plat::clHighlightText);
    canvas.FillRect(r);
  } else {
    canvas.Brush().SetStyle(plat::bsClear);
  }
  const std::u16string text = Text();
  if (!text.empty()) {
    // Drawn with a GDI call, so the font must be in the DC first.
    canvas.SelectFontIntoDc();
    // Plain drop-down lists are moved 1 pixel right; csDropDown instead loses 1 pixel at the
    // bottom.
    RECT textRect{r.Left + (Style() == plat::csDropDown ? 0 : 1), r.Top, r.Right,
                  r.Bottom - (Style() == plat::csDropDown ? 1 : 0)};
    SetBkMode(canvas.Handle(), TRANSPARENT);
    DrawTextW(canvas.Handle(), reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &textRect,
              AlignmentTextFlags(this, alignment_) | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  }
  if (state & plat::odFocused) canvas.DrawFocusRect(r);
  canvas.Brush().SetStyle(plat::bsSolid);
}

// The order sets the layering: the section face over the parent background, then the button, then
// the text, and last the disabled look over all of it. The text area is inset 3 pixels and ends 1
// pixel left of the button; at width 150 that is x 3..129. When a handler is present, the text and
// the dimming are left to PaintTo.
void TxComboBox::PrepareCache() {
  TxCommonData& data = *skinData_;
  data.EnsureCache();
  plat::TBitmap* cache = data.CacheBmp.get();
  const plat::TPoint place{Left(), Top()};
  const plat::TRect whole = plat::Rect(0, 0, Width(), Height());
  DrawControlItem(&data, data.ReadParentBackground(), true, data.IsHot() ? 1 : 0, whole, place, cache, false);
  DrawButton(listOpen_ ? 2 : (data.IsHot() ? 1 : 0));
  if (!OwnerDrawnWithHandler()) {
    const plat::TRect button = ButtonRect();
    const plat::TRect r = plat::Rect(3, 3, button.Left - 1, Height() - 3);
    plat::TOwnerDrawState state = plat::odComboBoxEdit;
    // Only a focused, enabled drop-down list shows the highlighted text; csDropDown keeps its own
    // edit.
    if (HasFocus() && Enabled() && Style() == plat::csDropDownList) state |= plat::odFocused | plat::odSelected;
    DrawClosedText(cache->Canvas(), r, state);
    if (!Enabled()) ApplyDisabledLook(*cache, disabledKind_, data.ReadParentBackground(), place);
  }
  // Cleared last, so the cache is marked valid only after every layer is in it.
  data.CacheInvalid = false;
}

// Painting is skipped when the box is hidden, has no window, or is deferred, and while a form
// change animates unless the target is the print DC. A null dc means the window DC, which is
// released at the end.
void TxComboBox::PaintTo(HDC dc) {
  if (!Showing() || !HandleAllocated()) return;
  TxCommonData& data = *skinData_;
  data.PaintDeferred = data.IsPaintDeferred();
  if ((ChangeAnimating && dc != PrintDC()) || data.PaintDeferred) return;
  const bool ownDc = dc == nullptr;
  if (ownDc) dc = GetWindowDC(Handle());
  plat::TWinControl* parent = Parent();
  data.CacheInvalid = data.CacheInvalid || data.PartlyHidden ||
                      (parent && SendSkinCmdToControl(parent, SMC_ISPARTLYHIDDEN, 0) != 0) || OwnerDrawnWithHandler();
  data.PartlyHidden = parent && !RectInsideRect(parent->ClientRect(), BoundsRect());
  if (data.CacheInvalid) PrepareCache();
  FillCacheCorners(&data, 0);
  plat::TBitmap* cache = data.CacheBmp.get();
  const HDC cacheDc = cache->Canvas().Handle();
  // A disabled box without a handler already carries its dimming in the cache, so the whole cache
  // is copied.
  if (!Enabled() && !OwnerDrawnWithHandler()) {
    BitBlt(dc, 0, 0, Width(), Height(), cacheDc, 0, 0, SRCCOPY);
  } else if (Style() == plat::csDropDown && HasFocus()) {
    // The edit inside stays visible: only the frame and the button.
    CopyBorderStrips(dc, 0, 0, Width(), Height(), cacheDc, 0, 0, 3);
    const plat::TRect b = ButtonRect();
    BitBlt(dc, b.Left, b.Top, b.Width(), b.Height(), cacheDc, b.Left, b.Top, SRCCOPY);
  } else if (Style() == plat::csDropDown || Style() == plat::csDropDownList) {
    BitBlt(dc, 0, 0, Width(), Height(), cacheDc, 0, 0, SRCCOPY);
  } else {
    // Owner-drawn: the current item drawn into the cache by the handler.
    plat::TCanvas& canvas = Canvas();
    // The control's canvas is locked and pointed at the cache DC, so DrawItem and the handler
    // paint into the cache. The handle is detached again only after the blit.
    canvas.Lock();
    canvas.SetHandle(cacheDc);
    plat::TOwnerDrawState state = plat::odComboBoxEdit;
    if (HasFocus()) state |= plat::odFocused | plat::odSelected;
    const plat::TRect r = plat::Rect(3, 3, ButtonRect().Left, Height() - 3);
    canvas.Font().Assign(&Font());
    DrawItem(ItemIndex(), r, state);
    if (!Enabled()) ApplyDisabledLook(*cache, disabledKind_, data.ReadParentBackground(), plat::Point(Left(), Top()));
    BitBlt(dc, 0, 0, Width(), Height(), cacheDc, 0, 0, SRCCOPY);
    canvas.SetHandle(nullptr);
    canvas.Unlock();
  }
  if (ownDc) ReleaseDC(Handle(), dc);
}

// Serves both the closed box (odComboBoxEdit) of a skinned box and the list's rows or an unskinned
// box. An out-of-range index yields an empty string, and drawText then draws nothing unless a
// handler is set.
void TxComboBox::DrawItem(int index, const plat::TRect& rect, plat::TOwnerDrawState state) {
  plat::TCanvas& canvas = Canvas();
  const bool skinned = skinData_->IsSkinned() && ControlReadyToPaint(this);
  const bool handler = OwnerDrawnWithHandler();
  const std::string item = index >= 0 && index < Items().Count() ? Items().Strings(index) : std::string();
  auto drawText = [&] {
    if (handler) return OnDrawItem(this, index, rect, state);
    if (item.empty()) return;
    // The same shift as DrawClosedText: plain drop-down lists draw 1 pixel inside rect.
    const int shift = Style() == plat::csDropDown ? 0 : 1;
    canvas.TextRect(rect, rect.Left + shift, rect.Top + shift, item);
  };
  if (skinned && (state & plat::odComboBoxEdit)) {
    canvas.Font().Assign(&Font());
    // A read-only box, or a disabled one without a handler, only draws the text on a clear brush,
    // with no highlight.
    if ((Enabled() || handler) && !readOnly_) {
      const bool highlight = (state & (plat::odSelected | plat::odFocused)) || HasFocus();
      // While the list is open the closed box is never highlighted. A handler that is not focused
      // gets the box's own Color and is left to fill the rectangle itself.
      if (listOpen_ || (!handler && !highlight)) {
        canvas.Brush().SetStyle(plat::bsClear);
        canvas.Font().SetColor(Font().Color());
      } else {
        canvas.Brush().SetColor((state & plat::odFocused) || !handler ? plat::clHighlight : Color());
        canvas.Font().SetColor((state & plat::odFocused) || !handler ? plat::clHighlightText : Font().Color());
        if (!handler) canvas.FillRect(rect);
      }
      // An index of -1 (nothing chosen) draws no text, but the focus rectangle below is still
      // drawn.
      if (index >= 0) drawText();
      if ((state & plat::odFocused) && !handler) canvas.DrawFocusRect(rect);
    } else if (index >= 0) {
      canvas.Brush().SetStyle(plat::bsClear);
      drawText();
    }
    canvas.Brush().SetStyle(plat::bsSolid);
    return;
  }
  // The list's items, or an unskinned box.
  if (state & (plat::odSelected | plat::odFocused)) {
    canvas.Brush().SetColor(plat::clHighlight);
    canvas.Font().SetColor(plat::clHighlightText);
  } else {
    canvas.Brush().SetColor(Color());
    // Unselected rows of a disabled box use clBtnShadow for their text.
    canvas.Font().SetColor(Enabled() ? Font().Color() : plat::clBtnShadow);
  }
  // A selected row with a handler is left unfilled for the handler to paint.
  if (!handler || !(state & (plat::odSelected | plat::odFocused))) canvas.FillRect(rect);
  drawText();
}

// Any earlier glow is hidden and its index reset before a new one may be shown. The cache is
// marked invalid so that PrepareCache picks the hot or normal button state, and the redraw happens
// at once.
void TxComboBox::HoverChanged(bool entering) {
  TxCommonData& data = *skinData_;
  data.Hovered = entering;
  data.CacheInvalid = true;
  HideGlowEffect(data.GlowIndex);
  data.GlowIndex = -1;
  if (entering)
    data.ShowGlow(false, Handle());
  else
    ClearGlowEffects();
  RedrawControl(this, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Returns true when the command is handled. Applied, removed and repaint commands are handled only
// when LParam names this box's own manager; otherwise they fall through to normal processing in
// WndProc.
bool TxComboBox::SkinCommand(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      if (!IsOwnManager(data, message.LParam)) return false;
      CommonSkinWndProc(message, &data);
      // The list's wrapper hears of the new skin as well.
      if (listWrapper_) listWrapper_->WndProc(message);
      return true;
    case SMC_SKINREMOVED:
      if (!IsOwnManager(data, message.LParam)) return false;
      CommonSkinWndProc(message, &data);
      if (!data.CustomColor()) SetColor(plat::clWindow);
      if (!data.CustomFont()) Font().SetColor(plat::clWindowText);
      // The wrapper goes before the window is recreated. The removal test checks that the items
      // survive and that the handle changes.
      DropListWrapper();
      RecreateWnd();
      return true;
    case SMC_REPAINTSKIN:
      if (!IsOwnManager(data, message.LParam)) return false;
      CommonSkinWndProc(message, &data);
      if (data.IsSkinned()) TakeSectionColours();
      data.CacheInvalid = true;
      RedrawControl(this, kRedrawNow);
      return true;
    case SMC_ISSKINNED: message.Result = 1; return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    default: return false;
  }
}

// The order matters: skin commands first, then the read-only filters, then the skinned or plain
// procedure. Only messages that reach the end are passed on to the bound label.
void TxComboBox::WndProc(plat::TMessage& message) {
  if (message.Msg == SM_SKINCMD && SkinCommand(message)) return;
  // A dropped message returns at once, so neither the base procedure nor the label sees it.
  if (readOnly_ && ComboReadOnlyDrops(message.Msg, message.WParam)) {
    // The system opens the list before it tells: a read-only box shuts it.
    if (HIWORD(message.WParam) == CBN_DROPDOWN && (message.Msg == WM_COMMAND || message.Msg == plat::CN_COMMAND))
      PostMessageW(Handle(), CB_SHOWDROPDOWN, FALSE, 0);
    return;
  }
  // A read-only box takes focus and raises DblClick without calling the base procedure, so the
  // list neither opens nor changes its choice.
  if (readOnly_ && (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK)) {
    if (CanFocus()) SetFocus();
    if (message.Msg == WM_LBUTTONDBLCLK) DblClick();
    return;
  }
  // The skinned procedure is used only for a box that is skinned and ready to paint.
  if (!ControlReadyToPaint(this) || !skinData_->IsSkinned())
    plat::TComboBox::WndProc(message);
  else
    SkinnedMessage(message);
  if (boundLabel_) boundLabel_->FollowControl(message);
}

// Cases that return have finished the message. Cases that break fall to the shared tail: resuming
// a deferred paint, CommonSkinWndProc, the base procedure, and AfterPlatform.
void TxComboBox::SkinnedMessage(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (message.Msg) {
    // Hovered is cleared so that a focused box does not keep its hot button.
    case WM_SETFOCUS:
    case plat::CM_ENTER:
      data.Focused = true;
      data.Hovered = false;
      data.CacheInvalid = true;
      plat::TComboBox::WndProc(message);
      return;
    case WM_KILLFOCUS:
    case plat::CM_EXIT:
      // An open list is shut synchronously before the focus state changes.
      if (listOpen_ && HandleAllocated()) SendMessageW(Handle(), CB_SHOWDROPDOWN, FALSE, 0);
      data.Focused = false;
      data.Hovered = false;
      data.CacheInvalid = true;
      plat::TComboBox::WndProc(message);
      RedrawControl(this, RDW_INVALIDATE);
      return;
    // BeginPaint and EndPaint validate the region. A zero WParam makes PaintTo fall back to the
    // window DC.
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      BeginPaint(Handle(), &ps);
      if (!ChangeAnimating) PaintTo(reinterpret_cast<HDC>(message.WParam));
      EndPaint(Handle(), &ps);
      return;
    }
    // Reports the erase as done, so nothing is painted under the face that PaintTo copies whole.
    case WM_ERASEBKGND: message.Result = 1; return;
    // Outside an animation, non-client painting is swallowed, since the cache already draws the
    // frame.
    case WM_NCPAINT:
      if (ChangeAnimating) PaintTo(nullptr);
      return;
    case WM_PRINT:
      // A print always draws, even while painting is deferred.
      data.PaintDeferred = false;
      PaintTo(reinterpret_cast<HDC>(message.WParam));
      return;
    case WM_SETFONT:
    case plat::CM_VISIBLECHANGED:
    case plat::CM_ENABLEDCHANGED:
    case plat::CM_COLORCHANGED:
    // These only invalidate the cache and then go through the shared tail.
    case plat::CM_MOUSEWHEEL: data.CacheInvalid = true; break;
    case WM_COMMAND:
      // Any WM_COMMAND clears the open flag, and the face is repainted at once after the base
      // procedure.
      listOpen_ = false;
      plat::TComboBox::WndProc(message);
      PaintTo(nullptr);
      return;
    case plat::CN_COMMAND:
      // The opening only sets state and then breaks to the base procedure. The close-up is handled
      // fully here so the button is redrawn raised right away.
      if (HIWORD(message.WParam) == CBN_DROPDOWN) {
        listOpen_ = true;
        data.CacheInvalid = true;
      } else if (HIWORD(message.WParam) == CBN_CLOSEUP) {
        listOpen_ = false;
        data.CacheInvalid = true;
        plat::TComboBox::WndProc(message);
        PaintTo(nullptr);
        return;
      }
      break;
    case plat::CN_DRAWITEM: {
      const auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
      // Only the closed, unfocused box with its list shut is copied from the cache. List rows and
      // the focused edit go to the base procedure and so to DrawItem.
      if ((item.itemState & ODS_COMBOBOXEDIT) && !listOpen_ && !(item.itemState & ODS_FOCUS)) {
        // The closed box is the cache's picture.
        if (data.CacheInvalid || !data.CacheBmp) PrepareCache();
        BitBlt(item.hDC, 0, 0, Width(), Height(), data.CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
        message.Result = TRUE;
        return;
      }
      break;
    }
    case WM_CTLCOLORLISTBOX:
      // Wrapping happens once per list window, not while loading, and only when the items
      // outnumber DropDownCount. For example, 20 items against 16 get a wrapper; 10 items do not.
      if (!listWnd_ && !(ComponentState() & plat::csLoading) && Items().Count() > DropDownCount()) {
        listWnd_ = reinterpret_cast<HWND>(message.LParam);
        listWrapper_ = TzMainWnd::Wrap<TzComboListWnd>(listWnd_, nullptr, data.SkinManager(), "EDIT", true);
      }
      break;
    case plat::CM_MOUSEENTER:
    case plat::CM_MOUSELEAVE:
      // While the list is open, enter and leave are passed on without touching the hover state, so
      // moving into the list does not drop the pressed look.
      if (!listOpen_) {
        HoverChanged(message.Msg == plat::CM_MOUSEENTER);
        plat::TComboBox::WndProc(message);
        return;
      }
      break;
    default: break;
  }
  // Consumed either way; a redraw happens only if a paint was actually deferred.
  if (message.Msg == SM_SKINCMD && SkinCmdCode(message.WParam) == SMC_RESUMEDEFERREDPAINT) {
    if (data.PaintDeferred) {
      data.PaintDeferred = false;
      RedrawControl(this, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    return;
  }
  if (CommonSkinWndProc(message, &data)) return;
  plat::TComboBox::WndProc(message);
  AfterPlatform(message);
}

// Runs after the base procedure, so the new choice or text is already in place when the cache is
// rebuilt.
void TxComboBox::AfterPlatform(plat::TMessage& message) {
  if (message.Msg == CB_SETCURSEL || message.Msg == plat::CM_TEXTCHANGED) {
    skinData_->CacheInvalid = true;
    RedrawControl(this, RDW_INVALIDATE);
  }
}

}  // namespace skin
