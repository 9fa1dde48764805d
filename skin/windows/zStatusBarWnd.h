// The status-bar wrapper: the whole bar painted into the cache (the skin's
// background, a panel frame or a divider between panels, the panel texts
// cut with "...") and copied to the window on erase, print and paint.
#pragma once

#include "skin/windows/zSBUtils.h"

namespace plat {
class TStatusBar;
}

namespace skin {

class TzStatusBarWnd : public TzMainWnd {
 public:
  TzStatusBarWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager, const std::string& section,
                 bool repaint);
  void WndProc(plat::TMessage& message) override;

  // Panel `index` (-1: the simple panel) into rectangle `rect` of the cache.
  void PaintPanel(int index, plat::TRect rect);

  plat::TStatusBar* WrappedStatusBar = nullptr;

 private:
  void FullPaint(HDC dc);
  void PaintBorder(HDC dc);
  void RebuildCache();
  bool Skinned() const;
};

}  // namespace skin
