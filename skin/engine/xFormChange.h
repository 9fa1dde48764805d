// Skin changes as the user sees them: the forms' redraw is held while a new
// skin is announced, and a changed form may cross-fade from a snapshot of
// its old look to its new one behind a covering window.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/win/CustomControl.h"
#include "platform/win/Form.h"

namespace skin {

class TxSkinManager;

// The window that shows the snapshot and the fade frames over a form.
class TOutputWindow : public plat::TCustomControl {
 public:
  static constexpr const char16_t* kText = u"zOutputWindow";
  static constexpr plat::TColor kColor = 0x800080;

  explicit TOutputWindow(plat::TComponent* owner);
  const char* ClassName() const override { return "TOutputWindow"; }

 protected:
  void CreateParams(plat::TCreateParams& params) override;
  void WndProc(plat::TMessage& message) override;
};

// The DC that controls paint into instead of their window while a changed
// form is painted off-screen; 0 otherwise.
HDC PrintDC();

// Stops the forms using the manager from redrawing (and starts an animated
// change for the default manager).
void LockFormsRedraw(TxSkinManager* manager);
// Lets them redraw again, cross-fading each when animate is set and the
// manager animates skin changes.
void UnlockFormsRedraw(TxSkinManager* manager, bool animate);

// Takes a screen snapshot of the control (once) and covers it with the
// output window showing nothing new yet.
void CoverControlWithSnapshot(plat::TWinControl* control);
// Paints the changed form off-screen and fades the covering window from
// the snapshot to it in Time div 8 steps, then uncovers the form.
void CrossFadeFormChange(plat::TCustomForm* form, uint16_t time);

// The alpha of every fade frame of a change that takes `time` ms: none
// below 8 ms, else Time div 8 + 1 frames from 255 down by 255 div steps.
std::vector<int> CrossFadeAlphas(uint16_t time);
// Each channel of frame (32-bit) := new + (old - new) * max(0, alpha) div 256;
// old and new are 24-bit pictures of frame's size.
void BlendFadeFrame(plat::TBitmap& oldPicture, plat::TBitmap& newPicture, plat::TBitmap& frame, int alpha);

// The pause between fade frames; replaceable so tests need not wait.
using FadeSleepHook = std::function<void(DWORD ms)>;
// Installs a hook (an empty one restores Sleep); returns the previous one.
FadeSleepHook SetFadeSleepHook(FadeSleepHook hook);

// Paints the visible control and its visible windowed children into the
// bitmap, each child at its place.
void PaintControlTreeToBitmap(plat::TBitmap& bitmap, plat::TControl* control);
// Paints the container's windowless children over their background into dc
// at their places shifted by offset.
void PaintGraphicChildrenTo(HDC dc, plat::TWinControl* container, POINT offset);

}  // namespace skin
