// Fading between two looks, stepped by hand: each tick of the fade timer is
// called directly, so the frames are checked pixel by pixel without waiting
// for the 10 ms timer. The probe controls paint their cache one colour for
// the old look and another for the new one.
#include "skin/controls/xFade.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/win/CustomControl.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {
namespace {

using namespace plat;

// Two distinct cache colours; a frame's colour shows how much of each look it holds.
constexpr TColor kOldLook = 0x204080;  // $00BBGGRR
constexpr TColor kNewLook = 0xE0C0A0;

// One byte of a colour, at shift 0, 8 or 16.
uint8_t Channel(TColor c, int shift) { return static_cast<uint8_t>((c >> shift) & 0xFF); }

// The old look keeps `alpha` of 255, as every integer blend of the engine.
TColor Blend(TColor oldLook, TColor newLook, int alpha) {
  TColor result = 0;
  for (int shift : {0, 8, 16}) {
    // Rounding, then dividing by 256, means that even alpha 0 does not give the new colour
    // exactly. The low byte 0xA0 = 160 gives (160 * 255 + 127) >> 8 = 159. Fade frames are
    // therefore compared with Blend, never with kNewLook.
    const int mixed = (Channel(oldLook, shift) * alpha + Channel(newLook, shift) * (255 - alpha) + 127) >> 8;
    result |= static_cast<TColor>(mixed) << shift;
  }
  return result;
}

void FillCache(TxCommonData& data, TColor color) {
  // Creates the cache if needed and paints all of it one colour.
  data.EnsureCache();
  data.CacheBmp->Canvas().Brush().SetColor(color);
  data.CacheBmp->Canvas().FillRect(Rect(0, 0, data.CacheBmp->Width(), data.CacheBmp->Height()));
}

// A windowed control that fades as the buttons do: it rebuilds its cache
// in the new colour on SMC_REBUILDCACHE and stops its fade on SMC_ENDFADE.
// With takeFrames it draws the frames itself (it records their colour);
// otherwise the timer draws them onto its window.
class FadingProbe : public TCustomControl, public SkinDataOwner {
 public:
  explicit FadingProbe(TComponent* owner) : TCustomControl(owner), data_(std::make_unique<TxCommonData>(this, true)) {
    data_->ControlKind = 93;
  }
  // Frees any timer still running when the probe is destroyed.
  ~FadingProbe() override { StopFade(timer); }
  TxCommonData* SkinData() const override { return data_.get(); }
  TxCommonData& Data() { return *data_; }

  TxFadeTimer* timer = nullptr;
  TColor nextLook = kNewLook;
  bool takeFrames = false;
  std::vector<TColor> frames;  // colour of each frame handed over
  int endFades = 0;

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == SM_SKINCMD) {
      switch (SkinCmdCode(message.WParam)) {
        case SMC_REBUILDCACHE:
          FillCache(*data_, nextLook);
          // The rebuilt cache is marked valid, as a skinned control's would be.
          data_->CacheInvalid = false;
          return;
        case SMC_FADEFRAME:
          if (takeFrames) frames.push_back(reinterpret_cast<TBitmap*>(message.LParam)->Canvas().Pixels(3, 3));
          // Answering 1 tells StepFrame the frame was taken. Answering 0 lets the timer copy the
          // frame onto the window itself.
          message.Result = takeFrames ? 1 : 0;
          return;
        case SMC_ENDFADE:
          ++endFades;
          // StopFade nulls the timer pointer, which is how RunFade and the tests see that a fade
          // has ended.
          StopFade(timer);
          return;
        default: break;
      }
    }
    if (CommonSkinWndProc(message, data_.get())) return;
    TCustomControl::WndProc(message);
  }
  void Paint() override {
    // While the fade runs, a normal paint would cover the blended frames on screen.
    if (timer && timer->Enabled()) return;  // the frames are the picture
    if (data_->CacheInvalid) {
      // A repaint with an invalid cache rebuilds it in nextLook, which the no-fade path of
      // ChangePaint relies on.
      FillCache(*data_, nextLook);
      data_->CacheInvalid = false;
    }
    BitBlt(Canvas().Handle(), 0, 0, Width(), Height(), data_->CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
  }

 private:
  std::unique_ptr<TxCommonData> data_;
};

class FadeTest : public test::OwnSkinTest {
 protected:
  void SetUp() override {
    OwnSkinTest::SetUp();
    probe = new FadingProbe(form.get());
    probe->SetBounds(20, 20, 90, 30);
    probe->SetParent(form.get());
    probe->Data().SetSkinSection("BUTTON");
    probe->Data().AfterOwnerLoaded();
    ASSERT_TRUE(probe->Data().IsSkinned());
    probe->Repaint();
    Pump();
    // Every test starts with fading on and five iterations unless it changes them.
    SetFading(true, 5);
  }
  void TearDown() override {
    ExpectEveryControlPainted();
    OwnSkinTest::TearDown();
  }
  void SetFading(bool enabled, int iterations) {
    TxGeneralData& section = manager->Tables().Sections.at(probe->Data().SectionIndex);
    section.FadingEnabled = enabled;
    section.FadingIterations = iterations;
  }
  // The old look shown and cached, as before a change.
  void ShowOldLook() {
    // nextLook holds the old colour only for this repaint, so the later SMC_REBUILDCACHE gives the
    // new colour.
    probe->nextLook = kOldLook;
    probe->Data().CacheInvalid = true;
    probe->Repaint();
    probe->nextLook = kNewLook;
    // A valid cache is what lets ChangePaint take the fade path.
    ASSERT_FALSE(probe->Data().CacheInvalid);
  }
  // Ticks until the fade has ended (at most `limit` ticks).
  int RunFade(int limit = 50) {
    int ticks = 0;
    // The limit ends a run whose timer never stops. The count includes the tick that ends the
    // fade.
    while (probe->timer && ticks < limit) {
      probe->timer->Timer();
      ++ticks;
    }
    return ticks;
  }

  FadingProbe* probe = nullptr;
};

TEST(FadeAlpha, OldLookShareByStep) {
  const struct {
    int step, steps, alpha;
  } cases[] = {{1, 5, 204}, {2, 5, 153}, {4, 5, 51}, {5, 5, 0}, {1, 2, 127}, {2, 2, 0},
               {1, 1, 0},   {0, 5, 255}, {7, 5, 0},  {1, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(FadeAlpha(c.step, c.steps), c.alpha) << c.step << " of " << c.steps;
}

TEST_F(FadeTest, HoverFadesInFiveFramesFromTheOldLookToTheNew) {
  ShowOldLook();
  probe->takeFrames = true;
  // Mode 1 without a press gives a new timer with StepCount 5 and Step 1.
  ChangePaint(probe->timer, &probe->Data(), false, true, 1);
  ASSERT_NE(probe->timer, nullptr);
  EXPECT_TRUE(probe->timer->Enabled());
  EXPECT_EQ(probe->timer->Interval(), 10u);
  EXPECT_EQ(probe->timer->StepCount, 5);
  // StartFade has already asked for the rebuild, so the old look now lives only in the timer's
  // SourceFrame.
  EXPECT_EQ(test::OwnSkinTest::CachePixel(probe->Data(), 3, 3), kNewLook) << "the cache holds the new look";

  // Ticks one to five each hand over a frame; the sixth passes StepCount and sends SMC_ENDFADE.
  EXPECT_EQ(RunFade(), 6) << "five frames, then the end";
  ASSERT_EQ(probe->frames.size(), 5u);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(probe->frames[k - 1], Blend(kOldLook, kNewLook, FadeAlpha(k, 5))) << k;
  EXPECT_EQ(probe->frames.back(), Blend(kOldLook, kNewLook, 0)) << "the new look alone";
  EXPECT_EQ(probe->endFades, 1);
  EXPECT_EQ(probe->timer, nullptr);
}

TEST_F(FadeTest, ATimerFrameIsDrawnOntoTheWindowWhenTheControlLeavesItToTheTimer) {
  ShowOldLook();
  Pump();
  EXPECT_EQ(ScreenPixel(*probe, 3, 3), kOldLook);
  ChangePaint(probe->timer, &probe->Data(), false, true, 1);
  ASSERT_NE(probe->timer, nullptr);
  probe->timer->SetInterval(60000);  // stepped by hand, never by the clock
  // Step 1 of 5 gives alpha 204.
  probe->timer->Timer();
  Pump();
  EXPECT_EQ(ScreenPixel(*probe, 3, 3), Blend(kOldLook, kNewLook, 204));
  // Step 2 of 5 gives alpha 153.
  probe->timer->Timer();
  Pump();
  EXPECT_EQ(ScreenPixel(*probe, 3, 3), Blend(kOldLook, kNewLook, 153));
  RunFade();
  Pump();
  // The end of the fade only stops the timer and asks for no repaint. The window therefore keeps
  // the last blended frame, which differs from kNewLook by rounding.
  EXPECT_EQ(ScreenPixel(*probe, 3, 3), Blend(kOldLook, kNewLook, 0)) << "the last frame stays";
}

TEST_F(FadeTest, APressFadesInHalfTheSteps) {
  ShowOldLook();
  probe->takeFrames = true;
  ChangePaint(probe->timer, &probe->Data(), true, true, 1);
  ASSERT_NE(probe->timer, nullptr);
  // The press halves 5 iterations to 2.
  EXPECT_EQ(probe->timer->StepCount, 2);
  RunFade();
  // Frames 1 and 2 of 2 have alphas 127 and 0.
  EXPECT_EQ(probe->frames, (std::vector<TColor>{Blend(kOldLook, kNewLook, 127), Blend(kOldLook, kNewLook, 0)}));
}

TEST_F(FadeTest, OneIterationShowsTheNewLookAlone) {
  SetFading(true, 1);
  ShowOldLook();
  probe->takeFrames = true;
  ChangePaint(probe->timer, &probe->Data(), false, true, 1);
  RunFade();
  // Step 1 of 1 already gives alpha 0, so the single frame is the new look's blend.
  EXPECT_EQ(probe->frames, std::vector<TColor>{Blend(kOldLook, kNewLook, 0)});
}

TEST_F(FadeTest, ChangesThatCannotFadeRepaintAtOnce) {
  const struct {
    const char* why;
    bool fadingEnabled, allow, cacheInvalid;
  } cases[] = {
      {"fading disabled in the section", false, true, false},
      {"the event may not animate", true, false, false},
      {"the cache is already invalid", true, true, true},
  };
  for (const auto& c : cases) {
    SetFading(c.fadingEnabled, 5);
    ShowOldLook();
    // The third case spoils the cache that ShowOldLook made valid.
    probe->Data().CacheInvalid = c.cacheInvalid;
    ChangePaint(probe->timer, &probe->Data(), false, c.allow, 1);
    EXPECT_EQ(probe->timer, nullptr) << c.why;
    EXPECT_FALSE(probe->Data().CacheInvalid) << c.why << ": the repaint rebuilt the cache";
    // A plain repaint copies the cache, so the exact new colour shows, not a blend.
    EXPECT_EQ(ScreenPixel(*probe, 3, 3), kNewLook) << c.why;
  }
}

TEST_F(FadeTest, AChangeDuringASecondModeFadeEndsAtTheNextTickWithoutAFrame) {
  ShowOldLook();
  probe->takeFrames = true;
  // A fresh timer takes 5 steps whatever the mode, because Attach still sees mode 0.
  ChangePaint(probe->timer, &probe->Data(), false, true, 2);
  ASSERT_NE(probe->timer, nullptr);
  // The cache is made valid again so the second change can take the fade path.
  probe->Data().CacheInvalid = false;
  // The reused timer now sees mode 2. Step is set to 5, and StepCount becomes 5 - 5 = 0.
  ChangePaint(probe->timer, &probe->Data(), false, true, 2);
  ASSERT_NE(probe->timer, nullptr);
  EXPECT_EQ(probe->timer->StepCount, 0);
  // Step 1 is past StepCount 0, so this tick ends the fade before any frame.
  probe->timer->Timer();
  EXPECT_TRUE(probe->frames.empty());
  EXPECT_EQ(probe->timer, nullptr);
  EXPECT_EQ(probe->endFades, 1);
}

TEST_F(FadeTest, DisablingInMidFadeStopsTheTimerAndRepaints) {
  ShowOldLook();
  probe->takeFrames = true;
  ChangePaint(probe->timer, &probe->Data(), false, true, 1);
  probe->timer->Timer();
  probe->SetEnabled(false);
  // Finished sees step 2 of 5. StepFrame then finds the control disabled and stops without a
  // frame.
  probe->timer->Timer();
  EXPECT_EQ(probe->frames.size(), 1u) << "no frame after the control was disabled";
  ASSERT_NE(probe->timer, nullptr);
  EXPECT_FALSE(probe->timer->Enabled());
  EXPECT_EQ(probe->timer->StepCount, 0);
  // The disabled path leaves the timer allocated, so the test frees it and re-enables the probe
  // itself.
  StopFade(probe->timer);
  probe->SetEnabled(true);
}

TEST_F(FadeTest, WhichEventsMayAnimate) {
  // Only enter and up animate through aeGlobalDef.
  manager->AnimEffects().Buttons.Events = beMouseEnter | beMouseUp;
  const struct {
    TzAnimatEvent event;
    TzAnimatEvents events;
    bool allowed;
  } cases[] = {
      {aeMouseEnter, aeGlobalDef, true},   {aeMouseLeave, aeGlobalDef, false},
      {aeMouseDown, aeGlobalDef, false},   {aeMouseUp, aeGlobalDef, true},
      {aeMouseLeave, aeMouseLeave, true},  {aeMouseEnter, aeMouseLeave, false},
      {aeMouseEnter, 0, false},            {aeGlobalDef, aeGlobalDef, true},
  };
  // aeMouseUp passes through beMouseUp. aeGlobalDef as the event passes because its own bit is in
  // the set, before the manager is asked. An empty set allows nothing.
  for (const auto& c : cases) {
    EXPECT_EQ(IsAnimationAllowed(c.event, c.events, nullptr), c.allowed) << int(c.event) << " in " << int(c.events);
  }
}

// A windowless control animated by the other timer: each frame is left in
// BlendFrame and the control repaints, its parent told which child.
class AnimatedProbe : public TGraphicControl, public SkinDataOwner {
 public:
  explicit AnimatedProbe(TComponent* owner) : TGraphicControl(owner), data_(std::make_unique<TxCommonData>(this, true)) {
    data_->ControlKind = 92;
  }
  TxCommonData* SkinData() const override { return data_.get(); }
  TxCommonData& Data() { return *data_; }
  TxAnimTimer* timer = nullptr;
  std::vector<TColor> painted;  // BlendFrame's colour at each paint
  std::vector<uint16_t> codes;
  int endFades = 0;

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == SM_SKINCMD) {
      codes.push_back(SkinCmdCode(message.WParam));
      // The end of the animation is counted and kept from the common handler.
      if (SkinCmdCode(message.WParam) == SMC_ENDFADE) {
        ++endFades;
        return;
      }
    }
    if (CommonSkinWndProc(message, data_.get())) return;
    TGraphicControl::WndProc(message);
  }
  void Paint() override {
    // Only a non-empty BlendFrame is recorded, so paints outside the animation add nothing.
    if (timer && timer->BlendFrame && !timer->BlendFrame->Empty())
      painted.push_back(timer->BlendFrame->Canvas().Pixels(2, 2));
  }

 private:
  std::unique_ptr<TxCommonData> data_;
};

TEST_F(FadeTest, TheAnimationTimerHandsEachBlendedFrameToTheControlsPaint) {
  auto* speed = new AnimatedProbe(form.get());
  speed->SetBounds(150, 20, 40, 30);
  speed->SetParent(form.get());
  speed->Data().SetSkinSection("BUTTON");
  speed->Data().AfterOwnerLoaded();
  // The old look is in the cache before the timer exists.
  FillCache(speed->Data(), kOldLook);
  Pump();

  auto timer = std::make_unique<TxAnimTimer>();
  speed->timer = timer.get();
  EXPECT_FALSE(timer->Enabled());
  timer->Attach(&speed->Data());
  // Attach does not copy the old look for this timer, so the test copies it before the cache turns
  // to the new colour.
  timer->SourceFrame->Assign(speed->Data().CacheBmp.get());
  FillCache(speed->Data(), kNewLook);
  speed->Data().CacheInvalid = false;
  // Left at 0, the first frame would have alpha 255, the old look alone.
  timer->Step = 1;
  EXPECT_EQ(timer->StepCount, 5);
  // Five frames, then one tick that ends the animation.
  for (int tick = 0; tick < 6; ++tick) timer->Timer();
  std::vector<TColor> expected;
  for (int k = 1; k <= 5; ++k) expected.push_back(Blend(kOldLook, kNewLook, FadeAlpha(k, 5)));
  EXPECT_EQ(speed->painted, expected);
  EXPECT_EQ(speed->endFades, 1);
  // One deferred-paint command is sent per frame shown.
  EXPECT_EQ(std::count(speed->codes.begin(), speed->codes.end(), SMC_SETPAINTDEFERRED), 5);
  // The pointer is cleared before the unique_ptr frees the timer, so a later paint does not reach
  // it.
  speed->timer = nullptr;
}

}  // namespace
}  // namespace skin
