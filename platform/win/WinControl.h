// TWinControl: a control with a window of its own, made on demand; it holds
// child controls, takes the keyboard focus, routes mouse messages to its
// windowless children, paints them, and sends notifications from child
// windows back to the children's objects. Standard window classes ("EDIT",
// "BUTTON", ...) are wrapped by subclassing.
#pragma once

#include <string>
#include <vector>

#include "platform/win/Control.h"

namespace plat {

struct TCreateParams {
  std::u16string Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  // For classes this library registers; a system class keeps its own.
  UINT ClassStyle = 0;
  HCURSOR ClassCursor = nullptr;
  HBRUSH ClassBackground = nullptr;
  std::u16string WinClassName;
};

class TWinControl;
// The procedures of every window this library makes or wraps.
LRESULT CALLBACK ControlWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ControlSubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR refData);

using TKeyEvent = std::function<void(TPersistent* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TPersistent* sender, char16_t& key)>;

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  // Frees the child controls, then destroys the window.
  ~TWinControl() override;
  const char* ClassName() const override { return "TWinControl"; }

  bool HandleAllocated() const { return handle_ != nullptr; }
  // Makes the window (and its parents') when it does not exist yet.
  HWND Handle();
  void HandleNeeded() { Handle(); }
  // Destroys the window and makes it again with the same text, bounds and
  // children; used when a style can only be given at creation.
  void RecreateWnd();

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  // In z-order, the bottom one first.
  TControl* Controls(int index) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(const TControl* control) const;
  // The topmost visible child under a client point (windowless children
  // only unless `allowWindowed`); null when none.
  TControl* ControlAtPos(TPoint point, bool allowDisabled = false, bool allowWindowed = false) const;
  // Sends the message to every child control.
  void Broadcast(TMessage& message);
  void AlignControls();
  void DisableAlign() { ++alignDisabled_; }
  void EnableAlign();

  void SetBounds(int left, int top, int width, int height) override;
  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  bool Showing() const override;
  std::u16string Text() const override;
  void SetText(const std::u16string& value) override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;

  // Paints into a memory bitmap first, so the window never shows a half
  // painted state.
  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool value) { doubleBuffered_ = value; }

  bool Focused() const;
  virtual bool CanFocus() const;
  virtual void SetFocus();
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value);
  // The position in the parent's tab order.
  int TabOrder() const;
  void SetTabOrder(int value);
  // Windowed descendants in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& out) const;
  // The next control that can take the focus after (or before) `current`
  // among this control's descendants, wrapping; null when none.
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

  // The object behind a window of this thread, or of its nearest parent
  // window that has one; null when none.
  static TWinControl* FindControl(HWND window);

  // The mouse moved to `cursorPos` (screen) over a part of this window's
  // non-client area that the control draws itself (a header band, say): the
  // application takes the mouse as over this control, for hints and the
  // enter and leave notices, until it leaves the window.
  void MouseMovedOverFrame(TPoint cursorPos);

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

 protected:
  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  // The window's default processing: DefWindowProc for our own classes,
  // the wrapped class's procedure for standard ones.
  void DefaultHandler(TMessage& message) override;

  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& params);
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  // CreateWnd, then the children's windows and the alignment pass.
  virtual void CreateHandle();
  // The children's windows, then this one; the objects stay.
  void DestroyHandle();
  // Paints the window (WParam = DC for WM_PRINTCLIENT) then the windowless
  // children above it. TCustomControl paints through its canvas here.
  virtual void PaintWindow(HDC dc);
  void PaintHandler(TMessage& message);
  void PaintControls(HDC dc, TControl* first);
  void Loaded() override;
  // Shows or hides the window after Visible changed.
  virtual void UpdateShowing();
  // After the bounds changed: the alignment pass, OnResize, the parent's pass.
  virtual void BoundsChanged(const TRect& old);
  // The control whose window is being made on this thread now.
  static TWinControl* CreatingControl();

  virtual bool DoKeyDown(uint16_t& key, TShiftState shift);
  virtual bool DoKeyPress(char16_t& key);
  virtual bool DoKeyUp(uint16_t& key, TShiftState shift);
  virtual void DoEnter();
  virtual void DoExit();
  // A key the focused control does not want becomes a dialog key for the
  // form (Tab, Enter, Esc, arrows). True when it was used.
  bool DialogKey(uint16_t key, LPARAM keyData);
  // Shortcuts of the popup menus on the way up and of the form's main menu.
  bool IsMenuKey(uint16_t key, TShiftState shift);

 private:
  friend class TControl;
  friend class TCustomForm;
  friend LRESULT CALLBACK ControlWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK ControlSubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  LRESULT MainWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, bool subclassed);
  static TWinControl* ObjectFromWindow(HWND window);
  void WindowGone();
  void UpdateBoundsFromWindow(bool notify);
  void ReflectToChild(TMessage& message);
  void RouteMouse(TMessage& message);
  // The mouse moved to `cursorPos` (screen) over `target`: this window or a
  // windowless child of it.
  void TrackMouse(TControl* target, TPoint cursorPos);
  bool HandleSetCursor(TMessage& message);
  void EraseBackground(HDC dc);
  void ApplyFont();
  // Puts the window among its siblings' windows as the parent's list orders
  // them: above every earlier one, below every later one. The system would
  // put a new child window beneath all its siblings, where a control placed
  // over an earlier one could be neither seen nor clicked.
  void PlaceInZOrder();

  HWND handle_ = nullptr;
  bool subclassed_ = false;       // a standard class wrapped with SetWindowSubclass
  WNDPROC classProc_ = nullptr;   // that class's procedure, for sends outside it
  const TMessage* subclassMessage_ = nullptr;  // the message the subclass procedure is in
  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  TControl* captureControl_ = nullptr;  // windowless child holding the mouse
  // What TrackMouseEvent watches (one area per thread): the client area for
  // WM_MOUSELEAVE, or the non-client area for WM_NCMOUSELEAVE.
  bool tracking_ = false;
  bool frameTracking_ = false;
  bool aligning_ = false;  // inside AlignControls
  bool tabStop_ = false;
  bool doubleBuffered_ = false;
  int alignDisabled_ = 0;
  int controlId_ = 0;
};

}  // namespace plat
