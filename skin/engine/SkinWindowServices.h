// What the skin engine and the skinned controls use of window and form
// skinning: the form provider, the dialog provider and its list, the
// window-creation hook, and the window wrappers with their scroll bars.
//
// This is the interface that the window-skinning work fills in. Today no
// window is wrapped and no title bar or border is drawn: the hook only
// passes calls on, wrappers are never attached, so every control keeps its
// plain frame and scroll bars exactly as when it is not skinned. Each
// declaration says what it does today.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Form.h"
#include "platform/win/Messages.h"

namespace skin {

class TxCommonData;
class TxSkinManager;

// The form skinning component, placed on a form (its owner). It owns skin
// data of kind 224 (no owner control) and registers its form in the list of
// skinned forms while it lives (not at design time). Its form answers
// SMC_GETPROVIDER with this object and SMC_ISSKINNED with 1. It draws no
// title bar or border yet (DrawNonClientArea stays false).
class TxSkinProvider : public plat::TComponent {
 public:
  explicit TxSkinProvider(plat::TComponent* owner);
  ~TxSkinProvider() override;
  const char* ClassName() const override { return "TxSkinProvider"; }

  plat::TCustomForm* Form() const { return form_; }
  TxCommonData* SkinData() const { return skinData_.get(); }
  // The skin data's manager (the default one when none is assigned).
  TxSkinManager* Manager() const;
  bool DrawNonClientArea = false;

  // The provider's cached frame image; freed when the section changes, so
  // that the provider rebuilds it on its next paint. Null today.
  std::unique_ptr<plat::TBitmap> CachedImage;
  void FreeCachedImage() { CachedImage.reset(); }

  // Title bar height: the caption metric (the small one for tool windows)
  // when a captioned frame is drawn or the form is iconic, else 0.
  int CaptionHeight() const;
  // Frame thickness for the border style when the non-client area is
  // drawn, else 0.
  int FrameHeight() const;

  // A skin command handed over by the skin data's SkinManager writer. Does
  // nothing.
  void ReceiveSkinCommand(plat::TMessage& message) {}
  // Rebuilds the hole list from the key-colour corners of the drawn frame;
  // with no frame drawn the list is empty.
  void PrepareRgnHoles();
  // Sets the form's region from the holes (none: the plain window shape).
  void UpdateWindowRgn(bool redraw);
  // A new region: the form's rectangle at (x, y) minus the holes moved by
  // (x, y). The caller owns it.
  HRGN CreateFormRgn(int x, int y) const;
  const std::vector<plat::TRect>& RgnHoles() const { return holes_; }

 private:
  plat::TCustomForm* form_ = nullptr;
  std::unique_ptr<TxCommonData> skinData_;
  std::vector<plat::TRect> holes_;
  int hookId_ = 0;
};

// The window wrapper family: an object that takes over a window's
// procedure to skin it. None is attached to a window today.
class TzMainWnd {
 public:
  TzMainWnd(HWND wnd, TxCommonData* skinData);
  virtual ~TzMainWnd();
  TzMainWnd(const TzMainWnd&) = delete;
  TzMainWnd& operator=(const TzMainWnd&) = delete;

  HWND Handle() const { return handle_; }
  TxCommonData* SkinData() const { return skinData_; }
  // The window is gone; the owner frees the wrapper at the next chance.
  bool Destroyed = false;

  // The wrapper's window procedure: the window's own procedure handles
  // everything today.
  virtual void WndProc(plat::TMessage& message);

 protected:
  HWND handle_ = nullptr;
  TxCommonData* skinData_ = nullptr;
};

// One skinned scroll bar of a wrapped window.
struct TzScrollBar {
  bool Vertical = false;
  // The stored thickness; a negative value is that multiple of the system
  // scroll bar thickness.
  int Thickness = -1;
  bool Visible = false;  // set while the bar is shown
  SCROLLINFO Info{};
  int Position() const { return Info.nPos; }
};

enum class ScrollBarMetric : uint8_t { Thickness };

// The wrapper of a scrolling window (edits, lists).
class TzScrollWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  int LeftEdgeWidth = 0;  // the frame width, used on both axes
  std::unique_ptr<TzScrollBar> HBar;
  std::unique_ptr<TzScrollBar> VBar;

  // Re-reads both bars' scroll information from the window and repaints
  // them when asked and no form-change animation runs. Nothing for a null
  // wrapper or a wrapper missing a bar.
  static void UpdateBarsInfo(TzScrollWnd* wrapper, bool repaint);
};

// The wrapper of a combo box's drop-down list; makes skin data of its own
// when none is given. The combo box keeps and frees it.
class TzComboListWnd : public TzScrollWnd {
 public:
  TzComboListWnd(HWND wnd, int mode, const std::string& skinSection, TxSkinManager* manager, TxCommonData* skinData);
  ~TzComboListWnd() override;
  bool SimpleStyle = false;

 private:
  std::unique_ptr<TxCommonData> ownData_;
};

// The wrapper the hook makes for a popup menu window. Code 14 records, when
// the window is visible, that the menu painter draws the border; code 8
// answers that record.
class TzMnuWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  bool BorderDrawn = false;
  void WndProc(plat::TMessage& message) override;
};

// The dialog window wrapper of a dialog provider.
class TzDialogWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
};

// Skins one foreign dialog. Destroying a provider that is in
// HookedDialogList clears its entry there.
class TzProvider : public plat::TComponent {
 public:
  explicit TzProvider(plat::TComponent* owner);
  ~TzProvider() override;
  const char* ClassName() const override { return "TzProvider"; }
  std::unique_ptr<TzDialogWnd> DialogWnd;  // null until the dialog is wrapped
};

// The providers of the dialogs the hook skinned; null while no hook is
// installed. The manager makes it when it installs the hook and frees it
// (with every provider still in it) when it removes the hook.
extern std::vector<TzProvider*>* HookedDialogList;
void CreateHookedDialogList();
// Frees every provider still in the list, then the list.
void FreeHookedDialogList();

// The hook handle the default manager installed the hook with (null when
// none), passed on to the next hook.
extern HHOOK SkinHookHandle;
// The thread's window-creation hook: calls the next hook first and returns
// its answer in every case. It skins no window yet.
LRESULT CALLBACK SkinCbtHookProc(int code, WPARAM wParam, LPARAM lParam);

// The popup menu wrappers the hook made; emptied when the hook is removed.
std::vector<std::unique_ptr<TzMnuWnd>>& MenuWndArray();
void ClearMenuWndArray();

// Keeps an edit's scroll wrapper in step with its skin data: not skinned,
// the wrapper is freed; skinned, a wrapper marked destroyed is freed. No
// wrapper is attached today, so the edit keeps its plain frame and bars.
void UpdateEditScrollWnd(TxCommonData* skinData, std::unique_ptr<TzScrollWnd>& wrapper);
// Gives a wrapped window its own procedure and colours back, drops the bar
// objects and repaints the frame of a visible window; with freeIt the
// wrapper is freed too.
void DetachScrollWnd(HWND wnd, bool freeIt, LPARAM param, std::unique_ptr<TzScrollWnd>& wrapper);
// A skinned bar's thickness in pixels.
int GetScrollBarMetric(const TzScrollBar& bar, ScrollBarMetric metric, bool useSkin);

}  // namespace skin
