// TxStatusBar: the status bar whose whole picture (background, frame, panel
// masks or dividers, panel texts, size grip) comes from its skin section
// ("STATUSBAR") through a cached bitmap. The system's window keeps the
// panels and answers their requests; panels drawn by the application are
// drawn into the same cached picture through the bar's Canvas.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/StatusBar.h"
#include "skin/engine/xCommonData.h"

namespace skin {

class TxStatusBar : public plat::TStatusBar, public SkinDataOwner {
 public:
  explicit TxStatusBar(plat::TComponent* owner);
  ~TxStatusBar() override;
  const char* ClassName() const override { return "TxStatusBar"; }
  TxCommonData* SkinData() const override { return skinData_.get(); }

  // Panel i's left edge: each panel before it takes its width and one
  // pixel more.
  int PanelLeft(int index);
  // Panel i's area: from its left edge one pixel wider than the panel, the
  // bar's height; the last one reaches the bar's right end.
  plat::TRect PanelRect(int index);

 protected:
  void Loaded() override;
  void WndProc(plat::TMessage& message) override;
  void PaintWindow(HDC dc) override;

 private:
  // The cache (rebuilt when needed) onto dc, then the windowless children
  // over it; tells the windowed children that the background is ready.
  void PaintToDC(HDC dc);
  // The cache without the children's places, then the windowless children.
  void CopyCacheWithChildren(HDC dc);
  void PrepareCache();
  void PaintPanels();
  void PaintPanel(plat::TStatusPanel* panel, const std::string& text, const plat::TRect& r);
  void PaintDivider(const plat::TRect& r);
  void PaintPanelText(plat::TStatusPanel* panel, const std::string& text, const plat::TRect& r);
  void PaintSizeGrip();
  bool WholeBarIsOnePanel() { return SimplePanel() || Panels().Count() == 0; }

  std::unique_ptr<TxCommonData> skinData_;
};

}  // namespace skin
