/*
 * Skins the platform's combo boxes and their lists by painting over what the control has already
 * drawn. The combo box wrapper lets the control paint first, then copies its skinned cache's
 * border strips onto the window and, except for simple combos, the drop-down button. The first
 * WM_CTLCOLORLISTBOX gives it the list's handle; it wraps that list once and then answers each
 * later colour request with a brush that it keeps. The list wrapper draws a one-pixel frame into
 * its own cache and skinned scroll bars, and it tracks whether the list is dropped down using the
 * list's start- and end-tracking messages.
 */
#include "skin/windows/zComboWnd.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include "platform/classes/IdentMaps.h"
#include "platform/controls/ComboBox.h"
#include "platform/gdi/Color.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

namespace {

// Combo-list messages of the system: the list starts and ends tracking
// the mouse (dropped down and closed up).
constexpr UINT kListStartTrack = 0x1AE;
constexpr UINT kListEndTrack = 0x1AF;
// The longest item text read at once; longer items are read by length.
constexpr int kTextBufferChars = 4096;

// A failed GetWindowRect leaves the rectangle all zero, so callers then see a zero-sized window.
RECT WindowRectOf(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return r;
}

COLORREF Rgb(plat::TColor color) { return static_cast<COLORREF>(plat::ColorToRGB(color)); }

// Null skin data gives a null section, which callers treat as having no skin colours.
const TxGeneralData* SectionOf(const TxCommonData* data) { return data ? data->SectionData() : nullptr; }

// The combo's current text: the selected item, or the window's text.
std::u16string ComboText(HWND wnd) {
  // CB_ERR means no item is selected, which is usual for editable combos while typing, so the
  // window text is used instead.
  const LRESULT selected = SendMessageW(wnd, CB_GETCURSEL, 0, 0);
  if (selected != CB_ERR) {
    const LRESULT length = SendMessageW(wnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length == CB_ERR || length < 0) return {};
    // The buffer holds at least kTextBufferChars characters, or length+1 for longer items: length
    // 10 gives 4096, length 5000 gives 5001.
    std::u16string text(static_cast<size_t>(std::max<LRESULT>(length, kTextBufferChars - 1)) + 1, u'\0');
    const LRESULT got = SendMessageW(wnd, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                                     reinterpret_cast<LPARAM>(text.data()));
    if (got == CB_ERR || got < 0) return {};
    // The string is cut to the count CB_GETLBTEXT reported, capped one below the buffer size so
    // the terminator is never kept.
    text.resize(static_cast<size_t>(std::min<LRESULT>(got, static_cast<LRESULT>(text.size()) - 1)));
    return text;
  }
  return GetWndText(wnd);
}

}  // namespace

// Right-to-left windows get the button at the left edge. For a 120x24 window with a 17-pixel
// button, the result is left 101, top 2, right 118, bottom 22.
RECT ComboButtonRect(int windowWidth, int windowHeight, LONG_PTR exStyle, int buttonWidth) {
  RECT r{};
  r.left = (exStyle & WS_EX_RTLREADING) ? 2 : windowWidth - buttonWidth - 2;
  r.top = 2;
  r.right = r.left + buttonWidth;
  r.bottom = windowHeight - 2;
  return r;
}

// --- The combo box ---

TzComboBoxWnd::~TzComboBoxWnd() {
  // The list's wrapper is released before the combo's own window is let go, and the brush is
  // deleted only after that, because it was handed to the list as its background.
  ListWnd.reset();
  ReleaseWindow();
  if (listBrush_) DeleteObject(listBrush_);
}

void TzComboBoxWnd::GetButtonRect(RECT& r) {
  const RECT w = WindowRectOf(Handle);
  // Bit 2 is set in both CBS_DROPDOWN (2) and CBS_DROPDOWNLIST (3) but not in CBS_SIMPLE (1), so
  // simple combos get a zero-width button.
  const int width = (Style() & 2) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  r = ComboButtonRect(w.right - w.left, w.bottom - w.top, GetWindowLongPtrW(Handle, GWL_EXSTYLE), width);
}

// A new brush is made only when the colour differs from the cached one. The old brush is deleted
// first, so at most one brush exists per wrapper.
HBRUSH TzComboBoxWnd::BrushOf(COLORREF color) {
  if (listBrush_ && listBrushColor_ == color) return listBrush_;
  if (listBrush_) DeleteObject(listBrush_);
  listBrush_ = CreateSolidBrush(color);
  listBrushColor_ = color;
  return listBrush_;
}

// State 2 while the list window is visible, 1 when the skin data or the default manager marks this
// window hot, and 0 otherwise. PaintButton passes this state to the section item and the glyph.
int TzComboBoxWnd::ButtonState() const {
  if (ListHandle && IsWindowVisible(ListHandle)) return 2;
  TxSkinManager* manager = DefaultManager();
  if ((SkinData && SkinData->IsHot()) || (manager && manager->HotWindow() == Handle)) return 1;
  return 0;
}

// The button is drawn onto a full-size copy of the cache so that its section item can blend with
// the cached background. Only the button's rectangle is then copied to dc.
void TzComboBoxWnd::PaintButton(HDC dc) {
  if (!SkinData || !SkinData->CacheBmp || !dc) return;
  TxSkinManager* manager = SkinData->SkinManager();
  if (!manager) return;
  RECT button{};
  GetButtonRect(button);
  if (button.right <= button.left) return;
  const int state = ButtonState();
  std::unique_ptr<plat::TBitmap> bmp = CreateBitmapLike(*SkinData->CacheBmp);
  if (!bmp) return;
  const int w = SkinData->CacheBmp->Width(), h = SkinData->CacheBmp->Height();
  BitBlt(bmp->Canvas().Handle(), 0, 0, w, h, SkinData->CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
  const plat::TRect r(button.left, button.top, button.right, button.bottom);
  const int buttonSection = manager->SectionIndexOf("COMBOBTN");
  if (manager->IsValidSectionIndex(buttonSection)) {
    const auto& fixed = manager->Tables().FixedIndexes;
    DrawSectionItem(buttonSection, "COMBOBTN", FillCacheInfo(SkinData->CacheBmp.get(), 0, 0), true, state, r,
                    plat::TPoint(0, 0), bmp.get(), manager, fixed.ComboBtnPattern, fixed.ComboBtnHotPattern);
  }
  const int glyph = manager->Tables().FixedIndexes.ComboBoxGlyph;
  if (manager->IsValidMaskIndex(glyph)) {
    const TxMaskData& mask = manager->Tables().Masks[static_cast<size_t>(glyph)];
    const int glyphWidth = mask.StateWidth();
    const int glyphHeight = mask.StateHeight();
    // The glyph is centred horizontally in the button and vertically in the whole window.
    const plat::TPoint at(button.left + (r.Width() - glyphWidth) / 2, (WndSize.cy - glyphHeight) / 2);
    // The state is clamped to the mask's last image: a mask with 2 images and state 2 draws image
    // 1.
    DrawMaskGlyph(bmp.get(), at, std::min(state, std::max(0, mask.ImageCount - 1)), 1, mask, EmptyCacheInfo);
  }
  BitBlt(dc, button.left, button.top, r.Width(), r.Height(), bmp->Canvas().Handle(), button.left, button.top,
         SRCCOPY);
}

// The cache is rebuilt first when it is missing or invalid, because PaintButton copies from it and
// returns without drawing when there is no cache.
void TzComboBoxWnd::PaintButtonOnWindow() {
  if (!IsWindowVisible(Handle)) return;
  UpdateWndGeometry(*this);
  if (!SkinData->CacheBmp || SkinData->CacheInvalid) {
    if (!ColorsApplied) ApplySkinColors();
    PaintWndCache(SkinData, Handle, DialogChild);
  }
  if (HDC dc = GetWindowDC(Handle)) {
    PaintButton(dc);
    ReleaseDC(Handle, dc);
  }
}

// This runs only for WM_PRINT, where the control's own painting is not on the target DC, so the
// text must be drawn into the cache.
void TzComboBoxWnd::PaintText() {
  if (!SkinData->CacheBmp) return;
  plat::TCanvas& canvas = SkinData->CacheBmp->Canvas();
  if (plat::TControl* control = SkinData->OwnerControl) {
    canvas.SetFont(control->Font());
  } else if (auto font = reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0))) {
    canvas.Font().SetHandle(font);
  }
  RECT button{};
  GetButtonRect(button);
  const RECT w = WindowRectOf(Handle);
  const int height = w.bottom - w.top;
  // The text rectangle keeps a 3-pixel inset and ends at the button, or starts after it in
  // right-to-left windows.
  plat::TRect r = (GetWindowLongPtrW(Handle, GWL_EXSTYLE) & WS_EX_RTLREADING)
                      ? plat::TRect(button.right, 3, WndSize.cx - 3, height - 3)
                      : plat::TRect(3, 3, button.left, height - 3);
  const std::u16string text = ComboText(Handle);
  const bool list = IsDropDownList();
  // Only drop-down lists show focus as a highlighted field; editable combos show focus through
  // their edit part.
  const bool focused = list && GetFocus() == Handle;
  if (focused) {
    canvas.Brush().SetColor(plat::clHighlight);
    canvas.FillRect(r);
    canvas.Font().SetColor(plat::clHighlightText);
  } else if (const TxGeneralData* section = SectionOf(SkinData); section && !DialogChild) {
    canvas.Font().SetColor(section->FontColor[0]);
  }
  canvas.Brush().SetStyle(plat::bsClear);
  // Drop-down list text is shifted one pixel right and down.
  const int shift = list ? 1 : 0;
  canvas.TextRect(r, r.Left + shift, r.Top + shift, text);
  if (focused) canvas.DrawFocusRect(r);
}

// The cache covers only the edit part: CB_GETITEMHEIGHT with -1 gives the selection field's
// height, plus 8 for the frame. For example, 16 gives a height of 24.
void TzComboBoxWnd::PaintSimpleBackground() {
  SkinData->EnsureCache();
  if (!SkinData->CacheBmp) return;
  const int itemHeight = static_cast<int>(SendMessageW(Handle, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const int width = WndSize.cx, height = std::max(0, itemHeight) + 8;
  SkinData->CacheBmp->SetSize(width, height);
  TxSkinManager* global = DefaultManager();
  const plat::TRect all(0, 0, width, height);
  // Dialog children with a real border colour get a window-coloured fill and a plain frame;
  // everything else gets the control item drawn over the parent's background at this window's
  // offset.
  if (DialogChild && global && global->SkinData().BorderColor != kSkinKeyColor) {
    plat::TCanvas& canvas = SkinData->CacheBmp->Canvas();
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(plat::clWindow);
    canvas.FillRect(all);
    canvas.Brush().SetColor(global->SkinData().BorderColor);
    canvas.FrameRect(all);
  } else {
    const TSkinCacheInfo parentBg = ReadWindowParentBackground(Handle);
    const plat::TPoint offset(ParentOffset.x - parentBg.X, ParentOffset.y - parentBg.Y);
    DrawControlItem(SkinData, parentBg, true, SkinData->IsHot() ? 1 : 0, all, offset, SkinData->CacheBmp.get(), true);
  }
  SkinData->CacheInvalid = false;
}

// Handles WM_CTLCOLORLISTBOX, whose LParam is the list and WParam its DC. The list is wrapped on
// the first request only; later requests just set colours.
void TzComboBoxWnd::ListAskedColours(plat::TMessage& message) {
  if (!ListHandle) {
    ListHandle = reinterpret_cast<HWND>(message.LParam);
    if (!ListWnd && ListHandle) {
      const bool hasItems = SendMessageW(Handle, CB_GETCOUNT, 0, 0) > 0;
      const bool noOwner = SkinData->OwnerControl == nullptr;
      // With no owner control, DialogDispatchActive is raised only while the list is wrapped, so
      // the new wrapper sees the combo's dialog-child state, and it is then cleared.
      if (noOwner) DialogDispatchActive = DialogChild;
      ListWnd = TzMainWnd::Wrap<TzComboListWnd>(ListHandle, nullptr, SkinData->SkinManager(), "EDIT", hasItems);
      if (noOwner) DialogDispatchActive = false;
      ListWnd->SimpleStyle = IsSimple();
    }
  }
  // Dialog children leave the colours to the default handling already run above.
  if (!ListHandle || DialogChild) return;
  // The skin command returns the index plus one, so 0 (no section) becomes -1 and is rejected.
  const int sectionIndex = static_cast<int>(SendSkinCmdToWnd(ListHandle, SMC_GETSECTIONINDEX, 0)) - 1;
  TxSkinManager* manager = SkinData->SkinManager();
  if (sectionIndex < 0 || !manager || !manager->IsValidSectionIndex(sectionIndex)) return;
  const TxGeneralData& section = manager->Tables().Sections[static_cast<size_t>(sectionIndex)];
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if (section.FontColor[0] >= 0) SetTextColor(dc, Rgb(section.FontColor[0]));
  SetBkColor(dc, Rgb(section.Color));
  // Returning the cached brush keeps one brush alive per colour instead of creating a new brush
  // for each request.
  message.Result = reinterpret_cast<LRESULT>(BrushOf(Rgb(section.Color)));
}

void TzComboBoxWnd::WndProc(plat::TMessage& message) {
  // Unskinned or detached windows go straight through the edit wrapper.
  if (Detached || !SkinData || !SkinData->IsSkinned(false)) {
    TzEditWnd::WndProc(message);
    return;
  }
  switch (message.Msg) {
    case SM_SKINCMD: {
      const uint16_t code = SkinCmdCode(message.WParam);
      if (code == SMC_HOTENTER || code == SMC_HOTLEAVE) {
        TzEditWnd::WndProc(message);
        // Hot enter and leave repaint only the button, since the frame is handled by the edit
        // wrapper.
        if (!Detached) PaintButtonOnWindow();
        return;
      }
      break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_LBUTTONUP:
      TzEditWnd::WndProc(message);
      if (!Detached) PaintButtonOnWindow();
      return;
    case WM_NCPAINT:
    case WM_ERASEBKGND:
      // The frame and background are painted in WM_PAINT over the control's own output, so these
      // messages are swallowed as handled.
      message.Result = 1;
      return;
    case WM_NCCALCSIZE:
      TzEditWnd::WndProc(message);
      EdgeLeft = 3;
      return;
    case WM_PAINT: {
      UpdateWndGeometry(*this);
      // The control paints its content first; the skin's border strips and button are then drawn
      // over it on the window DC.
      CallPrev(message);
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      const bool own = dc == nullptr;
      if (own) dc = GetWindowDC(Handle);
      if (!dc) return;
      SkinData->SetPaintDeferred(SkinData->IsPaintDeferred());
      if (!SkinData->PaintDeferred) {
        if (!ColorsApplied) ApplySkinColors();
        if (IsSimple()) {
          PaintSimpleBackground();
        } else {
          // The cache of non-simple combos is marked invalid before each rebuild, so every paint
          // redraws it.
          SkinData->CacheInvalid = true;
          SendSkinCmdToWnd(Handle, SMC_REBUILDCACHE, 0);
        }
        if (SkinData->CacheBmp) {
          // A simple combo's cache covers its edit part only.
          CopyBorderStrips(dc, 0, 0, SkinData->CacheBmp->Width(), SkinData->CacheBmp->Height(),
                           SkinData->CacheBmp->Canvas().Handle(), 0, 0, 3);
          if (!IsSimple()) PaintButton(dc);
        }
      }
      if (own) ReleaseDC(Handle, dc);
      return;
    }
    case WM_COMMAND:
      TzEditWnd::WndProc(message);
      return;
    case WM_CTLCOLORLISTBOX:
      TzEditWnd::WndProc(message);
      if (!Detached) ListAskedColours(message);
      return;
    case WM_PRINT: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      UpdateWndGeometry(*this);
      // Printing ignores deferred painting and rebuilds everything, because the target DC gets
      // only what is drawn here: cache, text, corners and button.
      SkinData->PaintDeferred = false;
      SkinData->CacheInvalid = true;
      if (!ColorsApplied) ApplySkinColors();
      if (IsSimple())
        PaintSimpleBackground();
      else
        SendSkinCmdToWnd(Handle, SMC_REBUILDCACHE, 0);
      PaintWndCache(SkinData, Handle, DialogChild);
      if (!IsSimple()) PaintText();
      PaintMaskCorners(SkinData, 0, *this);
      if (SkinData->CacheBmp && dc) {
        BitBlt(dc, 0, 0, SkinData->CacheBmp->Width(), SkinData->CacheBmp->Height(),
               SkinData->CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
        if (!IsSimple()) PaintButton(dc);
      }
      return;
    }
    default:
      break;
  }
  TzEditWnd::WndProc(message);
}

// --- The WW combo box ---

TzWWComboBoxWnd::TzWWComboBoxWnd(plat::TWinControl* control, TxCommonData* skinData, TxSkinManager* manager,
                                 const std::string& section, bool repaint)
    : TzComboBoxWnd(control ? control->Handle() : nullptr, skinData, manager, section, repaint),
      HasButton(ControlHasButton(control)) {}

// The wrapper is started before it is returned, so it is attached by the time the caller holds it.
std::unique_ptr<TzWWComboBoxWnd> TzWWComboBoxWnd::Wrap(plat::TWinControl* control, TxCommonData* skinData,
                                                       TxSkinManager* manager, const std::string& section,
                                                       bool repaint) {
  auto wrapper = std::make_unique<TzWWComboBoxWnd>(control, skinData, manager, section, repaint);
  wrapper->Start();
  return wrapper;
}

bool TzWWComboBoxWnd::ControlHasButton(plat::TWinControl* control) {
  // Controls of other classes are assumed to have a button, and so is a TComboBox that fails the
  // cast.
  if (!control || std::string_view(control->ClassName()) != "TComboBox") return true;
  const auto* combo = dynamic_cast<const plat::TComboBox*>(control);
  return !combo || combo->Style() == plat::csDropDown || combo->Style() == plat::csDropDownList;
}

void TzWWComboBoxWnd::GetButtonRect(RECT& r) {
  const RECT w = WindowRectOf(Handle);
  r = ComboButtonRect(w.right - w.left, w.bottom - w.top, GetWindowLongPtrW(Handle, GWL_EXSTYLE),
                      HasButton ? GetSystemMetrics(SM_CXVSCROLL) : 0);
}

// --- The list ---

TzComboListWnd::TzComboListWnd(HWND handle, TxCommonData* skinData, TxSkinManager* manager,
                               const std::string& section, bool repaint)
    : TzEditWnd(handle, skinData, manager, section, repaint) {}

// Simple combos have their list's cache rebuilt through the skin command; other lists get a
// one-pixel frame in ListFrameColor filled with BrushColor.
void TzComboListWnd::PrepareListCache() {
  UpdateWndGeometry(*this);
  if (SimpleStyle) {
    SendSkinCmdToWnd(Handle, SMC_REBUILDCACHE, 0);
    return;
  }
  // The section's colour is used only outside dialogs; dialog children use the window colour, so
  // their lists stay plain.
  SkinData->ResolveIndexes();
  // The colours are applied when they change only: applying repaints the
  // frame, and this runs for every frame paint.
  const TxGeneralData* section = SectionOf(SkinData);
  const plat::TColor brush = (!DialogChild && section) ? section->Color : plat::clWindow;
  if (!ColorsApplied || brush != BrushColor || ListFrameColor != 0) ApplySkinColors();
  SkinData->EnsureCache();
  if (!SkinData->CacheBmp) return;
  SkinData->CacheBmp->SetSize(WndSize.cx, WndSize.cy);
  HDC dc = SkinData->CacheBmp->Canvas().Handle();
  // The brush and pen are created for this paint only and are deselected before deletion, so the
  // DC never holds deleted objects.
  HBRUSH fill = CreateSolidBrush(Rgb(BrushColor));
  HPEN pen = CreatePen(PS_SOLID, 1, Rgb(ListFrameColor));
  HGDIOBJ oldBrush = SelectObject(dc, fill);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Rectangle(dc, 0, 0, WndSize.cx, WndSize.cy);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(fill);
  DeleteObject(pen);
  SkinData->CacheInvalid = false;
}

// Copies the combo's background bitmap into the strip between the list's bottom and the combo's
// bottom. With the combo from 100 to 200 and the list ending at 180, the strip starts 80 pixels
// down and is 20 high.
void TzComboListWnd::PaintStripBelowSimpleList() {
  HWND combo = GetParent(Handle);
  if (!combo) return;
  TSkinBgInfo info;
  if (!AskWindowBackground(info, combo, false) || info.Kind != kBgBitmap || !info.Bitmap) return;
  const RECT list = WindowRectOf(Handle);
  const RECT box = WindowRectOf(combo);
  if (list.bottom >= box.bottom) return;
  HDC dc = GetWindowDC(combo);
  if (!dc) return;
  const int top = list.bottom - box.top;
  BitBlt(dc, 0, top, box.right - box.left, box.bottom - list.bottom, info.Bitmap->Canvas().Handle(),
         info.OffsetX, info.OffsetY + top, SRCCOPY);
  ReleaseDC(combo, dc);
}

// The hit test goes through the scroll wrapper, so the skinned bars' areas report HTHSCROLL or
// HTVSCROLL.
int TzComboListWnd::NonClientHitTest(LPARAM screenPoint) {
  plat::TMessage hit{WM_NCHITTEST, 0, screenPoint, 0};
  TzScrollWnd::WndProc(hit);
  return static_cast<int>(hit.Result);
}

void TzComboListWnd::WndProc(plat::TMessage& message) {
  if (Detached || !SkinData || !SkinData->IsSkinned(false)) {
    TzEditWnd::WndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_ERASEBKGND:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // These go to the previous procedure directly, skipping the edit wrapper's handling.
      CallPrev(message);
      return;
    case WM_NCCALCSIZE:
      NCCalcSize(message);
      return;
    case WM_NCPAINT: {
      // While a scroll message is being handled, the frame is left to the base wrappers.
      if (InScrollMsg) break;
      PrepareListCache();
      if (!DialogChild) PaintMaskCorners(SkinData, 0, *this);
      if (HDC dc = GetWindowDC(Handle)) {
        if (SkinData->CacheBmp)
          CopyBorderStrips(dc, 0, 0, WndSize.cx, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), 0, 0, 2);
        message.Result = PaintBars(dc);
        ReleaseDC(Handle, dc);
      }
      if (SimpleStyle) PaintStripBelowSimpleList();
      return;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // WParam is replaced with the skinned hit-test result. Presses outside the bars are
      // swallowed, with no default handling.
      message.WParam = static_cast<WPARAM>(NonClientHitTest(message.LParam));
      if (message.WParam == HTHSCROLL || message.WParam == HTVSCROLL) HandlePress(message);
      message.Result = 0;
      return;
    case kListStartTrack:
      ListShown = true;
      break;
    case kListEndTrack:
      ListShown = false;
      // The cache is invalidated when the list closes, so its next frame paint rebuilds it.
      SkinData->CacheInvalid = true;
      break;
    case WM_LBUTTONUP: {
      // The scroll wrapper ends a press on a bar; anything else goes on.
      TzScrollWnd::WndProc(message);
      // A simple combo's list stays visible, so any mouse capture is released here after each
      // click.
      if (SimpleStyle) ReleaseCapture();
      return;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      if (!dc || !IsWindowVisible(Handle)) break;
      PrepareListCache();
      // The list's own painting draws the items; client-only prints and empty lists end there.
      CallPrev(message);
      if (message.Msg == WM_PRINTCLIENT || SendMessageW(Handle, LB_GETCOUNT, 0, 0) < 1) return;
      // The border is copied only while no bar is pressed and the list is not dropped down.
      if (ScrollTracking().PressBar == -1 && !ListShown && SkinData->CacheBmp)
        CopyBorderStrips(dc, 0, 0, WndSize.cx, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), 0, 0, 3);
      message.Result = PaintBars(dc);
      return;
    }
    default:
      break;
  }
  TzEditWnd::WndProc(message);
  // After each move or resize, the skinned bars are recomputed for the new size.
  if (!Detached && message.Msg == WM_WINDOWPOSCHANGED) UpdateBarsInfo(this, true);
}

}  // namespace skin
