// TxBitBtn: the skinned button with a picture (a glyph of state cells or
// one image of an image list) beside its caption. Skinned, it renders its
// face for one of three states into its skin data's cache, cuts its window
// region from the border mask's key-coloured corners and cross-fades
// between states; without a skin it draws itself like the platform's
// bitmap button.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/ControlTypes.h"
#include "platform/gdi/ImageList.h"
#include "skin/controls/ButtonShared.h"
#include "skin/controls/xFade.h"
#include "skin/controls/xSpeedButton.h"
#include "skin/controls/xThirdParty.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

class TxBitBtn : public plat::TBitBtn, public SkinDataOwner, public GlyphButton {
 public:
  explicit TxBitBtn(plat::TComponent* owner);
  ~TxBitBtn() override;
  const char* ClassName() const override { return "TxBitBtn"; }

  TxCommonData* SkinData() const override { return skinData_.get(); }
  ButtonGlyphInfo GlyphPaintInfo() override;

  // Keeps the pressed look.
  bool Down() const { return down_; }
  void SetDown(bool value);
  // Distance of the focus frame from the caption.
  int FocusMargin() const { return focusMargin_; }
  void SetFocusMargin(int value) { focusMargin_ = value; }
  TxDisabledKinds DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TxDisabledKinds value);
  TxDisabledGlyphKind DisabledGlyphKind() const { return disabledGlyphKind_; }
  void SetDisabledGlyphKind(TxDisabledGlyphKind value);
  bool Grayed() const { return grayed_; }
  void SetGrayed(bool value);
  // Per cent of the background showing through the picture, 0..100.
  int Blend() const { return blend_; }
  void SetBlend(int value);
  // Stored only; it moves nothing.
  int TextOffset() const { return textOffset_; }
  void SetTextOffset(int value);
  // Not owned; forgotten when it is freed.
  plat::TCustomImageList* Images() const { return images_; }
  void SetImages(plat::TCustomImageList* value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool value);
  bool ShowFocus() const { return showFocus_; }
  void SetShowFocus(bool value);
  // Where the picture-and-caption block sits across the button.
  plat::TAlignment Alignment() const { return alignment_; }
  void SetAlignment(plat::TAlignment value);
  bool DrawOverBorder() const { return drawOverBorder_; }
  void SetDrawOverBorder(bool value);
  plat::TAlignment TextAlignment() const { return textAlignment_; }
  void SetTextAlignment(plat::TAlignment value);
  TzAnimatEvents AnimatEvents() const { return animatEvents_; }
  void SetAnimatEvents(TzAnimatEvents value) { animatEvents_ = value; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);

  TBmpPaintEvent OnPaint;

  // 0 normal, 1 hot (hovered, focused or the default), 2 pressed.
  virtual int CurrentState();
  bool HasImage() const;
  int GlyphWidth();
  int GlyphHeight();
  // The caption measured with the button's font within its width limit.
  plat::TPoint TextSize();
  plat::TRect GlyphRect();
  // The caption's rectangle: beside the picture as the layout places it.
  plat::TRect CaptionRect();
  // Renders the face for the current state into the cache and builds the
  // window region.
  void PrepareCache();
  // The running fade, null between fades.
  TxFadeTimer* FadeTimer() const { return fadeTimer_; }

  void Invalidate() override;

 protected:
  void Loaded() override;
  void Notification(plat::TComponent* component, plat::TOperation operation) override;
  void WndProc(plat::TMessage& message) override;
  void ActiveChanged() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;

 private:
  bool Designing() const { return (ComponentState() & plat::csDesigning) != 0; }
  bool Destroying() const { return (ComponentState() & plat::csDestroying) != 0; }
  bool Loading() const { return (ComponentState() & plat::csLoading) != 0; }
  bool AnswerSkinCommand(plat::TMessage& message);
  void SkinnedMessage(plat::TMessage& message);
  void CommonPath(plat::TMessage& message);
  void FocusGained(plat::TMessage& message);
  void FocusLost(plat::TMessage& message);
  void PaintButton(HDC dc, bool inPaintMessage);
  void DrawCaption(plat::TCanvas* canvas);
  void DrawUnskinned(const DRAWITEMSTRUCT& item);
  bool PlatformDrawsUnskinned();
  void RedrawOff();
  void RedrawOn();

  std::unique_ptr<TxCommonData> skinData_;
  bool pressed_ = false;
  bool down_ = false;
  bool regionChanged_ = true;
  int focusMargin_ = 1;
  TxDisabledKinds disabledKind_{TxDisabledKind::dkBlended};
  TxFadeTimer* fadeTimer_ = nullptr;  // owned by the button while it lives
  TxDisabledGlyphKind disabledGlyphKind_ = kDefaultDisabledGlyphKind;
  bool grayed_ = false;
  int blend_ = 0;
  int textOffset_ = 0;
  int imageIndex_ = -1;
  plat::TCustomImageList* images_ = nullptr;
  bool showCaption_ = true;
  bool showFocus_ = true;
  plat::TAlignment alignment_ = plat::taCenter;
  bool drawOverBorder_ = true;
  plat::TAlignment textAlignment_ = plat::taCenter;
  TzAnimatEvents animatEvents_ = kDefaultAnimatEvents;
  bool wordWrap_ = true;
  ButtonWindowRegion region_;
  plat::TButtonLayout lastLayout_ = plat::blGlyphLeft;
  int lastSpacing_ = 4;
};

}  // namespace skin
