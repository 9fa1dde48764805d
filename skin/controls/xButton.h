// TxButton: the push button painted from the skin. While a skin is active
// its window is owner-drawn, so the system never paints it; the button
// renders its face for one of three states (normal, hot, pressed) into the
// cache of its skin data, clips its window to the border mask's corners and
// cross-fades between states. Without a skin it is the plain button.
#pragma once

#include <memory>

#include "platform/controls/Button.h"
#include "skin/controls/ButtonShared.h"
#include "skin/controls/xFade.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

// While set, every push and bitmap button computes its state as pressed.
extern bool ButtonPressedPaint;

class TxButton : public plat::TButton, public SkinDataOwner {
 public:
  static constexpr int kKind = 93;

  explicit TxButton(plat::TComponent* owner);
  ~TxButton() override;
  const char* ClassName() const override { return "TxButton"; }

  TxCommonData* SkinData() const override { return skinData_.get(); }

  // Keeps the button in the pressed look.
  bool Down() const { return down_; }
  void SetDown(bool value);
  // Distance of the focus frame from the caption.
  int FocusMargin() const { return focusMargin_; }
  void SetFocusMargin(int value) { focusMargin_ = value; }
  TxDisabledKinds DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TxDisabledKinds value);
  bool ShowFocus() const { return showFocus_; }
  void SetShowFocus(bool value);
  TzAnimatEvents AnimatEvents() const { return animatEvents_; }
  void SetAnimatEvents(TzAnimatEvents value) { animatEvents_ = value; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);

  // 0 normal, 1 hot (hovered, focused or default), 2 pressed.
  int CurrentState();
  // The caption's rectangle in the face.
  plat::TRect CaptionRect();
  // Renders the face for the current state into the cache and builds the
  // window region from the border mask.
  void PrepareCache();
  // The running fade, null between fades.
  TxFadeTimer* FadeTimer() const { return fadeTimer_; }

 protected:
  void Loaded() override;
  void CreateParams(plat::TCreateParams& params) override;
  void WndProc(plat::TMessage& message) override;
  void ActiveChanged() override;

 private:
  bool AnswerSkinCommand(plat::TMessage& message);
  void SkinnedMessage(plat::TMessage& message);
  void CommonPath(plat::TMessage& message);
  void FocusGained(plat::TMessage& message);
  void FocusLost(plat::TMessage& message);
  void MouseDownSkinned(plat::TMessage& message);
  void MouseUpSkinned(plat::TMessage& message);
  void PaintButton(HDC dc);
  void DrawCaption();
  void SetOwnerDraw(bool on);
  bool SkinActive() const;

  std::unique_ptr<TxCommonData> skinData_;
  bool pressed_ = false;
  bool down_ = false;
  bool regionChanged_ = true;
  int focusMargin_ = 1;
  TxDisabledKinds disabledKind_{TxDisabledKind::dkBlended};
  TxFadeTimer* fadeTimer_ = nullptr;  // owned by the button while it lives
  TzAnimatEvents animatEvents_ = kDefaultAnimatEvents;
  bool showFocus_ = true;
  bool wordWrap_ = true;
  ButtonWindowRegion region_;
};

}  // namespace skin
