// The wrapper of a foreign dialog window ("#32770" and message forms): it
// draws the whole non-client area from the dialog's window styles (title
// from "FORMTITLE", icon, caption text, the caption buttons with their hot
// and pressed looks, the borders), the client background from its own
// section, cuts the window region from the skin's border masks, does the
// title bar's hit testing and clicks itself and shows the skinned window
// menu in place of the system's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/GdiHandles.h"
#include "skin/engine/zRegions.h"
#include "skin/windows/DialogFrameLayout.h"
#include "skin/windows/zScrollWnd.h"

namespace plat {
class TFont;
class TBitmap;
}  // namespace plat

namespace skin {

class TzProvider;
class TzSystemMenu;

// Shared by every dialog wrapper of the process: a caption button of a
// dialog is held down / a dialog's window region is being set.
extern bool DialogButtonDown;
extern bool DialogRgnBusy;

class TzDialogWnd : public TzScrollWnd {
 public:
  TzDialogWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager = nullptr,
              const std::string& section = "DIALOG", bool repaint = false);
  ~TzDialogWnd() override;

  // Reads the window's styles, frame kind, icon and caption font, then
  // takes WS_SYSMENU off the window (the wrapper draws the buttons).
  void InitFromWindow();
  void WndProc(plat::TMessage& message) override;
  // Giving the window back puts back the WS_SYSMENU the wrapper took and
  // takes away the region it set.
  void RestoreOwnColors() override;

  // The provider that made the wrapper, and how it wraps the dialog's child
  // windows; the provider sets both. Without WrapChildren nothing is wrapped.
  TzProvider* Provider = nullptr;
  std::function<bool(HWND)> WrapChildren;

  TAOR RgnHoles;
  int HotButton = 0;  // 3 system icon, 8, 9, 20, 21 the buttons, 0 none
  bool Active = true;
  bool ChildrenWrapped = false;
  bool DwmPolicySet = false;
  DialogButtons Buttons;
  HICON IconHandle = nullptr;
  std::unique_ptr<plat::TFont> CaptionFont;
  uint32_t Style = 0;  // as read before WS_SYSMENU was taken away
  uint32_t ExStyle = 0;
  bool RgnChanged = true;
  plat::TRect DialogRect;  // screen
  SIZE DialogSize{};
  DialogFrameKind FrameKind = DialogFrameKind::Unread;
  std::unique_ptr<plat::TBitmap> ButtonsBg;
  std::unique_ptr<TzSystemMenu> SystemMenu;
  // The caption as last drawn into the title (shortened with "..." when it
  // did not fit); empty when no caption was drawn.
  std::u16string DrawnCaption;

  // The dialog as the title-bar rules see it, zoomed and iconic read now.
  DialogState State() const;
  int FrameWidth() const;
  int FrameHeight() const;
  int CaptionHeight() const;
  int TopHeight() const;
  int SideWidth() const;
  int TitleHeight() const;
  int ButtonsWidth() const;
  DialogButtonMetrics ButtonMetrics() const;

  // Picks the caption buttons' glyphs by frame kind.
  void ChooseButtonMasks();
  void SetHotButton(int code, bool repaint);
  void PressButton(int code);
  // Shows the window menu at a screen point.
  void PopupSystemMenu(int x, int y);
  // The brush of WM_CTLCOLORDLG: one per wrapper, made again only when
  // the skin's colour changes.
  HBRUSH BackgroundBrush();

 private:
  void PassOn(plat::TMessage& message);
  bool HandleSkinCommand(plat::TMessage& message);
  void HandleMouse(plat::TMessage& message);
  void LeftButtonDown(plat::TMessage& message);
  void LeftButtonUp(plat::TMessage& message);
  void ReadGeometry();
  void SysCommand(UINT command) { SendMessageW(Handle, WM_SYSCOMMAND, command, 0); }
  void DoWrapChildren();

  // Painting.
  void PaintNonClient();
  void PaintCache();
  void PaintClient(HDC dc);
  void PaintIcon();
  void PaintButtons();
  void PaintCaptionText();
  void RepaintButton(int code);
  void UpdateRegion();
  // The glyph and enabled look of a button as drawn now.
  int ButtonGlyph(int code, bool& enabled) const;

  bool regionSet_ = false;  // the window's region is the wrapper's
  plat::UniqueHbrush bgBrush_;
  COLORREF bgBrushColor_ = 0;
};

}  // namespace skin
