// TxGroupBox: the group box painted from the skin: a frame of its section
// that starts halfway down the caption, and the caption on a small
// background of its own that interrupts the frame's top edge. Without a
// skin it is the plain group box.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/GroupBox.h"
#include "skin/controls/xControlPattern.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/xCommonData.h"

namespace skin {

// The group box's own caption layout; the bound label has another type of
// the same name, so this one lives in the group box's namespace.
namespace group_box {
enum TxCaptionLayout { clTopLeft, clTopCenter, clTopRight };
}  // namespace group_box
using GroupCaptionLayout = group_box::TxCaptionLayout;
using group_box::clTopCenter;
using group_box::clTopLeft;
using group_box::clTopRight;

// Where the caption's background stands on the top edge of a box `width`
// wide, for a caption `textWidth` wide and `captionHeight` high. A skinned
// box also takes `yOffset`: a positive one makes the rectangle taller, a
// negative one moves its top above the box.
plat::TRect GroupCaptionRect(int width, int textWidth, int captionHeight, int yOffset, GroupCaptionLayout layout,
                             bool rightToLeft, bool skinned, int bevelWidth);

class TxGroupBox : public plat::TGroupBox, public SkinDataOwner {
 public:
  static constexpr int kKind = 74;
  // The box has no bevels of its own; a caption narrower than two of these
  // widens by one on each side.
  static constexpr int kBevelWidth = 1;

  explicit TxGroupBox(plat::TComponent* owner);
  ~TxGroupBox() override;
  const char* ClassName() const override { return "TxGroupBox"; }

  TxCommonData* SkinData() const override { return skinData_.get(); }

  GroupCaptionLayout CaptionLayout() const { return captionLayout_; }
  void SetCaptionLayout(GroupCaptionLayout value);
  int CaptionYOffset() const { return captionYOffset_; }
  void SetCaptionYOffset(int value);
  // A section painted behind the caption in place of the default.
  const std::string& CaptionSkin() const { return captionSkin_; }
  void SetCaptionSkin(const std::string& value);

  // The platform's client area with its top moved down by CaptionYOffset.
  plat::TRect ClientRect() const override;

  int CaptionHeight();
  plat::TRect CaptionRect();
  void PrepareCache();
  void PaintGroupBox(HDC dc);

 protected:
  void Loaded() override;
  void WndProc(plat::TMessage& message) override;
  void Dispatch(plat::TMessage& message) override;
  void Paint() override;

 private:
  void DrawCaption(const plat::TRect& r, const TSkinCacheInfo& behind);
  void CommonPath(plat::TMessage& message);
  bool SkinCommand(plat::TMessage& message);
  // The cache canvas in the box's font.
  plat::TCanvas& MeasuringCanvas();

  GroupCaptionLayout captionLayout_ = clTopLeft;
  int captionYOffset_ = 0;
  std::unique_ptr<TxCommonData> skinData_;
  std::string captionSkin_;
};

}  // namespace skin
