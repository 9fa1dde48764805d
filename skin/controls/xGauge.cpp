// TxGauge: the skin commands it answers as a windowless control, and its
// picture: rendered from the skin into a cache made for each paint, or the
// plain gauge's own.
#include "skin/controls/xGauge.h"

#include "platform/controls/GaugeGeometry.h"
#include "platform/text/CodePage.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

namespace {

constexpr int kGaugeKind = 161;
// Written to the top-left pixel in place of a picture while painting is deferred.
constexpr plat::TColor kDeferredMark = 0xFF00FF;

}  // namespace

TxGauge::TxGauge(plat::TComponent* owner)
    : plat::TGauge(owner), skinData_(std::make_unique<TxCommonData>(this, false)) {
  skinData_->ControlKind = kGaugeKind;
  SetProgress(47);
  // AfterOwnerLoaded is also called again in Loaded.
  skinData_->AfterOwnerLoaded();
}

// Frees the skin data before the plain gauge's own destruction runs.
TxGauge::~TxGauge() { skinData_.reset(); }

void TxGauge::Loaded() {
  plat::TGauge::Loaded();
  skinData_->AfterOwnerLoaded();
}

void TxGauge::SetSuffix(const std::u16string& value) {
  // An unchanged value causes no repaint; the setters below follow the same rule.
  if (suffix_ == value) return;
  suffix_ = value;
  skinData_->RepaintOwner();
}

void TxGauge::SetCalcPercents(bool value) {
  if (calcPercents_ == value) return;
  calcPercents_ = value;
  skinData_->RepaintOwner();
}

void TxGauge::SetProgressSkin(const std::string& value) {
  if (progressSkin_ == value) return;
  progressSkin_ = value;
  // A different progress section needs the cache marked invalid, not just a repaint of the owner.
  skinData_->CacheInvalid = true;
  Repaint();
}

int TxGauge::ShownNumber() const { return calcPercents_ ? PercentDone() : Progress(); }

std::u16string TxGauge::SkinnedText() const {
  // The number is the percentage or the raw progress, followed by the suffix; for example, 47 with
  // suffix u"%" gives 47%.
  return plat::AnsiToWide(std::to_string(ShownNumber())) + suffix_;
}

int TxGauge::ProgressSectionIndex() const {
  const TxSkinManager* manager = skinData_->SkinManager();
  // -1 means no progress section, and PaintSkinnedBar then draws no fill.
  if (!manager) return -1;
  if (!progressSkin_.empty()) return manager->SectionIndexOf(progressSkin_);
  // Without a named skin, the section follows the bar's direction.
  return manager->SectionIndexOf(Kind() == plat::gkVerticalBar ? "PROGRESSV" : "PROGRESSH");
}

void TxGauge::WndProc(plat::TMessage& message) {
  if (message.Msg == SM_SKINCMD) {
    const bool own = IsOwnManager(*skinData_, message.LParam);
    switch (SkinCmdCode(message.WParam)) {
      case SMC_SKINAPPLIED:
        // Commands from another manager fall through to the general path below.
        if (!own) break;
        CommonSkinWndProc(message, skinData_.get());
        return;
      case SMC_SKINREMOVED:
      case SMC_REPAINTSKIN:
        if (!own) break;
        CommonSkinWndProc(message, skinData_.get());
        Repaint();
        return;
      case SMC_RESUMEDEFERREDPAINT:
        // Only a deferred gauge resumes; otherwise the command takes the general path.
        if (!skinData_->PaintDeferred) break;
        skinData_->SetPaintDeferred(false);
        Repaint();
        return;
      case SMC_ISSKINNED:
      case SMC_GETAPPOBJECT:
        // Answered whatever the skin's state.
        HandleSkinCommand(message, skinData_.get());
        return;
      default: break;
    }
  }
  // Other messages reach the common skin handler only while the gauge can paint and is skinned.
  // Whatever that handler does not take goes to the plain gauge.
  if (ControlReadyToPaint(this) && skinData_->IsSkinned(false) && CommonSkinWndProc(message, skinData_.get()))
    return;
  plat::TGauge::WndProc(message);
}

void TxGauge::Paint() {
  // A gauge with zero width or height paints nothing.
  if (Width() < 1 || Height() < 1) return;
  if (skinData_->IsSkinned(false))
    PaintSkinned();
  else
    plat::TGauge::Paint();
}

void TxGauge::PaintSkinned() {
  TxCommonData& data = *skinData_;
  if (data.IsPaintDeferred()) {
    // Its parent paints it again once its own picture is ready.
    Canvas().SetPixels(0, 0, kDeferredMark);
    return;
  }
  // The cache lives for this paint only. It is filled with the background and skin item, then the
  // content, then the corners, and is then copied onto the canvas.
  data.EnsureCache();
  const plat::TRect r = plat::Rect(0, 0, Width(), Height());
  DrawControlItem(&data, data.ReadParentBackground(), true, 0, r, plat::TPoint{Left(), Top()}, data.CacheBmp.get(),
                  false);
  PaintSkinnedContent(r);
  data.CacheInvalid = false;
  FillCacheCorners(&data, 0);
  BitBlt(Canvas().Handle(), 0, 0, Width(), Height(), data.CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
  // The picture is made anew at every paint; nothing is kept between.
  data.CacheBmp.reset();
}

void TxGauge::PaintSkinnedContent(const plat::TRect& r) {
  // The text is drawn first so a bar drawn later covers it. PaintSkinnedBar redraws the covered
  // part of the text in the progress section's colours.
  if (ShowText()) PaintSkinnedText(r);
  switch (Kind()) {
    case plat::gkHorizontalBar:
    case plat::gkVerticalBar: return PaintSkinnedBar(r);
    case plat::gkPie: return PaintSkinnedPie(r);
    case plat::gkNeedle: return PaintSkinnedNeedle(r);
    // A text gauge shows only the text.
    case plat::gkText: return;
  }
}

UINT TxGauge::TextFlags() {
  return AlignmentTextFlags(this, plat::taCenter) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
}

void TxGauge::PaintSkinnedText(const plat::TRect& r) {
  plat::TCanvas& canvas = skinData_->CacheBmp->Canvas();
  canvas.Font().Assign(&Font());
  const std::u16string text = SkinnedText();
  DrawControlText(canvas, text.c_str(), Enabled(), r, TextFlags(), skinData_.get(), false);
}

void TxGauge::PaintSkinnedBar(const plat::TRect& r) {
  const int sectionIndex = ProgressSectionIndex();
  const plat::TRect fill = plat::gauge::SkinnedBarFill(r, Height(), PercentDone(), Kind() == plat::gkVerticalBar);
  // An empty fill rectangle or a missing section leaves only the gauge's face and text.
  if (fill.IsEmpty() || sectionIndex < 0) return;
  TxSkinManager* manager = skinData_->SkinManager();
  const std::string& sectionName = manager->Tables().Sections[static_cast<size_t>(sectionIndex)].SectionName;
  // A transparent progress section shows the gauge's own face beneath.
  const TSkinCacheInfo behind = FillCacheInfo(skinData_->CacheBmp.get(), 0, 0);
  // The fill is drawn into its own bitmap the size of the fill, placed as if at fill.TopLeft, and
  // then copied into the cache.
  const std::unique_ptr<plat::TBitmap> filled = NewBitmap24(fill.Width(), fill.Height());
  DrawSectionItem(sectionIndex, sectionName, behind, true, 0, plat::Rect(0, 0, fill.Width(), fill.Height()),
                  fill.TopLeft(), filled.get(), manager, -1, -1);
  if (ShowText()) {
    // The whole text, placed as over the gauge: only its part above the
    // filled part lands here, in the progress section's colours.
    plat::TCanvas& canvas = filled->Canvas();
    canvas.Font().Assign(&Font());
    plat::TRect textRect = r;
    // Shifting by the fill's corner keeps the text where it lies on the gauge. With the fill at
    // (2, 3), a letter at gauge x = 40 lands at x = 38 of the filled bitmap.
    textRect.Offset(-fill.Left, -fill.Top);
    const std::u16string text = SkinnedText();
    DrawSectionText(canvas, text.c_str(), Enabled(), textRect, TextFlags(), sectionIndex, false, manager);
  }
  BitBlt(skinData_->CacheBmp->Canvas().Handle(), fill.Left, fill.Top, fill.Width(), fill.Height(),
         filled->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TxGauge::PaintSkinnedPie(const plat::TRect& r) {
  // Pie and needle gauges are drawn onto the cache without any skin section.
  DrawPie(skinData_->CacheBmp->Canvas(), r.Left, r.Top, r.Width(), r.Height(), PercentDone());
}

void TxGauge::PaintSkinnedNeedle(const plat::TRect& r) {
  DrawNeedle(skinData_->CacheBmp->Canvas(), r.Left, r.Top, r.Width(), r.Height(), r.Bottom, PercentDone(), false);
}

}  // namespace skin
