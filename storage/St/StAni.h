// TStAni: the animated-cursor picture. It reads and writes "ACON" RIFF files,
// plays the steps on its own timer, draws the current step's icon and turns
// all steps into one bitmap strip. Registered for the "ani" extension.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Graphic.h"
#include "platform/gdi/Icon.h"
#include "platform/win/Timer.h"
#include "storage/St/StAniFormat.h"

namespace storage {

// One frame of an animated cursor: its icon, whether it was an icon rather
// than a cursor, the hotspot and the display time in 1/60 s.
class TStIconFrame : public plat::TPersistent {
 public:
  explicit TStIconFrame(uint32_t jiffies) : jiffies_(jiffies) {}
  const char* ClassName() const override { return "TStIconFrame"; }
  // From another frame: a copy of its icon (made when this frame has none),
  // FromIcon, HotSpot and Jiffies.
  void Assign(const plat::TPersistent* source) override;

  plat::TIcon* Image() const { return image_; }
  // Takes ownership of the icon.
  void SetImage(std::unique_ptr<plat::TIcon> icon);
  // Shows an icon that another frame owns.
  void ShowImage(plat::TIcon* icon);

  bool fromIcon = false;
  plat::TPoint hotSpot{0, 0};
  uint32_t Jiffies() const { return jiffies_; }
  void SetJiffies(uint32_t value) { jiffies_ = value; }

 private:
  std::unique_ptr<plat::TIcon> owned_;
  plat::TIcon* image_ = nullptr;
  uint32_t jiffies_ = 0;
};

class TStAni : public plat::TGraphic {
 public:
  TStAni();
  ~TStAni() override;
  const char* ClassName() const override { return "TStAni"; }

  // Null clears; another TStAni is copied frame by frame (playing as it
  // plays); anything else raises the assignment error.
  void Assign(const plat::TPersistent* source) override;

  // Empties the picture (with a change notice when it held frames).
  void Clear();

  // The frame of step `index`, filled into a view this picture reuses; null
  // outside the steps. A sequence entry naming a missing frame raises
  // EListError "List index out of bounds (%d)".
  TStIconFrame* Step(int index);
  plat::TIcon* ImageIcon(int index) const;
  int ImageCount() const { return static_cast<int>(frames_.size()); }
  int StepCount() const { return static_cast<int>(stepCount_); }
  const std::u16string& NameText() const { return name_; }
  const std::u16string& ArtistText() const { return artist_; }
  void SetNameText(std::u16string value) { name_ = std::move(value); }
  void SetArtistText(std::u16string value) { artist_ = std::move(value); }
  const ani::AniHeader& AniHeader() const { return header_; }
  const std::vector<uint32_t>& StepRates() const { return rates_; }
  const std::vector<uint32_t>& StepOrder() const { return order_; }
  uint16_t MaxIconColors() const { return maxIconColors_; }
  // The frame list in file order.
  TStIconFrame& Frame(int index) const { return *frames_.at(static_cast<size_t>(index)); }

  int CurrentStep() const { return currentStep_; }
  // Taken only for a step that exists and differs; then a change notice.
  void SetCurrentStep(int value);
  bool Playing() const { return timer_->Enabled(); }
  void SetPlaying(bool value);
  // The timer's event: the next step, shown for that step's time.
  void NextStep();
  uint32_t PlayInterval() const { return timer_->Interval(); }

  // The current step's icon at its own size at the rectangle's top-left;
  // nothing for a step whose frame is missing.
  void Draw(plat::TCanvas& canvas, const plat::TRect& rect) override;
  bool Empty() const override { return stepCount_ == 0; }
  int Width() const override;
  int Height() const override;
  // Raise EInvalidGraphicOperation "Cannot change the size of an icon".
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Transparent() const override { return true; }
  void SetTransparent(bool) override {}

  // Reads the rest of the stream. A bad file raises EReadError "Stream read
  // error" and leaves the picture as it was.
  void LoadFromStream(plat::TStream& stream) override;
  // Raises EInvalidGraphicOperation "Invalid image" without frames.
  void SaveToStream(plat::TStream& stream) override;
  void LoadFromFile(const std::string& fileName) override;
  void SaveToFile(const std::string& fileName) override;
  // Raise EInvalidGraphicOperation "Clipboard does not support Icons".
  void LoadFromClipboardFormat(uint16_t format, HANDLE data, HPALETTE palette) override;
  void SaveToClipboardFormat(uint16_t& format, HANDLE& data, HPALETTE& palette) override;

  // Every step drawn side by side (or one under the other) on `background`,
  // then reduced to max(MaxIconColors, 16) colours when asked. Empty without
  // frames.
  std::unique_ptr<plat::TBitmap> FrameStrip(plat::TColor background, bool vertical, bool reduce) const;

 protected:
  // A TIcon gets the current step's icon; a TBitmap the reduced horizontal
  // strip on its canvas's brush colour.
  void AssignTo(plat::TPersistent* dest) const override;

 private:
  void ReleaseFrames();
  size_t FrameNumberOfStep(int index) const;
  // The frame of a step, without touching the view; EListError for a
  // sequence entry past the frames.
  const TStIconFrame& FrameOfStep(int index) const;
  // The icon of a step; null for no step or a missing frame, so that
  // painting never fails on a bad sequence.
  plat::TIcon* IconOfStep(int index) const;
  uint32_t JiffiesOfStep(int index) const;

  ani::AniHeader header_;
  std::u16string name_;
  std::u16string artist_;
  std::vector<std::unique_ptr<TStIconFrame>> frames_;
  uint16_t maxIconColors_ = 0;
  int currentStep_ = -1;
  std::vector<uint32_t> rates_;
  std::vector<uint32_t> order_;
  uint32_t stepCount_ = 0;
  TStIconFrame stepView_{0};
  std::unique_ptr<plat::TTimer> timer_;
};

}  // namespace storage
