// Window wrappers: objects that take over an existing window's procedure
// and paint that window in the current skin, and the routines every
// wrapper shares (attaching, detaching, the cached frame, masked corners).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/classes/Component.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Control.h"
#include "platform/win/Messages.h"
#include "platform/win/WinApi.h"

namespace skin {

class TxCommonData;
class TxSkinManager;

// The window property that names a wrapped window's wrapper.
inline constexpr const wchar_t* kWrapperProp = L"ACSBSC";

// Set by the dialog provider around making the wrappers of a foreign
// dialog's child windows.
extern bool DialogDispatchActive;
// Set while the control adapter frees all its items: wrappers then leave
// their windows as they are (the windows are going anyway).
extern bool AdapterClearBusy;

// The base of every window wrapper. A wrapper is made in two steps: the
// constructor only records its arguments; Start (called by Wrap) saves the
// control's colours and takes the window's procedure over, so that the
// virtual operations of the most derived class run from the first message.
// Until Start and after the window is given back, Detached is true and the
// wrapper does nothing.
class TzMainWnd {
 public:
  TzMainWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager = nullptr,
            const std::string& section = std::string(), bool repaint = false);
  virtual ~TzMainWnd();
  TzMainWnd(const TzMainWnd&) = delete;
  TzMainWnd& operator=(const TzMainWnd&) = delete;

  // Makes a wrapper of class T and attaches it. T's constructor takes
  // (handle, skinData, manager, section, repaint).
  template <class T>
  static std::unique_ptr<T> Wrap(HWND handle, TxCommonData* skinData, TxSkinManager* manager,
                                 const std::string& section, bool repaint) {
    auto wrapper = std::make_unique<T>(handle, skinData, manager, section, repaint);
    wrapper->Start();
    return wrapper;
  }
  // The attaching half of creation; nothing when already started.
  virtual void Start();

  virtual void SaveOwnColors() {}
  virtual void RestoreOwnColors() {}
  virtual void ApplySkinColors() { ColorsApplied = true; }
  // The replacement window procedure.
  virtual void WndProc(plat::TMessage& message);

  // Hands a message to the procedure the wrapper replaced; 0 when none is
  // known. LParam is written back (a control may change it).
  LRESULT CallPrevWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM& lParam);
  LRESULT CallPrev(plat::TMessage& message) {
    return message.Result = CallPrevWndProc(Handle, message.Msg, message.WParam, message.LParam);
  }

  bool DialogChild = false;
  std::u16string Caption;
  plat::TRect WindowBounds;  // screen
  SIZE WndSize{};
  POINT ParentOffset{};
  plat::TRect ParentRect;  // screen
  HWND ParentWnd = nullptr;
  plat::TWndMethod SavedWndMethod;  // a control's or form's WindowProc
  WNDPROC SavedWndProc = nullptr;   // a raw window's procedure
  HWND Handle = nullptr;
  TxSkinManager* SkinManager = nullptr;
  TxCommonData* SkinData = nullptr;
  bool InScrollMsg = false;
  bool ColorsApplied = false;
  plat::TColor OwnColor = 0;
  plat::TColor OwnFontColor = 0;
  bool Detached = true;
  bool OwnsSkinData = false;
  // A raw window is routed to the wrapper by one shared procedure that
  // finds the wrapper through the window property; this says it is in use.
  bool RawSubclassed = false;

  // The control whose WindowProc the wrapper took over (the owner control,
  // or the provider's form); null for a raw window.
  plat::TControl* MethodOwner() const;

 protected:
  // Called by Start in place of AttachWnd; the scroll wrapper attaches its
  // bars too.
  virtual void Attach(bool repaint);
  // What Start does before attaching (overridden by the edit wrappers).
  virtual void PrepareStart();

  std::string section_;
  bool repaint_ = false;
  bool started_ = false;
  std::unique_ptr<TxCommonData> ownData_;
};

// Attaches the wrapper to wnd: sets the property and takes over the window
// procedure (a raw window's GWLP_WNDPROC, else the control's or provider
// form's WindowProc).
void AttachWnd(TzMainWnd* wrapper, HWND wnd);
// Gives the window its procedure back, removes the property, restores the
// colours and refreshes a visible window's frame; with freeIt the wrapper
// is freed too.
void DetachWnd(HWND wnd, bool freeIt, bool repaint, std::unique_ptr<TzMainWnd>& wrapper);
// The part of DetachWnd that gives the procedure back and removes the
// property; true when the wrapper was attached.
bool GiveWindowBack(TzMainWnd& wrapper);
// With frameChanged: SetWindowPos with SWP_FRAMECHANGED; else WM_NCPAINT 1.
void RefreshWndFrame(HWND wnd, bool frameChanged);
// The wrapper of wnd (the property's value), or null.
TzMainWnd* GetWrapperProp(HWND wnd);
void UpdateWndGeometry(TzMainWnd& wrapper);
// Paints the skin data's section into its cache bitmap at the window's
// size over the parent's background; with plainFrame a one-pixel frame in
// the skin's border colour on the window colour.
void PaintWndCache(TxCommonData* skinData, HWND wnd, bool plainFrame);
// Gives the key-colour corners of the border mask the parent's pixels.
void PaintMaskCorners(TxCommonData* skinData, int state, TzMainWnd& wrapper);
void BroadcastToOwnerOrWindow(plat::TControl* control, HWND wnd, plat::TMessage& message);
bool HasMultiStateBorder(const TxCommonData* skinData);
void SetOrdPropIfPublished(plat::TControl* control, const std::string& propName, int64_t value);
plat::TColor GetColorPropRGB(plat::TControl* control, const std::string& propName);
plat::TComponent* FindControlByHandle(HWND wnd, plat::TComponent* root);
void AdaptTopLevelWindow(HWND wnd);
// The mouse moved over an enabled window: the default manager makes it its
// hot window (not while designing).
void ClaimHotWindow(HWND wnd);
std::u16string GetWndText(HWND wnd);
// Answers WM_PAINT without the window's own painting: BeginPaint and
// EndPaint only. With invalidateFirst the whole window is invalidated with
// erasing first, so that BeginPaint's erase paints it.
void PaintNothing(HWND wnd, bool invalidateFirst = false);

}  // namespace skin
