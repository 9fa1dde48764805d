// Skinned hints: TxAlphaHints replaces the application's hint windows with
// layered windows of per-pixel alpha. A hint is drawn either from a hint
// template (a PNG picture with transparency, laid around the text in nine
// parts) or, with UseSkinData, from a skin section (its border mask and
// texture, cut to the mask's shape). Hint texts may carry the mark-up of
// xHtmlParse.h when HTMLMode is set.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/win/Application.h"
#include "platform/win/HintWindow.h"
#include "skin/controls/HintLayout.h"
#include "skin/engine/PngGraphic.h"

namespace skin {

class TxAlphaHints;
class TzHintImage;
class TzHintTemplate;

enum TzBorderDrawMode : uint8_t { dmRepeat = 0, dmStretch = 1 };

// The four border sizes of a hint picture; writes are kept inside the
// picture (HintBorders::Set) and tell the hints component.
class TzBordersSizes {
 public:
  explicit TzBordersSizes(TzHintImage& owner) : owner_(owner) {}
  int Top() const { return values_.Get(kHintTop); }
  int Left() const { return values_.Get(kHintLeft); }
  int Bottom() const { return values_.Get(kHintBottom); }
  int Right() const { return values_.Get(kHintRight); }
  void SetTop(int value) { Set(kHintTop, value); }
  void SetLeft(int value) { Set(kHintLeft, value); }
  void SetBottom(int value) { Set(kHintBottom, value); }
  void SetRight(int value) { Set(kHintRight, value); }
  void Set(HintSide side, int value);
  const HintBorders& Values() const { return values_; }
  // Without clamping or notice: the picture's halves after a new picture.
  void Reset(int top, int left, int bottom, int right) { values_.Side = {top, left, bottom, right}; }

 private:
  TzHintImage& owner_;
  HintBorders values_;
};

// How each side and the centre of a hint picture fill their space.
class TzBorderDrawModes {
 public:
  enum Part : uint8_t { kTop = 0, kLeft = 1, kBottom = 2, kRight = 3, kCenter = 4 };
  explicit TzBorderDrawModes(TzHintImage& owner) : owner_(owner) {}
  TzBorderDrawMode Get(Part part) const { return modes_[part]; }
  void Set(Part part, TzBorderDrawMode mode);

 private:
  TzHintImage& owner_;
  std::array<TzBorderDrawMode, 5> modes_{dmStretch, dmStretch, dmStretch, dmStretch, dmStretch};
};

// One picture of a hint template with its border widths, the margins
// around the text and the draw modes.
class TzHintImage {
 public:
  explicit TzHintImage(TzHintTemplate& owner);
  TzBordersSizes& BordersWidths() { return bordersWidths_; }
  const TzBordersSizes& BordersWidths() const { return bordersWidths_; }
  TzBordersSizes& ClientMargins() { return clientMargins_; }
  const TzBordersSizes& ClientMargins() const { return clientMargins_; }
  TzBorderDrawModes& BorderDrawModes() { return drawModes_; }
  const TzBorderDrawModes& BorderDrawModes() const { return drawModes_; }
  TPNGGraphic& Image() { return image_; }
  int ImageWidth() const { return image_.Empty() ? 0 : image_.Width(); }
  int ImageHeight() const { return image_.Empty() ? 0 : image_.Height(); }
  bool Empty() const { return image_.Empty(); }

  // Takes the picture; border widths and margins become half the picture,
  // every pixel of alpha 0 becomes 0; then the component hears of it.
  void SetImage(const TPNGGraphic& picture);
  // The same from PNG data; a stream that is no picture raises the
  // reader's error and leaves the picture as it was.
  void LoadImage(plat::TStream& png);
  void Changed();

 private:
  TzHintTemplate& owner_;
  TzBordersSizes bordersWidths_{*this};
  TzBordersSizes clientMargins_{*this};
  TzBorderDrawModes drawModes_{*this};
  TPNGGraphic image_;
};

class TzHintTemplate {
 public:
  explicit TzHintTemplate(TxAlphaHints* owner);
  TxAlphaHints* Owner() const { return owner_; }
  TzHintImage ImageDefault{*this};
  TzHintImage Img_LeftBottom{*this};
  TzHintImage Img_RightBottom{*this};
  TzHintImage Img_RightTop{*this};
  std::string Name;
  plat::TFont& Font() { return font_; }

 private:
  TxAlphaHints* owner_;
  plat::TFont font_;
};

// The default template: "SKHINT" from the program's resources, made on
// first use; its picture is empty when the program carries none.
TzHintTemplate& DefaultHintTemplate();

// Adds the program's main hint template "LngHint" (its picture from the
// resource LNGHINT, the margins and borders that suit it, Tahoma 8) and
// selects it. A program without the picture gets the template without one.
TzHintTemplate& AddLngHintTemplate(TxAlphaHints& hints);

// The hints component in use, or null.
TxAlphaHints* ActiveHints();

// What OnShowHint may change. `frame` may be given a control that is shown
// in place of the text; the next hint takes it over and frees it.
using TzShowHintEvent =
    std::function<void(std::u16string& hintStr, bool& canShow, plat::THintInfo& info, plat::TWinControl*& frame)>;

class TxAlphaHints : public plat::TComponent {
 public:
  explicit TxAlphaHints(plat::TComponent* owner);
  ~TxAlphaHints() override;
  const char* ClassName() const override { return "TxAlphaHints"; }

  bool Active() const { return active_; }
  void SetActive(bool value);
  bool Animated() const { return animated_; }
  void SetAnimated(bool value) { animated_ = value; }
  bool HTMLMode() const { return htmlMode_; }
  void SetHTMLMode(bool value) { htmlMode_ = value; }
  int PauseHide() const { return pauseHide_; }
  void SetPauseHide(int value);
  const std::string& SkinSection() const { return skinSection_; }
  void SetSkinSection(const std::string& value) { skinSection_ = value; }
  bool UseSkinData() const { return useSkinData_; }
  void SetUseSkinData(bool value) { useSkinData_ = value; }
  uint8_t HintPlacement() const { return hintPlacement_; }
  void SetHintPlacement(uint8_t value) { hintPlacement_ = static_cast<uint8_t>(value & 3); }

  // The templates; Add makes a new one owned here.
  TzHintTemplate& AddTemplate();
  int TemplateCount() const { return static_cast<int>(templates_.size()); }
  TzHintTemplate& Templates(int index) { return *templates_.at(static_cast<size_t>(index)); }
  const std::string& TemplateName() const { return templateName_; }
  // Selects the first template of that name, case ignored (-1 for none).
  void SetTemplateName(const std::string& value);
  int TemplateIndex() const { return templateIndex_; }

  // The screen point of the next hint; X = -1 follows the mouse.
  plat::TPoint HintPos() const { return hintPos_; }
  void SetHintPos(plat::TPoint value) { hintPos_ = value; }

  // Copies every setting to `target`.
  void AssignTo(TxAlphaHints& target) const;

  // The skin look applies: this component is the active one, uses skin
  // data, and the default manager has its section.
  static bool UsesSkin();
  // Makes this component the active one (or lets go) and tells the
  // application which hint window to make.
  void UpdateHintClass();

  TzShowHintEvent OnShowHint;
  std::function<void(TxAlphaHints&)> OnTemplatesChanged;

  // A scratch bitmap to measure on.
  plat::TBitmap& MeasureBitmap() { return measureBitmap_; }
  // The control OnShowHint gave for the next hint, taken over.
  std::unique_ptr<plat::TWinControl> TakeHintFrame() { return std::move(hintFrame_); }
  plat::TWinControl* HintFrame() const { return hintFrame_.get(); }
  // Called by the pictures when a size, mode or picture changed.
  void TemplatesChanged();

 protected:
  void Loaded() override;

 private:
  void Install();
  void ShowHintHandler(std::u16string& hintStr, bool& canShow, plat::THintInfo& info);
  bool LeftAlone() const;

  int pauseHide_ = 5000;
  bool htmlMode_ = false;
  uint8_t hintPlacement_ = 0;
  bool animated_ = true;
  plat::TPoint hintPos_{-1, -1};
  std::string skinSection_ = "HINT";
  bool useSkinData_ = false;
  bool active_ = true;
  std::vector<std::unique_ptr<TzHintTemplate>> templates_;
  int templateIndex_ = -1;
  std::string templateName_;
  plat::TBitmap measureBitmap_;
  std::unique_ptr<plat::TWinControl> hintFrame_;
  bool notifying_ = false;
  bool destroying_ = false;
};

// The hint window of both looks, skin section or template.
class TzCustomHintWindow : public plat::THintWindow {
 public:
  explicit TzCustomHintWindow(plat::TComponent* owner);
  ~TzCustomHintWindow() override;
  const char* ClassName() const override { return "TzCustomHintWindow"; }

  plat::TRect CalcHintRect(int maxWidth, const std::u16string& hint) override;
  void ActivateHint(const plat::TRect& rect, const std::u16string& hint) override;

  // Where the last hint stood relative to its point (HintPlacementKind).
  uint8_t Placement() const { return placement_; }
  // The constant alpha the last show ended at.
  int ShownAlpha() const { return alpha_; }
  // The constant alphas of the last fade, step by step.
  const std::vector<int>& FadeAlphas() const { return fadeAlphas_; }

 protected:
  void CreateParams(plat::TCreateParams& params) override;
  void WndProc(plat::TMessage& message) override;
  void Paint() override {}

  virtual void GetHintPos(plat::TPoint& p);
  virtual void PrepareLayered(int width, int height);
  virtual plat::TRect GetContentRect();
  virtual std::unique_ptr<plat::TBitmap> MakeMaskBitmap();
  virtual std::unique_ptr<plat::TBitmap> MakeBackground();
  virtual void PaintContent(plat::TBitmap& bitmap);

  // Text measured at 120 pixels (or the frame's size), grown in the skin look.
  plat::TRect MeasureCommon(const std::u16string& hint);
  void UpdateRegion();
  int SkinBorderWidth(HintSide side) const;
  bool TemplateLook() const { return !TxAlphaHints::UsesSkin(); }
  void DrawMarkup(plat::TCanvas& canvas, const plat::TRect& r);

  int sectionIndex_ = -1;
  int borderIndex_ = -1;
  int textureIndex_ = -1;
  uint8_t placement_ = 0;
  int alpha_ = 255;
  std::vector<int> fadeAlphas_;
  plat::TPoint fixedPos_{0, 0};
  std::unique_ptr<plat::TBitmap> content_;
  std::unique_ptr<plat::TBitmap> layered_;
  TzHintTemplate* currentTemplate_ = nullptr;
  TzHintImage* currentImage_ = nullptr;
};

// The window the application makes for every hint while a TxAlphaHints is
// active: the template look, with the picture chosen by placement.
class TzPngHintWindow : public TzCustomHintWindow {
 public:
  using TzCustomHintWindow::TzCustomHintWindow;
  const char* ClassName() const override { return "TzPngHintWindow"; }
  plat::TRect CalcHintRect(int maxWidth, const std::u16string& hint) override;

  // The picture the last measured hint is drawn from.
  const TzHintImage* CurrentImage() const { return currentImage_; }

 protected:
  void PrepareLayered(int width, int height) override;
};

}  // namespace skin
