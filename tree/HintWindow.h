// TLazyTreeHintWindow: the window that shows a tree's node hints, cell
// tooltips and plain hints. It sizes itself from a hint data record, paints
// off-screen into a draw buffer and appears at once, faded in or slid down.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/controls/ControlTypes.h"
#include "platform/gdi/Bitmap.h"
#include "platform/win/HintWindow.h"
#include "tree/LazyNode.h"
#include "tree/TreeHeader.h"  // also the columns: TColumnIndex, TBiDiMode

namespace lazytree {

class TBaseLazyTree;

enum class THintAnimationType : uint8_t { hatNone, hatFade, hatSlide, hatSystemDefault };
enum class TLTHintMode : uint8_t { hmDefault, hmHint, hmHintAndDefault, hmTooltip };
enum class TLTTooltipLineBreakStyle : uint8_t { hlbDefault, hlbForceSingleLine, hlbForceMultiLine };

// What a tree hands to its hint window for one hint.
struct TLTHintData {
  TBaseLazyTree* Tree = nullptr;
  PLazyNode Node = nullptr;  // null for a plain hint
  TColumnIndex Column = NoColumn;
  plat::TRect HintRect;          // the size a tree that paints its own hints asked for
  std::u16string DefaultHint;    // shown unchanged when not empty
  std::u16string HintText;       // the text being shown
  TBiDiMode BiDiMode = TBiDiMode::bdLeftToRight;
  plat::TAlignment Alignment = plat::taLeftJustify;
  TLTTooltipLineBreakStyle LineBreakStyle = TLTTooltipLineBreakStyle::hlbDefault;
};

// The animation a hint actually runs with: the system's tooltip settings
// decide for hatSystemDefault, and without MMX there is no blending to fade.
THintAnimationType ResolveHintAnimation(THintAnimationType requested, bool winNT, bool mmx, bool systemAnimates,
                                        bool systemFades);
// The same with this machine's flags and tooltip settings.
THintAnimationType EffectiveHintAnimation(THintAnimationType requested);

// True once a tree hint window was destroyed, until the next one hides; an
// animation step checks it before it touches its window. The tree sets it
// when its window goes while a hint animation runs.
bool HintWindowDestroyed();
void SetHintWindowDestroyed(bool value);

class TLazyTreeHintWindow : public plat::THintWindow {
 public:
  explicit TLazyTreeHintWindow(plat::TComponent* owner);
  ~TLazyTreeHintWindow() override;
  const char* ClassName() const override { return "TLazyTreeHintWindow"; }

  // The platform's entry points: the data is the one the application's hint
  // control (a tree) attached; other controls get the plain hint.
  plat::TRect CalcHintRect(int maxWidth, const std::u16string& hint) override;
  void ActivateHint(const plat::TRect& rect, const std::u16string& hint) override;
  // The size the hint needs, moved to the origin; empty for no hint.
  plat::TRect CalcHintRect(int maxWidth, const std::u16string& hint, const TLTHintData* data);
  // Whether `msg` closes the visible hint. Keys and non-client mouse moves
  // never do, so typing does not cut a fade short.
  bool IsHintMsg(const MSG& msg) override;
  // One step of the fade or slide; false ends the animation.
  bool AnimationStep(int step, int stepSize);

  const TLTHintData& HintData() const { return hintData_; }
  int TextHeight() const { return textHeight_; }
  // The finished picture of the hint.
  plat::TBitmap& DrawBuffer() { return drawBuffer_; }

 protected:
  void CreateParams(plat::TCreateParams& params) override;
  void WndProc(plat::TMessage& message) override;
  void Paint() override;

 private:
  bool IsTreeHint() const { return hintData_.Tree != nullptr; }
  bool IsTooltip() const;
  void InternalPaint(int step, int stepSize);
  void PaintStep(HDC window, int step, int stepSize);
  void PrepareDrawBuffer();
  void MeasureTextHeight(HDC dc);
  // Copies the draw buffer to the window: the finished hint.
  void ShowWholeBuffer(HDC windowDc);

  TLTHintData hintData_;
  plat::TBitmap background_;  // what the screen showed under the window
  plat::TBitmap drawBuffer_;  // the finished hint picture
  plat::TBitmap target_;      // one blended frame
  int textHeight_ = 0;
  THintAnimationType animation_ = THintAnimationType::hatNone;
  bool animating_ = false;
};

}  // namespace lazytree
