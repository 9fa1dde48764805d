// TxCoolBar: the cool bar painted from the skin: its background and frame
// from its section's cached picture, and in front of each band's control a
// header of grip and caption painted by the bar itself. The platform's
// visual style is off for the window while a skin is active.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/CoolBar.h"
#include "skin/controls/xControlPattern.h"
#include "skin/engine/xCommonData.h"

namespace skin {

class TxCoolBar : public plat::TCoolBar, public SkinDataOwner {
 public:
  static constexpr int kKind = 53;
  // The grip of a movable band (the common controls of this platform are
  // all of version 4.71 or later).
  static constexpr int kGripWidth = 9;

  explicit TxCoolBar(plat::TComponent* owner);
  ~TxCoolBar() override;
  const char* ClassName() const override { return "TxCoolBar"; }

  TxCommonData* SkinData() const override { return skinData_.get(); }

  // The bar's face onto dc: the cached background without the band
  // headers, the windowless children, then the headers.
  virtual void PaintToDC(HDC dc, bool resumeChildren);
  void PrepareCache();

  // Band geometry, for a band with a control.
  int GripWidth(plat::TCoolBand& band) const;
  int BandHeaderWidth(plat::TCoolBand& band);
  plat::TRect BandHeaderRect(plat::TCoolBand& band);
  // The part of the header that lies in the room the bar's window left for
  // it inside the band (none where it put the control at the band's edge).
  plat::TRect VisibleHeaderRect(plat::TCoolBand& band);
  int BandHeight(plat::TCoolBand& band);

  // The grip section as resolved in the current skin (-1: none).
  int GripSectionIndex() const { return gripSectionIndex_; }
  const std::string& GripSectionName() const { return gripSectionName_; }
  int GripBorderMask() const { return gripBorderMask_; }
  int GripTextureIndex() const { return gripTextureIndex_; }
  void ResolveGripSkin();

 protected:
  void Loaded() override;
  void WndProc(plat::TMessage& message) override;
  void Dispatch(plat::TMessage& message) override;

 private:
  bool SkinCommand(plat::TMessage& message);
  void PaintBandHeaders(HDC dc);
  void PaintFrame();
  void PrintTo(HDC dc);
  // The four strips of the cache around the client area onto dc.
  void CopyFrameStrips(HDC dc, const plat::TRect& client);
  void VisualStyleOff();
  // The bands whose header is painted: those with a visible control.
  template <class Fn>
  void ForEachHeaderBand(Fn fn);

  int gripSectionIndex_ = -1;
  int gripBorderMask_ = -1;
  std::string gripSectionName_;
  int gripTextureIndex_ = -1;
  std::unique_ptr<TxCommonData> skinData_;
};

}  // namespace skin
