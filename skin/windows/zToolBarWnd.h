// The tool-bar wrappers. TzToolBarWnd paints a raw system tool bar of a
// foreign dialog itself: the skin's background and every button from the
// skin's tool-button section with its image and caption. TzToolBarVCLWnd
// skins a TToolBar through the bar's own custom-draw events, keeping the
// handlers it found there and giving them back when it goes.
#pragma once

#include <memory>

#include "platform/controls/ToolBar.h"
#include "skin/windows/zSBUtils.h"

namespace skin {

class TzToolBarWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  void WndProc(plat::TMessage& message) override;

  plat::TRect PaintedClientRect;
  int EdgeWidth = 0;

 private:
  bool Deferred();
  void PrepareCache();
  void PaintBorder();
  void PaintWindow(HDC messageDc);
  void PaintButton(int index, const plat::TRect& r, HDC dc);
};

class TzToolBarVCLWnd : public TzMainWnd {
 public:
  TzToolBarVCLWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager, const std::string& section,
                  bool repaint);
  ~TzToolBarVCLWnd() override;
  void WndProc(plat::TMessage& message) override;

  void CustomDrawBar(plat::TToolBar* sender, const plat::TRect& r, plat::TCustomDrawStage stage, bool& defaultDraw);
  void CustomDrawButton(plat::TToolBar* sender, plat::TToolButton* button, plat::TCustomDrawState state,
                        plat::TCustomDrawStage stage, plat::TTBCustomDrawFlags& flags, bool& defaultDraw);
  int ButtonAtPoint(POINT p) const;
  void RepaintButton(int index);

  plat::TToolBar* WrappedToolBar = nullptr;
  plat::TToolButton* DroppedButton = nullptr;
  int HotIndex = -1;

 private:
  class Watch;
  bool Skinned() const;
  bool HotTracking() const;
  void RebuildCache();
  plat::TRect ClientInWindow() const;
  void PaintStrips(HDC dc, const plat::TRect& client);
  void PaintNonClient(HDC given);
  void Print(HDC dc);
  void GiveHandlersBack();

  // The handlers the bar had before; given back by the destructor.
  plat::TTBAdvancedCustomDrawEvent oldBarHandler_;
  plat::TTBAdvancedCustomDrawBtnEvent oldButtonHandler_;
  // Tells the wrapper when the bar is freed first.
  std::unique_ptr<Watch> watch_;
};

}  // namespace skin
