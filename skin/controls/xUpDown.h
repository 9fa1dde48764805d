// TxUpDown: the up-down whose two buttons are painted from the skin's
// scroll-button sections (or one section named in ButtonSkin), hot under the
// mouse, pressed while held, and drawn disabled when they cannot move the
// position any further. It keeps no skin data of its own: it follows the
// default skin manager, or its page control's when it is one's tab scroller.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls/UpDown.h"
#include "platform/gdi/Bitmap.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

class TxSkinManager;

class TxUpDown : public plat::TCustomUpDown {
 public:
  // Which button a picture is painted for.
  enum class Part : uint8_t { Top, Left, Bottom, Right };
  // 0 none; 1 or 2 the first or second button hot; 3 or 4 it pressed.
  enum ButtonState : uint8_t { bsNone, bsFirstHot, bsSecondHot, bsFirstPressed, bsSecondPressed };

  explicit TxUpDown(plat::TComponent* owner);
  const char* ClassName() const override { return "TxUpDown"; }

  bool ShowInaccessibility() const { return showInaccessibility_; }
  void SetShowInaccessibility(bool value);
  TxDisabledKinds DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TxDisabledKinds value);
  const std::string& ButtonSkin() const { return buttonSkin_; }
  void SetButtonSkin(const std::string& value);
  uint8_t ButtonState() const { return buttonState_; }
  void SetButtonState(uint8_t value);

  // The first button: the top half (towards Max) of a vertical up-down, the
  // left half (towards Min) of a horizontal one; the second is the rest.
  plat::TRect FirstHalf() const;
  plat::TRect SecondHalf() const;
  // The position at which a button can move it no further.
  int FirstLimit() const;
  int SecondLimit() const;

  // The manager the buttons are painted with: the page control's for its
  // tab scroller, otherwise the default one; null without either.
  TxSkinManager* Manager() const;
  // Whether the skin paints the buttons now (else the system does).
  bool SkinPaints() const;
  // One button's picture into bmp (resized for the second button).
  void PaintButton(plat::TBitmap& bmp, Part part);

 protected:
  void WndProc(plat::TMessage& message) override;

 private:
  bool AnswerSkinCommand(plat::TMessage& message);
  void PaintButtons(HDC given);
  void TrackHit(plat::TPoint client);
  void PressHotButton();
  bool ReleaseButton();

  bool showInaccessibility_ = true;
  TxDisabledKinds disabledKind_{TxDisabledKind::dkBlended};
  uint8_t buttonState_ = bsNone;
  std::string buttonSkin_;
  bool mouseDown_ = false;
};

}  // namespace skin
