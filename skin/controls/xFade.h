// Fading between two looks of a skinned control. When a button or a check
// box changes its look (hover, leave, press, release), the old image
// cross-fades into the new one in a few steps of a 10 ms timer:
// TxFadeTimer draws each blended frame straight onto a windowed control;
// TxAnimTimer prepares the frame and has a windowless control repaint
// itself with it. The number of steps comes from the control's skin
// section (FadingEnabled, FadingIterations).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/Bitmap.h"
#include "platform/win/Control.h"
#include "platform/win/Timer.h"

namespace skin {

class TxCommonData;
class TxSkinManager;

// The events a control lets fade; aeGlobalDef defers to the manager's
// AnimEffects.Buttons.Events.
enum TzAnimatEvent : uint8_t {
  aeMouseEnter = 1 << 0,
  aeMouseLeave = 1 << 1,
  aeMouseDown = 1 << 2,
  aeMouseUp = 1 << 3,
  aeGlobalDef = 1 << 4,
};
using TzAnimatEvents = uint8_t;  // a set of TzAnimatEvent
inline constexpr TzAnimatEvents kDefaultAnimatEvents = aeGlobalDef;

// Whether `event` may animate on a control whose AnimatEvents are `events`
// (a null manager means the default one).
bool IsAnimationAllowed(TzAnimatEvent event, TzAnimatEvents events, TxSkinManager* manager);

// The share (0..255) of the old look in frame `step` of `stepCount`:
// 255 - step * 256 / stepCount, limited to 0..255.
int FadeAlpha(int step, int stepCount);

// The fade of a windowed control. It lives only while the control fades and
// is owned by the control.
class TxFadeTimer : public plat::TTimer {
 public:
  explicit TxFadeTimer(plat::TControl* owner);
  const char* ClassName() const override { return "TxFadeTimer"; }

  // Takes the control's current cache as the old look and the step count
  // from its section.
  void Attach(TxCommonData* skinData);
  // 0 stops the timer; 1 and 2 run it.
  void SetMode(uint8_t mode);
  // Draws the next frame onto the control's window (or hands it to the
  // control through SMC_FADEFRAME).
  void StepFrame();
  // True when the fade is over (the control has been sent SMC_ENDFADE).
  bool Finished();
  // One tick, as the 10 ms timer runs it (tests call it to step a fade).
  void Timer() override;

  uint8_t FadeMode = 0;
  TxCommonData* Target = nullptr;
  int StepCount = 0;
  int Step = 0;
  std::unique_ptr<plat::TBitmap> SourceFrame;
};

// The entry point of a windowed control whose look changes: fades when
// allowed and possible, else repaints at once.
void ChangePaint(TxFadeTimer*& timer, TxCommonData* skinData, bool clicked, bool allowAnimation, uint8_t mode);
void StartFade(TxFadeTimer*& timer, TxCommonData* skinData, bool clicked, uint8_t mode);
void StopFade(TxFadeTimer*& timer);

// The fade of a windowless control: each frame is left in BlendFrame and the
// control is made to repaint itself. It has no owner; its control frees it.
class TxAnimTimer : public plat::TTimer {
 public:
  TxAnimTimer();
  const char* ClassName() const override { return "TxAnimTimer"; }

  void Attach(TxCommonData* skinData);
  void StepFrame();
  void ShowFrame();
  bool Finished();
  void Timer() override;

  bool Busy = false;
  std::unique_ptr<plat::TBitmap> SourceFrame;
  std::unique_ptr<plat::TBitmap> BlendFrame;
  TxCommonData* Target = nullptr;
  int StepCount = 0;
  int Step = 0;
};

}  // namespace skin
