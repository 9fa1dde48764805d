// TxCheckBox: the skinned check box. While skinned it draws all of itself
// into its cache on every paint (the section face over the parent's
// background, the caption and the check glyph), handles the mouse and the
// space key itself (toggling on release, with a read-only mode) and sizes
// itself to its glyph and caption. The system button does not see the
// check state while skinned; it learns it when the skin goes.
#pragma once

#include <memory>

#include "platform/controls/CheckBox.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageList.h"
#include "skin/controls/xFade.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

// Where the glyph and the caption of a check box lie; the layout is pure
// arithmetic on the sizes given.
struct CheckBoxLayout {
  int width = 0, height = 0;  // of the check box
  int margin = 2;
  int textIndent = 0;
  bool glyphLeft = true;      // the caption lies right of the glyph
  plat::TSize glyph;          // the glyph's size

  plat::TRect GlyphRect() const;
  // The room the caption may take.
  int CaptionRoom() const;
  // The caption's rectangle for a measured caption of size `text`.
  plat::TRect CaptionRect(plat::TSize text, bool wordWrap) const;
  // The auto size for a caption of size `text` (empty: no caption).
  plat::TSize AutoSize(plat::TSize text, bool hasCaption) const;
};

class TxCheckBox : public plat::TCheckBox, public SkinDataOwner {
 public:
  explicit TxCheckBox(plat::TComponent* owner);
  ~TxCheckBox() override;
  const char* ClassName() const override { return "TxCheckBox"; }

  TxCommonData* SkinData() const override { return skinData_.get(); }

  TxDisabledKinds DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TxDisabledKinds value);
  plat::TBitmap& GlyphChecked() { return glyphChecked_; }
  void SetGlyphChecked(const plat::TBitmap& value);
  plat::TBitmap& GlyphUnChecked() { return glyphUnChecked_; }
  void SetGlyphUnChecked(const plat::TBitmap& value);
  int TextIndent() const { return textIndent_; }
  void SetTextIndent(int value);
  bool ShowFocus() const { return showFocus_; }
  void SetShowFocus(bool value);
  int Margin() const { return margin_; }
  void SetMargin(int value);
  plat::TCustomImageList* Images() const { return images_; }
  void SetImages(plat::TCustomImageList* value);
  int ImgChecked() const { return imgChecked_; }
  void SetImgChecked(int value);
  int ImgUnchecked() const { return imgUnchecked_; }
  void SetImgUnchecked(int value);
  virtual bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  TzAnimatEvents AnimatEvents() const { return animatEvents_; }
  void SetAnimatEvents(TzAnimatEvents value) { animatEvents_ = value; }
  // The running fade, null when none.
  TxFadeTimer* FadeTimer() const { return fadeTimer_; }
  // A press (mouse or space) began here and is not released yet.
  bool Pressed() const { return pressed_; }

  // The size to take when sizing to glyph and caption; false when the
  // check box keeps its size.
  bool CanAutoSize(int& newWidth, int& newHeight);
  void AdjustSize();
  // Renders the whole face into the cache.
  void PrepareCache();
  // Where the glyph lies.
  plat::TRect GlyphRect();

 protected:
  void Loaded() override;
  void Notification(plat::TComponent* component, plat::TOperation operation) override;
  void WndProc(plat::TMessage& message) override;
  // Skinned: the state changes here and the face is painted again.
  void Toggle() override;

 private:
  enum class GlyphSource { ImageList, Custom, Skin };
  GlyphSource Glyphs() const;
  int CheckMaskIndex(plat::TCheckBoxState state) const;
  plat::TSize SkinGlyphSize(int maskIndex) const;
  CheckBoxLayout Layout(plat::TSize glyph) const;
  bool HotLook() const;
  bool RightToLeftGlyph() const;
  void ChangeLook(bool clicked, TzAnimatEvent event);
  void RepaintOwner();
  void TakeFocus();
  bool SkinCommand(plat::TMessage& message);
  bool SkinnedMessage(plat::TMessage& message);
  void UnskinnedMessage(plat::TMessage& message);
  void PaintMessage(plat::TMessage& message);
  void PaintToDC(HDC dc);
  TSkinCacheInfo PaintBackground();
  void DrawCaption();
  void DrawCheckGlyph();
  void DrawGlyphBitmap(plat::TBitmap& bmp);
  void SetThemeOff(bool off);
  void FireKey(plat::TMessage& message, bool down);

  std::unique_ptr<TxCommonData> skinData_;
  // The parent's picture when it painted itself into the cache.
  std::unique_ptr<plat::TBitmap> selfPaintedBg_;
  TxDisabledKinds disabledKind_{TxDisabledKind::dkBlended};
  plat::TBitmap glyphUnChecked_;
  plat::TBitmap glyphChecked_;
  int textIndent_ = 0;
  bool pressed_ = false;
  bool showFocus_ = true;
  int margin_ = 2;
  plat::TCustomImageList* images_ = nullptr;
  int imgChecked_ = 0;
  int imgUnchecked_ = 0;
  bool readOnly_ = false;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  TxFadeTimer* fadeTimer_ = nullptr;
  TzAnimatEvents animatEvents_ = kDefaultAnimatEvents;
};

}  // namespace skin
