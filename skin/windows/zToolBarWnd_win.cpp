/*
 * Skins two kinds of tool bar. TzToolBarWnd takes over WM_PAINT and WM_NCPAINT of a raw bar.
 * PrepareCache renders the skin background into the common data's cache after each invalidation.
 * PaintWindow copies that cache, lets PaintButton draw every button face, caption and image onto
 * the copy, and blits the client part. TzToolBarVCLWnd replaces the bar's advanced custom-draw
 * handlers: CustomDrawBar blits the cached background and CustomDrawButton builds each button in a
 * scratch bitmap. Its message handler tracks HotIndex and DroppedButton and repaints single
 * buttons through RepaintButton. The constructor saves the old handlers and the destructor
 * restores them; Watch clears WrappedToolBar if the bar is freed first.
 */
#include "skin/windows/zToolBarWnd.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/gdi/Color.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/WinGeometry.h"
#include "skin/engine/MaskCopy.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zFastPixels.h"
#include "skin/windows/BarGeometry.h"

namespace skin {

namespace {

// The tool bar's notice that a button's drop-down menu has closed.
constexpr UINT kDropDownClosed = 0x1400;

// The default manager wins over the one held by the data; with neither, null comes back and
// callers skip drawing.
TxSkinManager* ManagerFor(const TxCommonData* data) {
  if (TxSkinManager* manager = DefaultManager()) return manager;
  return data ? data->SkinManager() : nullptr;
}

// The "GLYPHMASK" of the down-arrow button, or -1.
int DownArrowGlyph(const TxSkinManager& manager) {
  // A missing section gives -1; otherwise the mask lookup's result, which callers still check with
  // IsValidMaskIndex.
  const int section = manager.SectionIndexOf("SCROLLBTNBOTTOM");
  return section >= 0 ? manager.MaskIndexOf(section, "SCROLLBTNBOTTOM", "GLYPHMASK") : -1;
}

// A negative section gives -1 without a lookup.
int ToolButtonMask(const TxSkinManager& manager, int section) {
  return section >= 0 ? manager.MaskIndexOf(section, "TOOLBUTTON", "BORDERSMASK") : -1;
}

std::u16string ButtonText(HWND wnd, int command) {
  // A call with no buffer returns the caption's length; an error, an empty caption or a length
  // above 4096 gives an empty string.
  const LRESULT length = SendMessageW(wnd, TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), 0);
  if (length <= 0 || length > 4096) return {};
  // One extra character for the terminating null.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(wnd, TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(text.data()));
  // Trims the string to the text before the first null.
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

void AssignWindowFont(plat::TCanvas& canvas, HWND wnd) {
  // A bar with no font set falls back to the stock GUI font.
  auto font = reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0));
  if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTW lf{};
  // Copies the font's description, so the canvas builds its own font from it.
  GetObjectW(font, sizeof lf, &lf);
  canvas.Font().AssignLogFont(lf);
}

// Measures a string in the font selected into dc; used to decide where a caption breaks.
int TextWidth(HDC dc, std::u16string_view text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

// --- TzToolBarWnd: a raw system tool bar ---

bool TzToolBarWnd::Deferred() {
  // Deferral sticks once set: it is ORed with the current flag, and only the
  // SMC_RESUMEDEFERREDPAINT branch of WndProc clears it.
  const bool deferred = (ParentWnd && SendSkinCmdToWnd(ParentWnd, SMC_ISPAINTDEFERRED, 0) == 1) ||
                        SkinData->IsPaintDeferred();
  SkinData->SetPaintDeferred(deferred);
  return deferred;
}

void TzToolBarWnd::PrepareCache() {
  UpdateWndGeometry(*this);
  // Geometry is refreshed on every call, but the cache is rebuilt only after something marked it
  // invalid.
  if (!SkinData->CacheInvalid) return;
  RECT client{};
  GetClientRect(Handle, &client);
  PaintedClientRect = plat::FromRECT(client);
  PaintWndCache(SkinData, Handle, false);
  PaintMaskCorners(SkinData, 0, *this);
  // Half the height the frame takes: a 30-pixel-high window with a 26-pixel-high client gives an
  // edge of 2.
  EdgeWidth = (WndSize.cy - client.bottom) / 2;
  SkinData->CacheInvalid = false;
}

void TzToolBarWnd::PaintBorder() {
  // Only a bar with a client edge has a frame to paint; without one WndProc still reports
  // WM_NCPAINT as handled.
  if (!(GetWindowLongPtrW(Handle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
  UpdateWndGeometry(*this);
  if (Deferred()) return;
  PrepareCache();
  if (!SkinData->CacheBmp) return;
  RECT client{};
  GetClientRect(Handle, &client);
  HDC dc = GetWindowDC(Handle);
  const int saved = SaveDC(dc);
  // The frame width passed on is half the horizontal difference between window and client.
  CopyBorderStrips(dc, 0, 0, WndSize.cx, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), 0, 0,
                   (WndSize.cx - client.right) / 2);
  RestoreDC(dc, saved);
  ReleaseDC(Handle, dc);
}

void TzToolBarWnd::PaintWindow(HDC messageDc) {
  PAINTSTRUCT ps{};
  // BeginPaint validates the update region even when painting is deferred, so the bar is only
  // drawn again by the redraw sent on resuming.
  BeginPaint(Handle, &ps);
  UpdateWndGeometry(*this);
  if (!Deferred()) {
    PrepareCache();
    if (plat::TBitmap* cache = SkinData->CacheBmp.get()) {
      // Buttons are drawn on a copy so the cache stays clean; PaintButton still reads it as the
      // background behind each button and for fading disabled ones.
      const std::unique_ptr<plat::TBitmap> picture = NewBitmap24(cache->Width(), cache->Height());
      HDC pictureDc = picture->Canvas().Handle();
      BitBlt(pictureDc, 0, 0, cache->Width(), cache->Height(), cache->Canvas().Handle(), 0, 0, SRCCOPY);
      const int count = static_cast<int>(SendMessageW(Handle, TB_BUTTONCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        RECT item{};
        // Buttons whose rectangle the bar does not report are skipped.
        if (!SendMessageW(Handle, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item))) continue;
        // Item rectangles are in client coordinates and the cache covers the whole window, so each
        // is shifted by the frame width.
        PaintButton(i, plat::Rect(item.left + EdgeWidth, item.top + EdgeWidth, item.right + EdgeWidth,
                                  item.bottom + EdgeWidth),
                    pictureDc);
      }
      // A DC carried in wParam is used as given; otherwise a client DC is taken and released here.
      HDC dc = messageDc ? messageDc : GetDC(Handle);
      // Copies only the client area: with a 200-pixel-wide cache and an edge of 2, 196 pixels
      // starting at x 2.
      BitBlt(dc, 0, 0, cache->Width() - 2 * EdgeWidth, cache->Height() - 2 * EdgeWidth, pictureDc, EdgeWidth,
             EdgeWidth, SRCCOPY);
      if (!messageDc) ReleaseDC(Handle, dc);
    }
  }
  EndPaint(Handle, &ps);
}

void TzToolBarWnd::PaintButton(int index, const plat::TRect& r, HDC dc) {
  TBBUTTON button{};
  if (!SendMessageW(Handle, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) return;
  // Separators keep the background already in the picture.
  if (button.fsStyle & BTNS_SEP) return;
  TxSkinManager* manager = ManagerFor(SkinData);
  plat::TBitmap* cache = SkinData->CacheBmp.get();
  const int w = r.Width(), h = r.Height();
  if (!manager || !cache || w <= 0 || h <= 0) return;
  const std::unique_ptr<plat::TBitmap> face = NewBitmap24(w, h);
  plat::TCanvas& canvas = face->Canvas();
  const int section = manager->SectionIndexOf("TOOLBUTTON");

  // state picks the skin look (0 normal or disabled, 1 hot, 2 pressed); shift moves the image and
  // caption of a pressed button by one pixel.
  int state = 0, shift = 0;
  if (!(button.fsState & TBSTATE_ENABLED)) {
    state = 0;
  } else if (button.fsState & TBSTATE_PRESSED) {
    state = 2;
    shift = 1;
  } else {
    POINT p{};
    GetCursorPos(&p);
    // r is in window coordinates, so it is moved by the window's screen position before testing
    // the cursor.
    plat::TRect onScreen = r;
    onScreen.Offset(WindowBounds.Left, WindowBounds.Top);
    state = onScreen.Contains(plat::Point(p.x, p.y)) ? 1 : 0;
  }
  // The face is drawn over the cache at the button's place, so transparent parts of the skin show
  // the bar's background.
  DrawSectionItem(section, "TOOLBUTTON", FillCacheInfo(cache, r.Left, r.Top), true, state, plat::Rect(0, 0, w, h),
                  plat::Point(0, 0), face.get(), manager, -1, -1);

  // The image; number 0 stands for none.
  int imageHeight = 0;
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(Handle, TB_GETIMAGELIST, 0, 0));
  if (button.iBitmap != 0 && images) {
    // With no background colour the image list draws its images transparently.
    ImageList_SetBkColor(images, CLR_NONE);
    int iw = 0, ih = 0;
    ImageList_GetIconSize(images, &iw, &ih);
    imageHeight = ih;
    // Images sit 4 pixels below the top, one more when pressed.
    const int y = 4 + shift;
    int room = w;
    const int glyph = DownArrowGlyph(*manager);
    // A whole-drop-down button gets the arrow glyph 2 pixels from its right edge, and its image is
    // centred in the room left of the glyph.
    if ((button.fsStyle & BTNS_WHOLEDROPDOWN) && manager->IsValidMaskIndex(glyph)) {
      const TxMaskData& mask = manager->Tables().Masks[static_cast<size_t>(glyph)];
      const int gx = w - 2 - mask.StateWidth();
      DrawMaskGlyph(face.get(), plat::Point(gx, (h - mask.StateHeight()) / 2), state, 1, mask,
                    FillCacheInfo(face.get(), 0, 0));
      room = gx;
    }
    // With w 40, an image 16 wide and no arrow, the image starts at (40 - 16) / 2 = 12.
    ImageList_Draw(images, button.iBitmap, canvas.Handle(), (room - iw) / 2 + shift, y, ILD_NORMAL);
  }

  // The caption, on two lines when it breaks well.
  const std::u16string text = ButtonText(Handle, button.idCommand);
  if (!text.empty()) {
    AssignWindowFont(canvas, Handle);
    HDC faceDc = canvas.Handle();
    // The caption starts 4 pixels below the image, or 2 pixels from the top when there is none.
    const int top = imageHeight > 0 ? imageHeight + 4 : 2;
    plat::TRect area = plat::Rect(2 + shift, top + shift, w - 2 + shift, h - 2 + shift);
    // Disabled buttons, and sections that give their own font, use the control's text colours; the
    // others use the tool-button section's.
    const bool ownColours = state == 0 || (SkinData->SectionData() && SkinData->SectionData()->GiveOwnFont);
    const auto draw = [&](const std::u16string& line, const plat::TRect& box, UINT flags) {
      if (ownColours)
        DrawControlTextAlt(canvas, line.c_str(), true, box, flags, SkinData, false, 0);
      else
        DrawSectionTextAlt(canvas, line.c_str(), true, box, flags, section, true, manager);
    };
    const ToolCaptionLines lines =
        SplitToolCaption(text, w, [faceDc](std::u16string_view s) { return TextWidth(faceDc, s); });
    // With a good break the first line takes one text height and the second the rest, cut with an
    // ellipsis; otherwise the text is word-wrapped in the whole area.
    if (!lines.first.empty()) {
      TEXTMETRICW tm{};
      GetTextMetricsW(faceDc, &tm);
      plat::TRect first = area;
      first.Bottom = first.Top + tm.tmHeight;
      plat::TRect second = area;
      second.Top = first.Bottom;
      draw(lines.first, first, DT_CENTER);
      draw(lines.second, second, DT_CENTER | DT_END_ELLIPSIS);
    } else {
      draw(text, area, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
    }
  }

  // A disabled button fades 40 percent toward what lies behind it.
  if (!(button.fsState & TBSTATE_ENABLED)) {
    TzFast24 dst, src;
    if (dst.BindBitmap(face.get()) && src.BindBitmap(cache))
      MixBitmapRectKeyed(dst, 0, 0, src, plat::Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1), 0.6, kNoKeyColor);
  }
  // The finished face goes into the shared picture at the button's place.
  BitBlt(dc, r.Left, r.Top, w, h, canvas.Handle(), 0, 0, SRCCOPY);
}

void TzToolBarWnd::WndProc(plat::TMessage& message) {
  // Detached or unskinned bars get only the base handling.
  if (Detached || !SkinData || !SkinData->IsSkinned(false)) {
    TzMainWnd::WndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_PAINT:
      PaintWindow(reinterpret_cast<HDC>(message.WParam));
      message.Result = 0;
      return;
    case WM_NCPAINT:
      PaintBorder();
      message.Result = 0;
      return;
    case WM_ERASEBKGND:
      // Reports the background as erased; PaintWindow covers the whole client from the cache.
      message.Result = 1;
      return;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED: {
      // A new size or position makes the next paint rebuild the cache.
      SkinData->CacheInvalid = true;
      // The handle is kept because the base handling may free this wrapper; the frame is repainted
      // only while this wrapper is still attached to the window.
      const HWND wnd = Handle;
      TzMainWnd::WndProc(message);
      if (GetWrapperProp(wnd) == this) SendMessageW(Handle, WM_NCPAINT, 0, 0);
      return;
    }
    case SM_SKINCMD:
      // Only a bar that was deferred is resumed: the flag is cleared and the bar, its frame and
      // its children redraw at once. Other commands go to the base handling.
      if (SkinCmdCode(message.WParam) == SMC_RESUMEDEFERREDPAINT && SkinData->PaintDeferred) {
        SkinData->PaintDeferred = false;
        RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        return;
      }
      break;
    default:
      break;
  }
  TzMainWnd::WndProc(message);  // claims the hot window on a mouse move
}

// --- TzToolBarVCLWnd: the form library's tool bar ---

class TzToolBarVCLWnd::Watch : public plat::TComponent {
 public:
  explicit Watch(TzToolBarVCLWnd& wrapper) : plat::TComponent(nullptr), wrapper_(wrapper) {}
  const char* ClassName() const override { return "TzToolBarWatch"; }

 protected:
  // When the watched bar is freed first, the pointer is cleared, so GiveHandlersBack never touches
  // the freed bar.
  void Notification(plat::TComponent* component, plat::TOperation operation) override {
    plat::TComponent::Notification(component, operation);
    if (operation == plat::opRemove && component == wrapper_.WrappedToolBar) wrapper_.WrappedToolBar = nullptr;
  }

 private:
  TzToolBarVCLWnd& wrapper_;
};

TzToolBarVCLWnd::TzToolBarVCLWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager,
                                 const std::string& section, bool repaint)
    : TzMainWnd(handle, skinData, skinManager, section, repaint) {
  // Only an owner control that is a TToolBar gets hooked; otherwise no handlers are replaced and
  // the custom-draw methods are never called.
  WrappedToolBar = SkinData ? dynamic_cast<plat::TToolBar*>(SkinData->OwnerControl) : nullptr;
  if (!WrappedToolBar) return;
  watch_ = std::make_unique<Watch>(*this);
  WrappedToolBar->FreeNotification(watch_.get());
  oldBarHandler_ = WrappedToolBar->OnAdvancedCustomDraw;
  oldButtonHandler_ = WrappedToolBar->OnAdvancedCustomDrawButton;
  // The handlers capture this; the destructor puts the old handlers back before the wrapper is
  // gone.
  WrappedToolBar->OnAdvancedCustomDraw = [this](plat::TToolBar* sender, const plat::TRect& r,
                                                plat::TCustomDrawStage stage, bool& defaultDraw) {
    CustomDrawBar(sender, r, stage, defaultDraw);
  };
  WrappedToolBar->OnAdvancedCustomDrawButton = [this](plat::TToolBar* sender, plat::TToolButton* button,
                                                      plat::TCustomDrawState state, plat::TCustomDrawStage stage,
                                                      plat::TTBCustomDrawFlags& flags, bool& defaultDraw) {
    CustomDrawButton(sender, button, state, stage, flags, defaultDraw);
  };
}

TzToolBarVCLWnd::~TzToolBarVCLWnd() {
  // Handlers go back before the window is given back.
  GiveHandlersBack();
  if (!Detached) {
    GiveWindowBack(*this);
    Detached = true;
  }
}

void TzToolBarVCLWnd::GiveHandlersBack() {
  if (!WrappedToolBar) return;
  // The saved handlers are moved back, and WrappedToolBar is cleared, so a second call does
  // nothing.
  WrappedToolBar->OnAdvancedCustomDraw = std::move(oldBarHandler_);
  WrappedToolBar->OnAdvancedCustomDrawButton = std::move(oldButtonHandler_);
  WrappedToolBar->RemoveFreeNotification(watch_.get());
  WrappedToolBar = nullptr;
}

bool TzToolBarVCLWnd::Skinned() const { return !Detached && SkinData && SkinData->IsSkinned(false); }

bool TzToolBarVCLWnd::HotTracking() const {
  // Flat bars and designing bars or managers get no hot tracking.
  if (!WrappedToolBar || WrappedToolBar->Flat()) return false;
  TxSkinManager* manager = DefaultManager();
  return !(manager && (manager->ComponentState() & plat::csDesigning)) &&
         !(WrappedToolBar->ComponentState() & plat::csDesigning);
}

// The window's top-left in client coordinates is minus the client's offset: an origin of (-2, -2)
// puts the client at (2, 2) in the window.
plat::TRect TzToolBarVCLWnd::ClientInWindow() const {
  RECT client{}, window{};
  GetClientRect(Handle, &client);
  GetWindowRect(Handle, &window);
  POINT origin{window.left, window.top};
  ScreenToClient(Handle, &origin);
  plat::TRect r = plat::FromRECT(client);
  r.Offset(-origin.x, -origin.y);
  return r;
}

void TzToolBarVCLWnd::RebuildCache() {
  UpdateWndGeometry(*this);
  SkinData->EnsureCache();
  if (!SkinData->CacheBmp) return;
  // The cache covers the whole window, so frame strips and client background come from one bitmap.
  SkinData->CacheBmp->SetSize(WndSize.cx, WndSize.cy);
  const TSkinCacheInfo parentBg = SkinData->ReadParentBackground();
  DrawControlItem(SkinData, parentBg, true, 0, plat::Rect(0, 0, WndSize.cx, WndSize.cy),
                  plat::Point(ParentOffset.x, ParentOffset.y), SkinData->CacheBmp.get(), false);
  SkinData->CacheInvalid = false;
}

// Copies the four strips around client rectangle c: for a 100 by 30 window with client (2, 2, 98,
// 28), top 100 by 2, left 2 by 26, bottom 100 by 2, right 2 by 26.
void TzToolBarVCLWnd::PaintStrips(HDC dc, const plat::TRect& c) {
  HDC cacheDc = SkinData->CacheBmp->Canvas().Handle();
  const int width = WndSize.cx, height = WndSize.cy;
  const int wc = c.Width(), hc = c.Height();
  BitBlt(dc, 0, 0, width, c.Top, cacheDc, 0, 0, SRCCOPY);
  BitBlt(dc, 0, c.Top, c.Left, hc, cacheDc, 0, c.Top, SRCCOPY);
  BitBlt(dc, 0, c.Bottom, width, height - hc - c.Top, cacheDc, 0, c.Bottom, SRCCOPY);
  BitBlt(dc, c.Right, c.Top, width - c.Left - wc, hc, cacheDc, c.Right, c.Top, SRCCOPY);
}

void TzToolBarVCLWnd::PaintNonClient(HDC given) {
  if (!SkinData->CacheBmp) return;
  RECT client{};
  GetClientRect(Handle, &client);
  UpdateWndGeometry(*this);
  // A client that fills the window leaves no frame to paint.
  if (client.right == WndSize.cx && client.bottom == WndSize.cy) return;
  const plat::TRect c = ClientInWindow();
  HDC dc = given ? given : GetWindowDC(Handle);
  const int saved = SaveDC(dc);
  // The client is clipped out so the strips cannot cover what the bar painted inside.
  ExcludeClipRect(dc, c.Left, c.Top, c.Right, c.Bottom);
  PaintStrips(dc, c);
  RestoreDC(dc, saved);
  if (!given) ReleaseDC(Handle, dc);
}

// For WM_PRINT the frame strips are copied first, then the client is painted by a WM_PAINT
// carrying the DC, with the origin moved to the client and clipping set to it.
void TzToolBarVCLWnd::Print(HDC dc) {
  const plat::TRect c = ClientInWindow();
  if (SkinData->CacheInvalid || !SkinData->CacheBmp) RebuildCache();
  if (!SkinData->CacheBmp) return;
  PaintStrips(dc, c);
  const int saved = SaveDC(dc);
  SetViewportOrgEx(dc, c.Left, c.Top, nullptr);
  IntersectClipRect(dc, 0, 0, c.Width(), c.Height());
  SendMessageW(Handle, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  RestoreDC(dc, saved);
}

int TzToolBarVCLWnd::ButtonAtPoint(POINT p) const {
  const int count = static_cast<int>(SendMessageW(Handle, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT r{};
    SendMessageW(Handle, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    if (!PtInRect(&r, p)) continue;
    const plat::TToolButton* button = WrappedToolBar ? WrappedToolBar->Buttons(i) : nullptr;
    // Only the first hit counts: a separator or an unknown button there gives -1.
    return button && button->Style() < plat::tbsSeparator ? i : -1;
  }
  return -1;
}

void TzToolBarVCLWnd::RepaintButton(int index) {
  plat::TToolButton* button = WrappedToolBar ? WrappedToolBar->Buttons(index) : nullptr;
  if (!button || !button->Visible()) return;
  HDC dc = GetWindowDC(Handle);
  const int saved = SaveDC(dc);
  const plat::TRect c = ClientInWindow();
  // Moves the window DC's origin so the client coordinates used by CustomDrawButton land inside
  // the frame.
  SetWindowOrgEx(dc, -c.Left, -c.Top, nullptr);
  // The bar's canvas borrows this DC only for the call and is reset before the DC is released.
  WrappedToolBar->Canvas().SetHandle(dc);
  // State 0 is passed; CustomDrawButton adds the hot state itself when the index equals HotIndex.
  plat::TTBCustomDrawFlags flags = plat::tbNoEdges | plat::tbNoEtchedEffect;
  bool defaultDraw = false;
  CustomDrawButton(WrappedToolBar, button, 0, plat::cdPrePaint, flags, defaultDraw);
  WrappedToolBar->Canvas().SetHandle(nullptr);
  RestoreDC(dc, saved);
  ReleaseDC(Handle, dc);
}

void TzToolBarVCLWnd::CustomDrawBar(plat::TToolBar* sender, const plat::TRect& r, plat::TCustomDrawStage stage,
                                    bool& defaultDraw) {
  // Without the skin or a bar, the library draws as usual.
  if (!Skinned() || !WrappedToolBar) {
    defaultDraw = true;
    return;
  }
  // Brings the stored deferral flag up to date before it is tested below.
  SkinData->SetPaintDeferred(SkinData->IsPaintDeferred());
  // Stages after prepaint draw nothing, and the library is kept from drawing too.
  if (stage != plat::cdPrePaint) {
    defaultDraw = false;
    return;
  }
  // While deferred nothing is drawn and defaultDraw stays as the caller gave it.
  if (SkinData->PaintDeferred) return;
  if (SkinData->CacheInvalid || !SkinData->CacheBmp) RebuildCache();
  if (!SkinData->CacheBmp) return;
  SkinData->CacheBmp->Canvas().Font().Assign(&sender->Font());
  const plat::TRect c = ClientInWindow();
  HDC dc = sender->Canvas().Handle();
  FillCacheCorners(SkinData, 0);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  // Windowless children and opaque windowed ones are clipped out so the background blit does not
  // cover them; windowless ones are drawn afterwards.
  for (int i = 0; i < sender->ControlCount(); ++i) {
    plat::TControl* child = sender->Controls(i);
    if (!child->Visible()) continue;
    const plat::TRect b = child->BoundsRect();
    if (plat::IntersectRects(b, r).IsEmpty()) continue;
    const bool windowless = dynamic_cast<plat::TWinControl*>(child) == nullptr;
    if (windowless || (child->ControlStyle() & plat::csOpaque)) ExcludeClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
  }
  // r is in client coordinates while the cache covers the window, so the source is offset by the
  // client's place.
  BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), SkinData->CacheBmp->Canvas().Handle(), c.Left + r.Left,
         c.Top + r.Top, SRCCOPY);
  RestoreDC(dc, saved);
  PaintGraphicChildrenTo(dc, sender, POINT{0, 0});
  ResumeChildrenPaint(sender);
  // A bar with a frame has it repainted as well.
  if (c != plat::Rect(0, 0, sender->Width(), sender->Height())) SendMessageW(Handle, WM_NCPAINT, 0, 0);
}

void TzToolBarVCLWnd::CustomDrawButton(plat::TToolBar* sender, plat::TToolButton* button, plat::TCustomDrawState state,
                                       plat::TCustomDrawStage stage, plat::TTBCustomDrawFlags& flags,
                                       bool& defaultDraw) {
  if (!Skinned() || !WrappedToolBar || !button) {
    defaultDraw = true;
    return;
  }
  // On the skinned path the library never draws buttons itself.
  defaultDraw = false;
  if (stage != plat::cdPrePaint) return;
  TxSkinManager* manager = SkinData->SkinManager();
  if (!manager) return;
  if (SkinData->CacheInvalid || !SkinData->CacheBmp) RebuildCache();
  plat::TBitmap* cache = SkinData->CacheBmp.get();
  if (!cache) return;
  // The hot look comes from HotIndex, since the library's state, and RepaintButton's, may not
  // carry it.
  if (HotTracking() && button->Index() == HotIndex) state |= plat::cdsHot;
  flags |= plat::tbNoEdges | plat::tbNoEtchedEffect;

  RECT item{};
  SendMessageW(Handle, TB_GETITEMRECT, static_cast<WPARAM>(button->Index()), reinterpret_cast<LPARAM>(&item));
  const int w = item.right - item.left, h = item.bottom - item.top;
  if (w <= 0 || h <= 0) return;
  const std::unique_ptr<plat::TBitmap> face = NewBitmap24(w, h);
  plat::TCanvas& canvas = face->Canvas();
  canvas.Font().Assign(&sender->Font());

  // s is 0 for a plain or disabled button, 2 for a selected, checked, marked or indeterminate one,
  // 1 otherwise; a state of cdsHot alone gives 1.
  const bool markedLook = button->Marked() || button->Indeterminate();
  int s = 1;
  if (!markedLook && (state == 0 || state == plat::cdsDisabled))
    s = 0;
  else if ((state & (plat::cdsSelected | plat::cdsChecked)) || markedLook)
    s = 2;

  const int section = manager->SectionIndexOf("TOOLBUTTON");
  const int edges = (sender->EdgeInner() != plat::esNone ? 1 : 0) + (sender->EdgeOuter() != plat::esNone ? 1 : 0);
  // The cache origin behind the client is twice the border width plus one pixel per edge drawn on
  // that side: border width 1 with both edges and a left border gives x = 4.
  TSkinCacheInfo bg =
      FillCacheInfo(cache, 2 * sender->BorderWidth() + ((sender->EdgeBorders() & plat::ebLeft) ? edges : 0),
                    2 * sender->BorderWidth() + ((sender->EdgeBorders() & plat::ebTop) ? edges : 0));
  const plat::TRect r2 = plat::Rect(0, 0, w, h);
  const plat::TPoint place(item.left, item.top);
  PaintSectionBackground(section, "TOOLBUTTON", bg, s, r2, place, face.get(), manager, -1, -1, kSkinKeyColor);
  // bg now points at the button's place in the cache, so the border slices read the background
  // behind this button.
  bg.X += place.X;
  bg.Y += place.Y;
  const int border = ToolButtonMask(*manager, section);
  if (manager->IsValidMaskIndex(border))
    DrawMaskSlices(face.get(), r2, false, bg, manager->Tables().Masks[static_cast<size_t>(border)], s, false);

  const bool dropDown = button->Style() == plat::tbsDropDown;
  // The drop part is the scroll-bar width less 2 pixels; the content area is what remains.
  const int dropWidth = dropDown ? GetSystemMetrics(SM_CXVSCROLL) - 2 : 0;
  const int contentWidth = w - dropWidth;
  SIZE letter{};
  // Text height is taken with the cache's canvas, which CustomDrawBar gave the bar's font.
  GetTextExtentPoint32W(cache->Canvas().Handle(), L"A", 1, &letter);
  const int textHeight = letter.cy;
  plat::TCustomImageList* images = sender->Images();

  // Caption.
  if (sender->ShowCaptions() && !button->Caption().empty()) {
    plat::TRect t;
    if (sender->List()) {
      // In list mode the caption sits right of the image.
      t = plat::Rect(images ? images->Width() + 6 : 1, 2, contentWidth - 2, h - 2);
    } else {
      const int tw = TextWidth(canvas.Handle(), button->Caption());
      int c = 0, top = 0;
      if (images) {
        // Image and caption are centred as one block with a 3-pixel gap: with h 40, an image 16
        // high and text 13 high, c = 4 and the caption starts at 23.
        c = (h - images->Height() - textHeight - 3) / 2;
        top = c + images->Height() + 3;
      } else {
        c = (h - textHeight) / 2;
        top = c;
      }
      // m centres the caption in the content width, leaving the drop part out.
      const int m = (contentWidth - tw) / 2;
      t = plat::Rect(m - 1, top, contentWidth - m + 2, h - c);
    }
    if (s == 2) t.Offset(1, 1);
    DrawSectionTextAlt(canvas, button->Caption().c_str(), true, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, section,
                       s > 0, manager);
  }

  // Image.
  if (images && button->ImageIndex() >= 0 && button->ImageIndex() < images->Count()) {
    // Unlike s, the image look ignores the marked and indeterminate flags.
    int s2 = 1;
    if (state == 0 || state == plat::cdsDisabled)
      s2 = 0;
    else if (state & (plat::cdsSelected | plat::cdsChecked))
      s2 = 2;
    plat::TCustomImageList* list = images;
    // Any state other than plain or disabled uses the hot image list, when it holds this image
    // index.
    if (s2 > 0 && sender->HotImages() && button->ImageIndex() < sender->HotImages()->Count())
      list = sender->HotImages();
    // The picture is filled with the key colour first, so pixels the image leaves transparent are
    // skipped by CopyBitmapTransColor.
    const plat::TColor key = images->BkColor() == plat::clNone ? kSkinKeyColor : plat::ColorToRGB(images->BkColor());
    const int iw = images->Width(), ih = images->Height();
    const std::unique_ptr<plat::TBitmap> picture = NewBitmap24(list->Width(), list->Height());
    HBRUSH fill = CreateSolidBrush(static_cast<COLORREF>(key));
    const RECT all{0, 0, list->Width(), list->Height()};
    FillRect(picture->Canvas().Handle(), &all, fill);
    DeleteObject(fill);
    ImageList_Draw(list->Handle(), button->ImageIndex(), picture->Canvas().Handle(), 0, 0, ILD_TRANSPARENT);
    int x = 0, y = 0;
    if (sender->List()) {
      x = 5;
      y = (h - ih) / 2;
    } else {
      // Centred, one pixel right, and 8 pixels left on drop-down buttons to leave room for the
      // arrow.
      x = (w - iw) / 2 + 1 - (dropDown ? 8 : 0);
      SIZE faceLetter{};
      GetTextExtentPoint32W(canvas.Handle(), L"A", 1, &faceLetter);
      // With captions shown, the image is centred together with one text line and a 3-pixel gap.
      y = (h - ih - (faceLetter.cy + 3) * (sender->ShowCaptions() ? 1 : 0)) / 2;
    }
    if (s2 == 2) {
      ++x;
      ++y;
    }
    CopyBitmapTransColor(MaskPixelsOf(face.get()), MaskPixelsOf(picture.get()), x, y, key);
  }

  // Drop-down part.
  const int glyph = DownArrowGlyph(*manager);
  if (dropDown && glyph >= 0) {
    int a = 0;
    // The arrow looks pressed while this button's menu is open or the button is down, and hot when
    // hovered.
    if ((button == DroppedButton && button->DropdownMenu()) || button->Down())
      a = 2;
    else if (state & plat::cdsHot)
      a = 1;
    const plat::TRect part = plat::Rect(contentWidth, 0, w, h);
    if (manager->IsValidMaskIndex(border))
      DrawMaskSlices(face.get(), part, false, bg, manager->Tables().Masks[static_cast<size_t>(border)], a, false);
    if (manager->IsValidMaskIndex(glyph)) {
      const TxMaskData& mask = manager->Tables().Masks[static_cast<size_t>(glyph)];
      const int gw = mask.StateWidth(), gh = mask.StateHeight();
      DrawMaskGlyph(face.get(),
                    plat::Point((dropWidth - 3 - gw) / 2 + contentWidth + 2, (sender->ButtonHeight() - gh) / 2), a,
                    1, mask, FillCacheInfo(face.get(), 0, 0));
    }
  }

  // Disabled and indeterminate buttons are blended with the cache behind them, from bg's origin,
  // with the bar's colour given as fill.
  if (!button->Enabled() || button->Indeterminate()) {
    TzFast24 pixels, behind;
    TxDisabledBackground background;
    if (behind.BindBitmap(cache)) background.ParentBmp = behind;
    background.Origin = plat::Point(bg.X, bg.Y);
    background.FillColor = plat::ColorToRGB(sender->Color());
    if (pixels.BindBitmap(face.get()))
      ApplyDisabledKind(pixels, TxDisabledKinds{TxDisabledKind::dkBlended}, background);
  }
  // The finished button is copied onto the bar's canvas at the item's place.
  BitBlt(sender->Canvas().Handle(), item.left, item.top, w, h, canvas.Handle(), 0, 0, SRCCOPY);
}

void TzToolBarVCLWnd::WndProc(plat::TMessage& message) {
  if (Detached || !SkinData) {
    TzMainWnd::WndProc(message);
    return;
  }
  const bool skinned = Skinned();
  if (message.Msg == SM_SKINCMD) {
    const uint16_t code = SkinCmdCode(message.WParam);
    // Removing or repainting this manager's skin forgets the open drop-down.
    if ((code == SMC_SKINREMOVED || code == SMC_REPAINTSKIN) &&
        message.LParam == reinterpret_cast<LPARAM>(SkinData->SkinManager()))
      DroppedButton = nullptr;
    // Answers background requests itself; with a frame, the offsets are moved by the client's
    // place in the window, since the cache covers the whole window.
    if (code == SMC_GETBG && message.LParam) {
      UpdateWndGeometry(*this);
      auto& info = *reinterpret_cast<TSkinBgInfo*>(message.LParam);
      SkinData->FillBgInfo(info, 0, Handle);
      RECT client{};
      GetClientRect(Handle, &client);
      if (client.right != WndSize.cx || client.bottom != WndSize.cy) {
        const plat::TRect c = ClientInWindow();
        info.OffsetX += c.Left;
        info.OffsetY += c.Top;
      }
      return;
    }
  } else if (skinned) {
    switch (message.Msg) {
      case WM_ERASEBKGND:
        message.Result = 1;
        return;
      case WM_NCPAINT:
        // The frame is painted here unless PrintDC is set.
        if (!PrintDC()) PaintNonClient(nullptr);
        message.Result = 0;
        return;
      case WM_PRINT:
        Print(reinterpret_cast<HDC>(message.WParam));
        return;
      case plat::CN_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
        if (header->code == static_cast<UINT>(TBN_DELETINGBUTTON)) {
          // A deletion that leaves HotIndex past the last button clears it.
          if (HotIndex >= static_cast<int>(SendMessageW(Handle, TB_BUTTONCOUNT, 0, 0))) HotIndex = -1;
        } else if (header->code == static_cast<UINT>(TBN_DROPDOWN)) {
          auto* notice = reinterpret_cast<NMTOOLBARW*>(message.LParam);
          // TB_GETBUTTON fills the notice's button record, whose data field holds the library
          // button; that button is repainted to show its arrow pressed.
          if (SendMessageW(Handle, TB_GETBUTTON, static_cast<WPARAM>(notice->iItem),
                           reinterpret_cast<LPARAM>(&notice->tbButton))) {
            DroppedButton = reinterpret_cast<plat::TToolButton*>(notice->tbButton.dwData);
            if (DroppedButton) DroppedButton->Repaint();
          }
        }
        break;
      }
      default:
        break;
    }
  }
  // Messages that CommonSkinWndProc handles stop here.
  if (CommonSkinWndProc(message, SkinData)) return;
  // The handle is kept because the base handling may free this wrapper; the checks below run only
  // while it is still attached and skinned.
  const HWND wnd = Handle;
  TzMainWnd::WndProc(message);
  if (GetWrapperProp(wnd) != this || !Skinned()) return;
  switch (message.Msg) {
    case WM_SIZE:
      RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE);
      break;
    case WM_MOUSEMOVE: {
      if (!HotTracking()) break;
      // The coordinates are read as signed 16-bit values, as mouse messages pack them.
      const POINT p{static_cast<int16_t>(LOWORD(message.LParam)), static_cast<int16_t>(HIWORD(message.LParam))};
      const int index = ButtonAtPoint(p);
      if (index == HotIndex) break;
      // A disabled button never becomes hot; the previous hot button stays.
      if (index >= 0 && !WrappedToolBar->Buttons(index)->Enabled()) break;
      const int old = HotIndex;
      HotIndex = index;
      // Buttons that are down keep their pressed look, so only the others are repainted.
      if (old >= 0 && WrappedToolBar->Buttons(old) && !WrappedToolBar->Buttons(old)->Down()) RepaintButton(old);
      if (HotIndex >= 0 && !WrappedToolBar->Buttons(HotIndex)->Down()) RepaintButton(HotIndex);
      break;
    }
    case kDropDownClosed:
      if (DroppedButton) {
        // Once the menu closes, the hot mark is dropped and the button is repainted in its plain
        // look.
        HotIndex = -1;
        const int index = DroppedButton->Index();
        DroppedButton = nullptr;
        RepaintButton(index);
      }
      break;
    case plat::CM_MOUSELEAVE: {
      // Leaving the bar clears the hot button and repaints it.
      if (!HotTracking()) break;
      const int old = HotIndex;
      HotIndex = -1;
      if (old >= 0 && WrappedToolBar->Buttons(old) && !WrappedToolBar->Buttons(old)->Down()) RepaintButton(old);
      break;
    }
    default:
      break;
  }
}

}  // namespace skin
