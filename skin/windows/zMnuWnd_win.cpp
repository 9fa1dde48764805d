/*
 * Wraps popup menu windows and keeps each wrapper in a function-static list that owns it;
 * WrapMenuWindow adds a wrapper and ForgetMenuWnd frees it when its window is destroyed. Once a
 * popup has been measured, WndProc paints the background from a cache bitmap the size of the whole
 * window. It draws the 3-pixel frame either from the menu painter's cached popup background or
 * from that same cache. PrepareCache redraws the cache only when it is invalid or its size no
 * longer matches the window. Skin commands report the window as skinned and record whether the
 * menu painter drew the border itself.
 */
#include "skin/windows/zMnuWnd.h"

#include <algorithm>

#include "platform/win/Application.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinableMenus.h"

namespace skin {

namespace {

// The width of the menu window's frame.
constexpr int kMenuFrame = 3;

}  // namespace

std::vector<std::unique_ptr<TzMnuWnd>>& MenuWndArray() {
  static std::vector<std::unique_ptr<TzMnuWnd>> wrappers;
  return wrappers;
}

void ClearMenuWndArray() {
  // Taken away first: a wrapper freed here must not find itself in the list.
  std::vector<std::unique_ptr<TzMnuWnd>> wrappers;
  // The wrappers' destructors run while MenuWndArray is already empty, so a ForgetMenuWnd reached
  // from one of them returns false instead of touching the list.
  wrappers.swap(MenuWndArray());
  wrappers.clear();
}

bool ForgetMenuWnd(TzMnuWnd* wrapper) {
  auto& wrappers = MenuWndArray();
  const auto found = std::find_if(wrappers.begin(), wrappers.end(),
                                  [wrapper](const std::unique_ptr<TzMnuWnd>& entry) { return entry.get() == wrapper; });
  if (found == wrappers.end()) return false;
  // The entry is moved out before erasing, and the wrapper is destroyed at return, once the vector
  // no longer holds it.
  std::unique_ptr<TzMnuWnd> freed = std::move(*found);
  wrappers.erase(found);
  return true;  // freed here
}

TzMnuWnd* WrapMenuWindow(HWND wnd) {
  if (!wnd) return nullptr;
  auto wrapper = TzMainWnd::Wrap<TzMnuWnd>(wnd, nullptr, DefaultManager(), "MAINMENU", false);
  TzMnuWnd* made = wrapper.get();
  MenuWndArray().push_back(std::move(wrapper));
  return made;
}

void TzMnuWnd::PrepareCache() {
  UpdateWndGeometry(*this);
  // A zero or negative window size leaves the cache as it is.
  if (!SkinData || WndSize.cx <= 0 || WndSize.cy <= 0) return;
  SkinData->EnsureCache();
  if (!SkinData->CacheBmp) return;
  plat::TBitmap& cache = *SkinData->CacheBmp;
  // A size mismatch, such as a menu that has grown, forces a full redraw.
  if (cache.Width() != WndSize.cx || cache.Height() != WndSize.cy) SkinData->CacheInvalid = true;
  if (!SkinData->CacheInvalid) return;
  cache.SetPixelFormat(plat::pf24bit);
  cache.SetSize(WndSize.cx, WndSize.cy);
  TxSkinManager* manager = SkinData->SkinManager();
  if (manager && manager->IsValidSectionIndex(SkinData->SectionIndex))
    DrawControlItem(SkinData, EmptyCacheInfo, true, 0, plat::Rect(0, 0, WndSize.cx, WndSize.cy),
                    plat::TPoint{ParentOffset.x, ParentOffset.y}, &cache, false);
  PaintMaskCorners(SkinData, 0, *this);
  SkinData->CacheInvalid = false;
}

void TzMnuWnd::PaintBackground(HDC messageDc) {
  PrepareCache();
  HDC dc = messageDc ? messageDc : GetDC(Handle);
  if (!dc) return;
  // The cache covers the whole window, frame included, but the client DC starts inside the frame.
  // The copy therefore reads from (3,3) and is 6 pixels smaller each way, clamped to 0; a 200×150
  // window copies 194×144.
  if (SkinData && SkinData->CacheBmp)
    BitBlt(dc, 0, 0, std::max<int>(WndSize.cx - 2 * kMenuFrame, 0), std::max<int>(WndSize.cy - 2 * kMenuFrame, 0),
           SkinData->CacheBmp->Canvas().Handle(), kMenuFrame, kMenuFrame, SRCCOPY);
  if (!messageDc) ReleaseDC(Handle, dc);
  BorderDrawn = false;
}

void TzMnuWnd::PaintFrame() {
  UpdateWndGeometry(*this);
  HDC dc = GetWindowDC(Handle);
  if (!dc) return;
  TzMenuBgData entry;
  TxSkinManager* manager = DefaultManager();
  // The painter's bitmap is used only when its width plus 6 equals the window's width and its
  // height equals the window's height, e.g. a 188×150 bitmap for a 194×150 window.
  const bool cached = manager && manager->Menus().GetPopupBg(nullptr, 0, entry, Handle, 0) && entry.Bitmap &&
                      entry.Bitmap->Width() + 2 * kMenuFrame == WndSize.cx && entry.Bitmap->Height() == WndSize.cy;
  if (cached) {
    CopyBorderStrips(dc, 0, 0, WndSize.cx, WndSize.cy, entry.Bitmap->Canvas().Handle(), 0, 0, kMenuFrame);
  } else {
    PrepareCache();
    if (SkinData && SkinData->CacheBmp)
      CopyBorderStrips(dc, 0, 0, WndSize.cx, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), 0, 0, kMenuFrame);
  }
  ReleaseDC(Handle, dc);
}

bool TzMnuWnd::HasFrameRoom() const {
  RECT window{}, client{};
  GetWindowRect(Handle, &window);
  GetClientRect(Handle, &client);
  // The window has frame room when its rectangle is larger than the client area in either
  // direction.
  return window.right - window.left > client.right || window.bottom - window.top > client.bottom;
}

void TzMnuWnd::WndProc(plat::TMessage& message) {
  switch (message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY: {
      BorderDrawn = false;
      // This is read before the base call, which gives the window back; after ForgetMenuWnd this
      // object is freed, so only globals are touched.
      const bool attached = !Detached && (SavedWndProc || SavedWndMethod);
      // Gives the window back and passes the message on.
      TzScrollWnd::WndProc(message);
      // Frees this wrapper: no member is touched after it.
      if (attached) ForgetMenuWnd(this);
      ClearMenuBgCache();
      PopupMenuMeasured = false;
      return;
    }
    case SM_SKINCMD:
      switch (SkinCmdCode(message.WParam)) {
        case SMC_ISSKINNED:
          message.Result = 1;
          return;
        case SMC_SETPAINTDEFERRED:
          // Sent, not performed: the answer can only travel in the result.
          message.Result = BorderDrawn ? 1 : 0;
          return;
        case SMC_MENUBORDERDRAWN:
          if (IsWindowVisible(Handle)) BorderDrawn = true;
          return;
        case SMC_GETAPPOBJECT:
          message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
          return;
        default:
          return;
      }
    default:
      break;
  }
  // Skinned painting starts only after the popup has been measured; before that every message goes
  // to the base handler.
  if (PopupMenuMeasured && !Detached) {
    if (message.Msg == WM_ERASEBKGND) {
      PaintBackground(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    }
    if (message.Msg == WM_NCPAINT && IsNTFamily) {
      PaintFrame();
      message.Result = 0;
      return;
    }
    if (message.Msg == WM_PAINT && IsNTFamily && !HasFrameRoom()) {
      // A platform whose menu window keeps no room for a frame: the frame
      // goes over the edge of what the menu painted.
      TzScrollWnd::WndProc(message);
      if (!Detached) PaintFrame();
      return;
    }
  }
  TzScrollWnd::WndProc(message);
}

}  // namespace skin
