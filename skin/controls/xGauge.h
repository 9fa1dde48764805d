// TxGauge: the skinned progress gauge. With a skin it paints its background
// and frame from its own section ("GAUGE") and the filled part from a
// progress section, with the text in two colour sets (over the empty and
// over the filled part); without one it is the plain gauge.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/Gauge.h"
#include "skin/engine/xCommonData.h"

namespace skin {

using TxGaugeKind = plat::TGaugeKind;

class TxGauge : public plat::TGauge, public SkinDataOwner {
 public:
  // Starts at 47 of 0..100.
  explicit TxGauge(plat::TComponent* owner);
  ~TxGauge() override;
  const char* ClassName() const override { return "TxGauge"; }
  TxCommonData* SkinData() const override { return skinData_.get(); }

  // What follows the number in the skinned text ("%" by default); the plain
  // text always ends in one percent sign.
  const std::u16string& Suffix() const { return suffix_; }
  void SetSuffix(const std::u16string& value);
  // False: the text shows Progress itself rather than the percentage.
  bool CalcPercents() const { return calcPercents_; }
  void SetCalcPercents(bool value);
  // The section of the filled part; empty: "PROGRESSH" or "PROGRESSV" by
  // Kind. Looked up exactly as written.
  const std::string& ProgressSkin() const { return progressSkin_; }
  void SetProgressSkin(const std::string& value);

  // The skinned text: ShownNumber followed by Suffix.
  std::u16string SkinnedText() const;
  // The section index of the filled part in the current skin; -1 for none.
  int ProgressSectionIndex() const;

 protected:
  void Loaded() override;
  void WndProc(plat::TMessage& message) override;
  void Paint() override;
  int ShownNumber() const override;

 private:
  void PaintSkinned();
  void PaintSkinnedContent(const plat::TRect& r);
  void PaintSkinnedText(const plat::TRect& r);
  void PaintSkinnedBar(const plat::TRect& r);
  void PaintSkinnedPie(const plat::TRect& r);
  void PaintSkinnedNeedle(const plat::TRect& r);
  UINT TextFlags();

  std::unique_ptr<TxCommonData> skinData_;
  std::u16string suffix_ = u"%";
  bool calcPercents_ = true;
  std::string progressSkin_;
};

}  // namespace skin
