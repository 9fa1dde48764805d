// Copying a control's cached face to a DC without painting over what lies
// on it: windowless or opaque child controls, or raw child windows.
#include "platform/win/WinControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"

namespace skin {

namespace {

// Saves the DC's state and clips it to the target rectangle; restores the
// state when it goes.
class ClippedDc {
 public:
  ClippedDc(HDC dc, const plat::TRect& dst) : dc_(dc), saved_(SaveDC(dc)) {
    IntersectClipRect(dc, dst.Left, dst.Top, dst.Right, dst.Bottom);
  }
  ~ClippedDc() { RestoreDC(dc_, saved_); }
  ClippedDc(const ClippedDc&) = delete;
  ClippedDc& operator=(const ClippedDc&) = delete;
  void Exclude(int left, int top, int right, int bottom) { ExcludeClipRect(dc_, left, top, right, bottom); }

 private:
  HDC dc_;
  int saved_;
};

bool Overlaps(const plat::TRect& a, const plat::TRect& b) {
  return a.Left < b.Right && a.Top < b.Bottom && a.Right > b.Left && a.Bottom > b.Top;
}

void BlitCache(TxCommonData& data, const plat::TRect& src, const plat::TRect& dst, HDC dc) {
  BitBlt(dc, dst.Left, dst.Top, dst.Width(), dst.Height(), data.CacheBmp->Canvas().Handle(), src.Left, src.Top,
         SRCCOPY);
}

}  // namespace

// The cache's corner pixels are refreshed by the nine-part mask painter,
// which is not part of the engine yet; `updateCorners` is accepted for it.
void CopyCacheExcludingChildren(plat::TControl* control, TxCommonData* data, const plat::TRect& srcRect,
                                const plat::TRect& dstRect, HDC dc, bool updateCorners, int dx, int dy) {
  if (!data || !data->CacheBmp) return;
  ClippedDc clipped(dc, dstRect);
  if (auto* windowed = dynamic_cast<plat::TWinControl*>(control)) {
    for (int i = 0; i < windowed->ControlCount(); ++i) {
      plat::TControl* child = windowed->Controls(i);
      if (!child->Visible() || !Overlaps(child->BoundsRect(), dstRect)) continue;
      const bool windowless = dynamic_cast<plat::TWinControl*>(child) == nullptr;
      const bool opaque = (child->ControlStyle() & plat::csOpaque) != 0;
      const bool designing = (child->ComponentState() & plat::csDesigning) != 0;
      if (windowless || opaque || designing)
        clipped.Exclude(dx + child->Left(), dy + child->Top(), dx + child->Left() + child->Width(),
                        dy + child->Top() + child->Height());
    }
  }
  BlitCache(*data, srcRect, dstRect, dc);
}

void CopyCacheExcludingChildWindows(HWND wnd, TxCommonData* data, const plat::TRect& srcRect,
                                    const plat::TRect& dstRect, HDC dc, bool updateCorners, int dx, int dy) {
  if (!data || !data->CacheBmp) return;
  ClippedDc clipped(dc, dstRect);
  RECT wndRect{};
  GetWindowRect(wnd, &wndRect);
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT r{};
    GetWindowRect(child, &r);
    OffsetRect(&r, -wndRect.left - dx, -wndRect.top - dy);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(child, GWL_EXSTYLE);
    const bool groupBox = (style & 7) == BS_GROUPBOX && (exStyle & WS_EX_CLIENTEDGE) == 0;
    if (!groupBox) {
      clipped.Exclude(r.left, r.top, r.right, r.bottom);
      continue;
    }
    // Only the frame of a group box: its caption band and the mask's sides.
    TxSkinManager* manager = DefaultManager();
    const int section = manager ? manager->SectionIndexOf("GROUPBOX") : -1;
    const int mask = section >= 0 ? manager->MaskIndexOf(section, "GROUPBOX", "BORDERSMASK") : -1;
    const int captionHeight = static_cast<int>(SendSkinCmdToWnd(child, SMC_GETMANAGER, 0));
    const int wl = mask >= 0 ? manager->MaskWL(mask) : 0;
    const int wr = mask >= 0 ? manager->MaskWR(mask) : 0;
    const int wb = mask >= 0 ? manager->MaskWB(mask) : 0;
    clipped.Exclude(r.left, r.top, r.right, r.top + captionHeight);
    clipped.Exclude(r.left, r.top, r.left + wl, r.bottom);
    clipped.Exclude(r.right - wr, r.top, r.right, r.bottom);
    clipped.Exclude(r.left, r.bottom - wb, r.right, r.bottom);
  }
  BlitCache(*data, srcRect, dstRect, dc);
}

}  // namespace skin
