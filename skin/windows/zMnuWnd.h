// The wrapper of a popup menu window ("#32768"): while skinned popup menus
// are in use it paints the menu window's 3-pixel frame and background from
// the skin, or from the background the menu painter cached for the window.
// The wrapper lives in the menu-wrapper list and leaves it (and frees
// itself) when its window is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "skin/windows/zScrollWnd.h"

namespace skin {

class TzMnuWnd : public TzScrollWnd {
 public:
  using TzScrollWnd::TzScrollWnd;

  // The menu painter drew the window's border itself; cleared after each
  // background paint and when the window goes.
  bool BorderDrawn = false;

  void WndProc(plat::TMessage& message) override;
  // Paints the section over the whole cache when it is invalid.
  virtual void PrepareCache();

 private:
  void PaintBackground(HDC dc);
  void PaintFrame();
  // The window has a non-client area the frame can go into.
  bool HasFrameRoom() const;
};

// Makes the wrapper of a menu window (no skin data, the default manager,
// section "MAINMENU") and keeps it in the list, which owns it.
TzMnuWnd* WrapMenuWindow(HWND wnd);
// The list of menu wrappers. A wrapper removes itself when its window is
// destroyed; the hook empties the list when it is removed.
std::vector<std::unique_ptr<TzMnuWnd>>& MenuWndArray();
void ClearMenuWndArray();
// Takes the wrapper out of the list and frees it; false when it is not
// there (then nothing is freed).
bool ForgetMenuWnd(TzMnuWnd* wrapper);

}  // namespace skin
