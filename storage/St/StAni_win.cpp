/*
 * Presents an animated cursor file as a drawable graphic made of icon frames, with a step
 * sequence, per-step rates and a timer that moves through the steps. LoadFromStream parses the
 * whole remaining stream with ani::ReadAni before it replaces any state, and SaveToStream rebuilds
 * the same contents for ani::WriteAni. A step is mapped to a frame through the optional order
 * table, and its rate comes from the optional rate table or from the header's default. Draw,
 * Width, Height and AssignTo all use the icon of currentStep_, so a step of -1 gives nothing to
 * draw and a size of zero. Step hands out one shared view frame that borrows a frame's icon, so
 * its image lives only as long as the frames it borrows from.
 */
#include "storage/St/StAni.h"

#include <algorithm>
#include <limits>

#include "platform/gdi/Canvas.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/Picture.h"
#include "platform/io/Stream.h"
#include "storage/St/StBitmapStream.h"
#include "storage/St/StGraphicUtils.h"

namespace storage {

namespace {

constexpr uint32_t kIdleInterval = 100;  // ms, also for a step of no time

// Thrown by FrameOfStep when an order entry points past the frame list; the message carries that
// frame number.
[[noreturn]] void IndexError(size_t index) {
  throw plat::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// The "ani" file format of TPicture, for as long as the program runs.
struct AniFormatRegistration {
  AniFormatRegistration() { plat::TPicture::RegisterFileFormat("ani", "ANI Image", plat::GraphicClassOf<TStAni>()); }
  ~AniFormatRegistration() { plat::TPicture::UnregisterGraphicClass(plat::GraphicClassOf<TStAni>()); }
};
// Built during static initialisation, so TPicture knows the "ani" extension before any file is
// opened; its destructor unregisters the class at program end.
const AniFormatRegistration registration;

}  // namespace

// ---- TStIconFrame ----

void TStIconFrame::Assign(const plat::TPersistent* source) {
  const auto* frame = dynamic_cast<const TStIconFrame*>(source);
  if (!frame) {
    plat::TPersistent::Assign(source);
    return;
  }
  // A view frame only borrows its icon (owned_ is null), so it first gets an icon of its own; this
  // way the content is copied into that icon and never written into a borrowed one.
  if (!owned_) SetImage(std::make_unique<plat::TIcon>());
  owned_->Assign(frame->Image());
  fromIcon = frame->fromIcon;
  hotSpot = frame->hotSpot;
  jiffies_ = frame->jiffies_;
}

// Takes ownership of the icon; image_ always points at the owned icon afterwards, or is null if
// the pointer passed in was empty.
void TStIconFrame::SetImage(std::unique_ptr<plat::TIcon> icon) {
  owned_ = std::move(icon);
  image_ = owned_.get();
}

// Drops any owned icon and only borrows the given one; the caller keeps ownership and must keep
// the icon alive while the frame shows it.
void TStIconFrame::ShowImage(plat::TIcon* icon) {
  owned_.reset();
  image_ = icon;
}

// ---- TStAni ----

TStAni::TStAni() : timer_(std::make_unique<plat::TTimer>(nullptr)) {
  SetTransparent(true);
  // The timer starts stopped, with the idle interval; it is started only by SetPlaying, and
  // afterwards each tick runs NextStep.
  timer_->SetEnabled(false);
  timer_->SetInterval(kIdleInterval);
  timer_->OnTimer = [this](plat::TPersistent*) { NextStep(); };
}

TStAni::~TStAni() = default;

void TStAni::ReleaseFrames() {
  // The view frame is detached first, so it never holds a pointer into the icons freed just below.
  stepView_.ShowImage(nullptr);
  frames_.clear();
  rates_.clear();
  order_.clear();
  stepCount_ = 0;
  name_.clear();
  artist_.clear();
  header_ = {};
  maxIconColors_ = 0;
  // -1 means there is no current step: IconOfStep returns null for it, so drawing does nothing and
  // the size is 0.
  currentStep_ = -1;
}

void TStAni::Clear() {
  // An empty animation is left alone, so clearing it twice raises no second Changed.
  if (frames_.empty()) return;
  ReleaseFrames();
  Changed();
}

// Without an order table, step i shows frame i; with one, for example order {0,1,1,2}, step 2
// shows frame 1. The index is not range-checked here, so callers check it first.
size_t TStAni::FrameNumberOfStep(int index) const {
  return order_.empty() ? static_cast<size_t>(index) : order_[static_cast<size_t>(index)];
}

// Throws when the order entry is out of range; the step index itself must already be valid,
// because order_[index] is read without a check.
const TStIconFrame& TStAni::FrameOfStep(int index) const {
  const size_t frame = FrameNumberOfStep(index);
  if (frame >= frames_.size()) IndexError(frame);
  return *frames_[frame];
}

// Unlike FrameOfStep, this never throws: a bad step or a bad order entry both give null.
plat::TIcon* TStAni::IconOfStep(int index) const {
  if (index < 0 || index >= StepCount()) return nullptr;
  const size_t frame = FrameNumberOfStep(index);
  return frame < frames_.size() ? frames_[frame]->Image() : nullptr;
}

uint32_t TStAni::JiffiesOfStep(int index) const {
  // A rate table shorter than the steps leaves the rest at the default rate.
  const auto i = static_cast<size_t>(index);
  // A negative index turns into a huge size_t and so also gets the default rate.
  return i < rates_.size() ? rates_[i] : header_.defaultRate;
}

// Fills the single stepView_ member and returns it, so each call overwrites what the previous call
// returned. The rate comes from the step's rate table and not from the frame's own jiffies.
TStIconFrame* TStAni::Step(int index) {
  if (index < 0 || index >= StepCount()) return nullptr;
  const TStIconFrame& frame = FrameOfStep(index);
  stepView_.ShowImage(frame.Image());
  stepView_.fromIcon = frame.fromIcon;
  stepView_.hotSpot = frame.hotSpot;
  stepView_.SetJiffies(JiffiesOfStep(index));
  return &stepView_;
}

// Indexed by frame, not by step, so repeated frames in the order table appear only once here.
plat::TIcon* TStAni::ImageIcon(int index) const {
  if (index < 0 || index >= ImageCount()) return nullptr;
  return frames_[static_cast<size_t>(index)]->Image();
}

void TStAni::SetCurrentStep(int value) {
  // Out-of-range and unchanged values are ignored, so Changed fires only on a real change of step.
  if (value < 0 || value >= StepCount() || value == currentStep_) return;
  currentStep_ = value;
  Changed();
}

void TStAni::SetPlaying(bool value) {
  if (timer_->Enabled() != value) timer_->SetEnabled(value);
}

void TStAni::NextStep() {
  // The timer is stopped first and restarted only when there are steps, so an animation that has
  // been emptied stops playing.
  timer_->SetEnabled(false);
  if (stepCount_ == 0) return;
  // Wraps around: with 4 steps, step 3 goes to 0; a current step of -1 goes to 0.
  SetCurrentStep((currentStep_ + 1) % StepCount());
  // A jiffy is 1/60 s, so ms = jiffies * 1000 / 60; for example 10 jiffies give 166 ms. The 64-bit
  // product cannot overflow, the result is clamped to uint32, and a zero delay uses the idle
  // interval.
  const uint64_t ms = uint64_t{JiffiesOfStep(currentStep_)} * 100 / 6;
  timer_->SetInterval(ms == 0 ? kIdleInterval
                              : static_cast<uint32_t>(std::min<uint64_t>(ms, std::numeric_limits<uint32_t>::max())));
  timer_->SetEnabled(true);
}

void TStAni::Draw(plat::TCanvas& canvas, const plat::TRect& rect) {
  plat::TIcon* icon = IconOfStep(currentStep_);
  // Drawn at the icon's own size at the rect's top-left corner; the rect's size is ignored.
  if (icon && !icon->Empty()) DrawRealSizeIcon(canvas, *icon, rect.Left, rect.Top);
}

int TStAni::Width() const {
  const plat::TIcon* icon = IconOfStep(currentStep_);
  return icon ? icon->Width() : 0;
}

int TStAni::Height() const {
  const plat::TIcon* icon = IconOfStep(currentStep_);
  return icon ? icon->Height() : 0;
}

// The size follows the frame icons, so it cannot be set.
void TStAni::SetWidth(int) { throw plat::EInvalidGraphicOperation("Cannot change the size of an icon"); }
void TStAni::SetHeight(int) { throw plat::EInvalidGraphicOperation("Cannot change the size of an icon"); }

void TStAni::LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE) {
  throw plat::EInvalidGraphicOperation("Clipboard does not support Icons");
}
void TStAni::SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&) {
  throw plat::EInvalidGraphicOperation("Clipboard does not support Icons");
}

void TStAni::Assign(const plat::TPersistent* source) {
  if (!source) {
    Clear();
    return;
  }
  const auto* other = dynamic_cast<const TStAni*>(source);
  if (!other) {
    plat::TGraphic::Assign(source);
    return;
  }
  // Copying from itself would clear the source first, so it returns early.
  if (other == this) return;
  Clear();
  // If anything throws while copying, the partly copied state is released and the exception
  // rethrown; the animation is then left empty and no Changed is sent.
  try {
    header_ = other->header_;
    name_ = other->name_;
    artist_ = other->artist_;
    maxIconColors_ = other->maxIconColors_;
    stepCount_ = other->stepCount_;
    rates_ = other->rates_;
    order_ = other->order_;
    for (const auto& frame : other->frames_) {
      // The rate passed here is only a starting value; Assign then copies the source frame's own
      // jiffies over it.
      auto copy = std::make_unique<TStIconFrame>(other->header_.defaultRate);
      copy->Assign(frame.get());
      frames_.push_back(std::move(copy));
    }
    currentStep_ = other->currentStep_;
    SetPlaying(other->Playing());
  } catch (...) {
    ReleaseFrames();
    throw;
  }
  Changed();
}

void TStAni::AssignTo(plat::TPersistent* dest) const {
  if (auto* icon = dynamic_cast<plat::TIcon*>(dest)) {
    // The icon receives the current step's icon, or null when there is no current step.
    icon->Assign(IconOfStep(currentStep_));
    return;
  }
  if (auto* bitmap = dynamic_cast<plat::TBitmap*>(dest)) {
    // A bitmap receives a horizontal strip of every step, drawn on the bitmap's current brush
    // colour and reduced in colours; with no steps it is assigned null.
    if (stepCount_ == 0) {
      bitmap->Assign(nullptr);
      return;
    }
    const std::unique_ptr<plat::TBitmap> strip = FrameStrip(bitmap->Canvas().Brush().Color(), false, true);
    bitmap->Assign(strip.get());
    return;
  }
  plat::TGraphic::AssignTo(dest);
}

// Cell size comes from the first frame. Steps are drawn, not frames, so a frame repeated by the
// order table appears once per step; for example 3 steps of 32x32 give a 96x32 horizontal strip.
std::unique_ptr<plat::TBitmap> TStAni::FrameStrip(plat::TColor background, bool vertical, bool reduce) const {
  auto strip = std::make_unique<plat::TBitmap>();
  if (frames_.empty()) return strip;
  const int width = frames_.front()->Image()->Width();
  const int height = frames_.front()->Image()->Height();
  strip->SetPixelFormat(plat::pf24bit);
  strip->SetSize(vertical ? width : width * StepCount(), vertical ? height * StepCount() : height);
  plat::TCanvas& canvas = strip->Canvas();
  canvas.Brush().SetColor(background);
  canvas.FillRect({0, 0, strip->Width(), strip->Height()});
  for (int c = 0; c < StepCount(); ++c) {
    plat::TIcon* icon = IconOfStep(c);
    if (icon && !icon->Empty()) DrawRealSizeIcon(canvas, *icon, vertical ? 0 : c * width, vertical ? c * height : 0);
  }
  // The colour reduction goes through BitmapToMemory with at least 16 colours: maxIconColors_ 0
  // gives 16, and 256 gives 256.
  if (reduce) {
    const std::unique_ptr<plat::TMemoryStream> reduced =
        BitmapToMemory(*strip, std::max<int>(maxIconColors_, 16));
    strip->LoadFromStream(*reduced);
  }
  return strip;
}

void TStAni::LoadFromStream(plat::TStream& stream) {
  // Reads from the current position to the end. An empty remainder leaves the animation as it was
  // and sends no Changed.
  const int64_t left = stream.Size() - stream.Position();
  if (left <= 0) return;
  std::vector<uint8_t> bytes(static_cast<size_t>(left));
  stream.ReadBuffer(bytes.data(), bytes.size());

  std::vector<std::unique_ptr<plat::TIcon>> icons;
  // Decodes each embedded icon file. A decode error or an empty icon returns false to ReadAni
  // instead of throwing.
  const ani::IconLoader load = [&icons](ani::AniFrame& frame) {
    auto icon = std::make_unique<plat::TIcon>();
    try {
      plat::TMemoryStream file(frame.iconFile);
      icon->LoadFromStream(file);
    } catch (const plat::Exception&) {
      return false;
    }
    if (icon->Empty()) return false;
    // Frames marked fromIcon get a hot spot in the middle of the icon: a 32x32 icon gives (16,
    // 16).
    if (frame.fromIcon) {
      frame.hotX = icon->Width() / 2;
      frame.hotY = icon->Height() / 2;
    }
    icons.push_back(std::move(icon));
    return true;
  };
  // Parsed whole before anything is replaced: a bad file loses nothing.
  ani::AniContents contents = ani::ReadAni(bytes, load);

  ReleaseFrames();
  header_ = contents.header;
  name_ = std::move(contents.name);
  artist_ = std::move(contents.artist);
  rates_ = std::move(contents.rates);
  order_ = std::move(contents.order);
  stepCount_ = contents.stepCount;
  maxIconColors_ = contents.maxIconColors;
  for (size_t i = 0; i < contents.frames.size(); ++i) {
    const ani::AniFrame& source = contents.frames[i];
    auto frame = std::make_unique<TStIconFrame>(source.jiffies);
    // icons[i] is paired with frames[i], which relies on the loader having succeeded once for each
    // frame, in frame order.
    frame->SetImage(std::move(icons[i]));
    frame->fromIcon = source.fromIcon;
    frame->hotSpot = {source.hotX, source.hotY};
    frames_.push_back(std::move(frame));
  }
  // The first step becomes current; with no steps it stays -1. Playing is not changed by a load.
  if (stepCount_ > 0) currentStep_ = 0;
  Changed();
}

void TStAni::SaveToStream(plat::TStream& stream) {
  // An animation with no frames cannot be saved.
  if (frames_.empty()) throw plat::EInvalidGraphicOperation("Invalid image");
  ani::AniContents contents;
  contents.header = header_;
  contents.name = name_;
  contents.artist = artist_;
  contents.rates = rates_;
  contents.order = order_;
  contents.stepCount = stepCount_;
  for (const auto& frame : frames_) {
    plat::TMemoryStream file;
    frame->Image()->SaveToStream(file);
    ani::AniFrame out;
    out.iconFile = file.Bytes();
    out.fromIcon = frame->fromIcon;
    out.hotX = frame->hotSpot.X;
    out.hotY = frame->hotSpot.Y;
    // The frame's own jiffies are written, not the rate from the step table.
    out.jiffies = frame->Jiffies();
    contents.frames.push_back(std::move(out));
  }
  const std::vector<uint8_t> bytes = ani::WriteAni(contents);
  stream.WriteBuffer(bytes.data(), bytes.size());
}

void TStAni::LoadFromFile(const std::string& fileName) {
  // DenyNone lets other handles keep the file open while it is read.
  plat::TFileStream stream(fileName, plat::FileMode::OpenRead, plat::FileShare::DenyNone);
  LoadFromStream(stream);
}

void TStAni::SaveToFile(const std::string& fileName) {
  plat::TFileStream stream(fileName, plat::FileMode::Create);
  SaveToStream(stream);
}

}  // namespace storage
