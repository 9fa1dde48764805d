/*
 * Cross-fades a skinned control from its old look to its new one. ChangePaint decides whether a
 * change may fade. StartFade creates or reuses a TxFadeTimer owned by the control, lets Attach
 * copy the still-valid cache as the old look, and only then asks the control to rebuild its cache
 * with the new look. On each tick, Finished checks the step count and sends SMC_ENDFADE once it is
 * passed; otherwise StepFrame blends the old copy with the new cache and shows it. TxAnimTimer
 * uses the same step and alpha rules, but leaves each frame in BlendFrame and has a windowless
 * control repaint itself.
 */
#include "skin/controls/xFade.h"

#include <algorithm>

#include "platform/win/Application.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xManagerOptions.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinTypes.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zFastPixels.h"

namespace skin {

namespace {

constexpr uint32_t kFadeInterval = 10;

bool IsDestroying(const plat::TComponent* component) {
  return component != nullptr && (component->ComponentState() & plat::csDestroying) != 0;
}

bool ApplicationTerminating() {
  plat::TApplication* application = plat::detail::CurrentApplication();
  return application != nullptr && application->Terminated();
}

const TxGeneralData* SectionOf(const TxCommonData* data) { return data ? data->SectionData() : nullptr; }

// A 24-bit device-independent copy of `source` (empty for none).
std::unique_ptr<plat::TBitmap> CopyFrame(plat::TBitmap* source) {
  auto frame = std::make_unique<plat::TBitmap>();
  if (source != nullptr) frame->Assign(source);
  frame->SetPixelFormat(plat::pf24bit);
  return frame;
}

// Mixes the control's current cache (its new look) into `frame` (the old
// look), which keeps the share `alpha`.
void BlendCacheInto(plat::TBitmap& frame, TxCommonData* data, int alpha) {
  TzFast24 dst;
  TzFast24 src;
  if (data->CacheBmp && dst.BindBitmap(&frame) && src.BindBitmap(data->CacheBmp.get())) BlendBitmaps(dst, src, alpha);
}

LRESULT SendSkinCommand(plat::TControl* control, uint16_t code, LPARAM lParam = 0) {
  return control->Perform(SM_SKINCMD, SkinCmdWParam(code), lParam);
}

}  // namespace

// An event the control lists itself always animates. Otherwise aeGlobalDef hands the question to
// the manager's button events. Enter, leave and down map to their own button events; every other
// event, aeMouseUp included, is tested as beMouseUp.
bool IsAnimationAllowed(TzAnimatEvent event, TzAnimatEvents events, TxSkinManager* manager) {
  if (manager == nullptr) manager = DefaultManager();
  if ((events & event) != 0) return true;
  if ((events & aeGlobalDef) == 0 || manager == nullptr) return false;
  TzBtnEvent asButtonEvent = beMouseUp;
  switch (event) {
    case aeMouseEnter: asButtonEvent = beMouseEnter; break;
    case aeMouseLeave: asButtonEvent = beMouseLeave; break;
    case aeMouseDown: asButtonEvent = beMouseDown; break;
    default: break;
  }
  return (manager->AnimEffects().Buttons.Events & asButtonEvent) != 0;
}

int FadeAlpha(int step, int stepCount) {
  // Zero steps give alpha 0. Example: step 1 of 5 gives 255 - 256/5 = 204, and step 5 gives 255 -
  // 256 = -1, clamped to 0.
  if (stepCount == 0) return 0;
  return std::clamp(255 - (step * 256) / stepCount, 0, 255);
}

// --- TxFadeTimer ---

TxFadeTimer::TxFadeTimer(plat::TControl* owner) : plat::TTimer(owner), SourceFrame(std::make_unique<plat::TBitmap>()) {
  SetMode(0);
  OnTimer = [](plat::TPersistent*) {};
}

void TxFadeTimer::Attach(TxCommonData* skinData) {
  Target = skinData;
  // The cache still holds the old look here, because StartFade asks for the rebuild only after
  // Attach.
  SourceFrame = CopyFrame(skinData->CacheBmp.get());
  SetInterval(kFadeInterval);
  const TxGeneralData* section = SectionOf(skinData);
  StepCount = section ? section->FadingIterations : 0;
  // FadeMode is still the previous run's mode, since StartFade calls SetMode after Attach. A fresh
  // timer (mode 0) keeps FadingIterations. A reused mode-1 timer takes Step, which StartFade set
  // to FadingIterations. A reused mode-2 timer gets FadingIterations - Step = 0, so its next tick
  // ends the fade without a frame.
  if (FadeMode == 1) {
    StepCount = Step;
  } else if (FadeMode == 2) {
    StepCount -= Step;
  }
}

void TxFadeTimer::SetMode(uint8_t mode) {
  FadeMode = mode;
  if (Step < 0) Step = 1;
  SetEnabled(mode != 0);
}

void TxFadeTimer::StepFrame() {
  plat::TControl* control = Target ? Target->OwnerControl : nullptr;
  if (control == nullptr || IsDestroying(control) || StepCount == 0) return;
  // A control disabled mid-fade turns the timer off and zeroes StepCount, so later ticks draw
  // nothing, and then repaints its own look. The timer is not freed here.
  if (!control->Enabled()) {
    SetEnabled(false);
    StepCount = 0;
    Target->RepaintOwner();
    return;
  }
  // The blend goes into a fresh copy, so SourceFrame stays the unmixed old look for every later
  // frame.
  auto frame = CopyFrame(SourceFrame.get());
  BlendCacheInto(*frame, Target, FadeAlpha(Step, StepCount));

  auto* windowed = dynamic_cast<plat::TWinControl*>(control);
  HWND wnd = windowed && windowed->HandleAllocated() ? windowed->Handle() : nullptr;
  HDC dc = wnd ? GetDC(wnd) : nullptr;
  const int saved = dc ? SaveDC(dc) : 0;
  if (!IsDestroying(control) && StepCount != 0) {
    // A nonzero answer means the control took the frame. A zero answer with a window leaves the
    // frame to be copied onto the window's top-left corner.
    if (SendSkinCommand(control, SMC_FADEFRAME, reinterpret_cast<LPARAM>(frame.get())) == 0 && dc != nullptr) {
      BitBlt(dc, 0, 0, frame->Width(), frame->Height(), frame->Canvas().Handle(), 0, 0, SRCCOPY);
    }
  }
  if (dc != nullptr) {
    RestoreDC(dc, saved);
    ReleaseDC(wnd, dc);
  }
  // With StepCount 5 and Step 1, ticks one to five show alphas 204, 153, 102, 51 and 0, and the
  // sixth tick ends the fade in Finished.
  ++Step;
}

bool TxFadeTimer::Finished() {
  plat::TControl* control = Target ? Target->OwnerControl : nullptr;
  // With no live control or with the application terminating, FadeMode 0 keeps Timer from drawing,
  // and no SMC_ENDFADE is sent.
  if (control == nullptr || IsDestroying(control) || ApplicationTerminating()) {
    FadeMode = 0;
    return false;
  }
  // Past the last step, or on a negative step, the control is told to end the fade. If its handler
  // throws, the fade counts as unfinished.
  if (Step > StepCount || Step < 0) {
    try {
      SendSkinCommand(control, SMC_ENDFADE);
    } catch (...) {
      return false;
    }
    return true;
  }
  return false;
}

void TxFadeTimer::Timer() {
  if (Target == nullptr || IsDestroying(this)) return;
  if (!Finished() && (FadeMode == 1 || FadeMode == 2)) StepFrame();
}

void StartFade(TxFadeTimer*& timer, TxCommonData* skinData, bool clicked, uint8_t mode) {
  const TxGeneralData* section = SectionOf(skinData);
  if (section == nullptr || !section->FadingEnabled) return;
  if (timer == nullptr) {
    timer = new TxFadeTimer(skinData->OwnerControl);
    timer->SetEnabled(false);
    timer->Step = 1;
  } else {
    // A reused timer gets FadingIterations as its step. Attach reads this step for modes 1 and 2,
    // and the check below brings it back to 1.
    timer->Step = section->FadingIterations;
  }
  timer->Attach(skinData);
  // A press fades in half the steps, rounded down: 5 becomes 2.
  if (clicked) timer->StepCount /= 2;
  // A step outside 1..StepCount-1 restarts at 1; for example, Step 5 with StepCount 5 becomes 1.
  if (timer->Step >= timer->StepCount || timer->Step <= 0) timer->Step = 1;
  // The rebuild must follow Attach, so that SourceFrame holds the old look and the cache the new
  // one.
  if (skinData->OwnerControl) SendSkinCommand(skinData->OwnerControl, SMC_REBUILDCACHE);
  timer->SetMode(mode);
}

void StopFade(TxFadeTimer*& timer) {
  if (timer == nullptr || IsDestroying(timer)) return;
  TxFadeTimer* doomed = timer;
  // The caller's pointer is cleared before the timer is disabled and deleted, so anything reached
  // during those steps finds no timer.
  timer = nullptr;
  doomed->SetEnabled(false);
  doomed->SetMode(0);
  delete doomed;
}

void ChangePaint(TxFadeTimer*& timer, TxCommonData* skinData, bool clicked, bool allowAnimation, uint8_t mode) {
  if (skinData == nullptr || !skinData->IsSkinned()) return;
  const TxGeneralData* section = skinData->SectionData();
  // Fading needs a valid cache, because that cache becomes the old look. Any failed condition
  // takes the immediate-repaint path instead.
  if (allowAnimation && !SkinLoading && section && section->FadingEnabled && skinData->CacheBmp &&
      !skinData->CacheInvalid) {
    // The cache is marked invalid before StartFade, whose SMC_REBUILDCACHE then fills it with the
    // new look.
    skinData->CacheInvalid = true;
    StartFade(timer, skinData, clicked, mode);
  } else {
    skinData->CacheInvalid = true;
    if (timer) StopFade(timer);
    if (skinData->OwnerControl) skinData->OwnerControl->Repaint();
  }
  skinData->ShowGlow(clicked, nullptr);
}

// --- TxAnimTimer ---

TxAnimTimer::TxAnimTimer()
    : plat::TTimer(nullptr),
      SourceFrame(std::make_unique<plat::TBitmap>()),
      BlendFrame(std::make_unique<plat::TBitmap>()) {
  SetEnabled(false);
  OnTimer = [](plat::TPersistent*) {};
}

// Unlike TxFadeTimer::Attach, this does not copy the old look; the caller fills SourceFrame before
// the cache changes.
void TxAnimTimer::Attach(TxCommonData* skinData) {
  Target = skinData;
  SetInterval(kFadeInterval);
  const TxGeneralData* section = SectionOf(skinData);
  StepCount = section ? section->FadingIterations : 0;
}

bool TxAnimTimer::Finished() {
  plat::TControl* control = Target ? Target->OwnerControl : nullptr;
  if (IsDestroying(this) || control == nullptr || IsDestroying(control) || ApplicationTerminating()) return true;
  if (Step < 0 || Step > StepCount) {
    SendSkinCommand(control, SMC_ENDFADE);
    return true;
  }
  return false;
}

void TxAnimTimer::Timer() {
  if (!IsDestroying(this) && !Finished()) StepFrame();
}

void TxAnimTimer::StepFrame() {
  plat::TControl* control = Target ? Target->OwnerControl : nullptr;
  // Busy drops a frame asked for while ShowFrame's repaint is still running. Step advances anyway,
  // so a dropped frame is skipped, not delayed.
  if (!Busy && control != nullptr && !IsDestroying(control) && StepCount != 0 && Step >= 0) {
    Busy = true;
    BlendFrame = CopyFrame(SourceFrame.get());
    BlendCacheInto(*BlendFrame, Target, FadeAlpha(Step, StepCount));
    ShowFrame();
    Busy = false;
  }
  ++Step;
}

void TxAnimTimer::ShowFrame() {
  plat::TControl* control = Target->OwnerControl;
  plat::TWinControl* parent = control->Parent();
  // The parent is told which child repaints, and this is cleared afterwards. SMC_SETPAINTDEFERRED
  // goes out with a second argument of 0 before the repaint.
  if (parent) parent->Perform(SM_SKINCMD, SkinCmdWParam(SMC_SETREPAINTCHILD), reinterpret_cast<LPARAM>(control));
  control->Perform(SM_SKINCMD, SkinCmdWParam(SMC_SETPAINTDEFERRED, 0), 0);
  control->Repaint();
  if (parent) parent->Perform(SM_SKINCMD, SkinCmdWParam(SMC_SETREPAINTCHILD), 0);
}

}  // namespace skin
