// TxSpeedButton: the skinned tool button. A windowless button that shows a
// caption and a picture (a glyph of state cells, or one image of an image
// list), latches down in a group, can carry a drop-down menu in a 16-pixel
// part at its right edge, or serves as a tool-bar separator or divider.
// Skinned, it renders its face into its skin data's cache and copies that
// to its canvas; hover and press changes fade through an animation timer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/controls/ControlTypes.h"
#include "platform/controls/SpeedButton.h"
#include "platform/gdi/ImageList.h"
#include "platform/win/Menus.h"
#include "skin/controls/GlyphButtonPlacement.h"
#include "skin/controls/xFade.h"
#include "skin/controls/xThirdParty.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

// Called with the cache bitmap after a button has rendered its face.
using TBmpPaintEvent = std::function<void(plat::TPersistent* sender, plat::TBitmap* bmp)>;

enum TToolButtonStyle : uint8_t { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// The width of the drop-down part of a tbsDropDown button.
inline constexpr int kDropDownArrowWidth = 16;

class TxSpeedButton : public plat::TSpeedButton, public SkinDataOwner, public GlyphButton {
 public:
  explicit TxSpeedButton(plat::TComponent* owner);
  ~TxSpeedButton() override;
  const char* ClassName() const override { return "TxSpeedButton"; }

  TxCommonData* SkinData() const override { return skinData_.get(); }
  ButtonGlyphInfo GlyphPaintInfo() override;

  // Not owned; forgotten when it is freed.
  plat::TCustomImageList* Images() const { return images_; }
  void SetImages(plat::TCustomImageList* value);
  // The image shown when it is an index of Images; -1 for none (the glyph
  // shows then). Setting the current value does nothing.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);

  TxDisabledKinds DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TxDisabledKinds value);
  TxDisabledGlyphKind DisabledGlyphKind() const { return disabledGlyphKind_; }
  void SetDisabledGlyphKind(TxDisabledGlyphKind value);
  bool Grayed() const { return grayed_; }
  void SetGrayed(bool value);
  // Per cent of the background showing through the picture, 0..100.
  int Blend() const { return blend_; }
  void SetBlend(int value);
  int TextOffset() const { return textOffset_; }
  void SetTextOffset(int value);
  // False keeps the caption aside and shows none.
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool value);
  plat::TAlignment Alignment() const { return alignment_; }
  void SetAlignment(plat::TAlignment value);
  TToolButtonStyle ButtonStyle() const { return buttonStyle_; }
  // A change to or from tbsDropDown widens or narrows the button by the
  // arrow part (not while loading).
  void SetButtonStyle(TToolButtonStyle value);
  // Not owned; forgotten when it is freed.
  plat::TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(plat::TPopupMenu* value);
  bool DrawOverBorder() const { return drawOverBorder_; }
  void SetDrawOverBorder(bool value);
  plat::TAlignment TextAlignment() const { return textAlignment_; }
  void SetTextAlignment(plat::TAlignment value);
  TzAnimatEvents AnimatEvents() const { return animatEvents_; }
  void SetAnimatEvents(TzAnimatEvents value) { animatEvents_ = value; }

  TBmpPaintEvent OnPaint;

  // The state index the painters take: 2 pressed or latched, 1 hot, 0.
  virtual int CurrentState() const;
  virtual plat::TRect CaptionRect();
  virtual plat::TRect GlyphRect();
  virtual int GlyphWidth();
  virtual int GlyphHeight();
  // The caption measured on the cache canvas within TextWidthLimit.
  virtual plat::TPoint TextSize();
  bool HasImage() const;
  int ArrowWidth() const { return buttonStyle_ == tbsDropDown ? kDropDownArrowWidth : 0; }
  // The drop-down menu is on screen.
  bool MenuShowing() const { return menuShowing_; }
  // The running animation, null when none.
  TxAnimTimer* AnimTimer() const { return animTimer_.get(); }
  // Makes the parent repaint the background of this button alone, then
  // the button.
  void RepaintAlone();

  void Invalidate() override;
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void Loaded() override;
  void Notification(plat::TComponent* component, plat::TOperation operation) override;
  void WndProc(plat::TMessage& message) override;
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  // The glyph or its cells changed: repaint through the skin data too.
  void FaceChanged() override;

  virtual void DrawCaptionText(plat::TRect r, UINT flags);
  virtual void DrawCaption();
  virtual void DrawGlyph();
  // Renders the face into the cache bitmap.
  virtual void PrepareCache();
  // The face while unskinned, for a picture from an image list.
  virtual void PaintUnskinned(bool drawFace);

 private:
  bool Designing() const { return (ComponentState() & plat::csDesigning) != 0; }
  bool Destroying() const { return (ComponentState() & plat::csDestroying) != 0; }
  bool Loading() const { return (ComponentState() & plat::csLoading) != 0; }
  void UpdateOpaque();
  void UpdateCaption();
  // After a property changed: a visible (or designed) button renders
  // afresh. A picture property does not while bit $800 of the background
  // flags holds pictures back.
  void RepaintChanged(bool pictureProperty = false);
  GlyphButtonFace Face();
  plat::TCanvas& CacheCanvas();
  // Renders the arrow part of a drop-down button.
  void PrepareArrowPart();
  void PaintBackgroundOnly(const TSkinCacheInfo& behind);
  void DropDown();
  void MouseEnterSkinned();
  void MouseLeaveSkinned();
  void ChangeAnimPaint(bool clicked, bool allowAnimation);
  void StartAnim(bool clicked);
  void StopAnim();
  bool AnimFrameShowing() const;
  void HandleSkinnedMessage(plat::TMessage& message);

  int lastNumGlyphs_ = 1;
  int lastSpacing_ = 4;
  bool lastDown_ = false;
  std::unique_ptr<TxCommonData> skinData_;
  TxDisabledKinds disabledKind_{TxDisabledKind::dkBlended};
  std::unique_ptr<TxAnimTimer> animTimer_;
  TxDisabledGlyphKind disabledGlyphKind_ = kDefaultDisabledGlyphKind;
  bool grayed_ = false;
  int blend_ = 0;
  int textOffset_ = 0;
  int imageIndex_ = -1;
  plat::TCustomImageList* images_ = nullptr;
  bool showCaption_ = true;
  plat::TAlignment alignment_ = plat::taCenter;
  TToolButtonStyle buttonStyle_ = tbsButton;
  plat::TPopupMenu* dropdownMenu_ = nullptr;
  bool drawOverBorder_ = true;
  plat::TAlignment textAlignment_ = plat::taCenter;
  TzAnimatEvents animatEvents_ = kDefaultAnimatEvents;
  bool menuShowing_ = false;
  plat::TButtonLayout lastLayout_ = plat::blGlyphLeft;
  std::u16string storedCaption_;
};

// The speed button whose drop-down menu is on screen (null otherwise); the
// popup-menu painter reads and clears it.
extern TxSpeedButton* DroppedDownButton;
// A drop-down menu of a speed button is up.
extern bool DropDownActive;

}  // namespace skin
