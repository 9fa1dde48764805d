// TControl: the base of every visible control, windowed or not: parent,
// bounds and alignment, visibility, colour and font with their parent
// links, caption, hint, cursor, popup menu, mouse events and the message
// procedure that derived classes and hooks extend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/NotifyEvent.h"
#include "platform/win/AlignLayout.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"

namespace plat {

class TWinControl;
class TCustomForm;
class MenuLink;

enum TControlStyleFlag : uint32_t {
  csAcceptsControls = 1u << 0,   // may be the parent of other controls
  csCaptureMouse = 1u << 1,      // keeps the mouse while a button is down
  csClickEvents = 1u << 2,       // a press and release inside is a click
  csFramed = 1u << 3,
  csSetCaption = 1u << 4,        // the name becomes the caption when set
  csOpaque = 1u << 5,            // paints all of itself: no background erase
  csDoubleClicks = 1u << 6,      // double clicks are OnDblClick, not presses
  csFixedWidth = 1u << 7,
  csFixedHeight = 1u << 8,
  csReplicatable = 1u << 9,
  csNoStdEvents = 1u << 10,      // mouse events are not fired
  csDisplayDragImage = 1u << 11,
  csReflector = 1u << 12,
  csParentBackground = 1u << 13, // the parent draws what lies behind it
  csNeedsBorderPaint = 1u << 14,
};
using TControlStyle = uint32_t;

enum TControlStateFlag : uint32_t {
  csLButtonDown = 1u << 0,
  csClicked = 1u << 1,
  csAlignmentNeeded = 1u << 2,   // an alignment pass was held back
  csFocusing = 1u << 3,
  csCreating = 1u << 4,          // its window is being made
  csPaintCopy = 1u << 5,
  csCustomPaint = 1u << 6,
  csDestroyingHandle = 1u << 7,
};
using TControlState = uint32_t;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

using TMouseEvent = std::function<void(TPersistent* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TPersistent* sender, TShiftState shift, int x, int y)>;
using TWndMethod = std::function<void(TMessage& message)>;
// `mousePos` is in screen coordinates; set `handled` to keep the wheel from
// the control's own scrolling and its parents.
using TMouseWheelEvent =
    std::function<void(TPersistent* sender, TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled)>;

// Minimum and maximum sizes of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
 public:
  const char* ClassName() const override { return "TSizeConstraints"; }
  void Assign(const TPersistent* source) override;
  int MinWidth() const { return limits_.minWidth; }
  int MinHeight() const { return limits_.minHeight; }
  int MaxWidth() const { return limits_.maxWidth; }
  int MaxHeight() const { return limits_.maxHeight; }
  void SetMinWidth(int value);
  void SetMinHeight(int value);
  void SetMaxWidth(int value);
  void SetMaxHeight(int value);
  const SizeLimits& Limits() const { return limits_; }
  TNotifyEvent OnChange;

 private:
  void Change(int& field, int value);
  SizeLimits limits_;
};

// Where a message hook runs: before the window procedure method (and may
// consume the message) or after it.
enum class HookOrder : uint8_t { Before, After };
// Returns true when it consumed the message: nothing after it runs.
using MessageHook = std::function<bool(TMessage& message)>;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  const char* ClassName() const override { return "TControl"; }

  TWinControl* Parent() const { return parent_; }
  // Moves the control into `parent`'s Controls (null takes it out). Ownership
  // does not change: the owner frees the control, or the parent does when
  // it is freed first.
  virtual void SetParent(TWinControl* parent);

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  void SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
  void SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
  void SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
  void SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
  // In the parent's client coordinates (screen coordinates for a top-level
  // form). The size is held to Constraints. Placing a control by hand also
  // sets where its anchors measure from.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return bounds_; }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  virtual void SetClientSize(int width, int height);
  void SetClientWidth(int value) { SetClientSize(value, ClientHeight()); }
  void SetClientHeight(int value) { SetClientSize(ClientWidth(), value); }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors value);
  TSizeConstraints& Constraints() { return constraints_; }
  const TSizeConstraints& Constraints() const { return constraints_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and on every parent up to a shown window.
  virtual bool Showing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& value) { font_.Assign(&value); }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);

  // Caption and Text are one value; windowed controls keep it in the window.
  virtual std::u16string Text() const { return text_; }
  virtual void SetText(const std::u16string& value);
  std::u16string Caption() const { return Text(); }
  void SetCaption(const std::u16string& value) { SetText(value); }
  void SetName(const std::string& value) override;

  const std::u16string& Hint() const { return hint_; }
  void SetHint(const std::u16string& value) { hint_ = value; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool value);

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);
  MenuLink* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(MenuLink* menu);

  TControlStyle ControlStyle() const { return controlStyle_; }
  void SetControlStyle(TControlStyle value) { controlStyle_ = value; }
  TControlState ControlState() const { return controlState_; }
  void SetControlState(TControlState value) { controlState_ = value; }

  // Sends a message straight to the control's procedure (hooks included).
  LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  void Perform(TMessage& message) { RunWindowProc(message); }
  // The message procedure method; replace it to take the control's messages
  // over and keep the old value to pass them on. Starts as WndProc.
  TWndMethod WindowProc;
  // Hooks around WindowProc; they may be added or removed while a message
  // is being handled. Returns an id for RemoveMessageHook.
  int AddMessageHook(HookOrder order, MessageHook hook);
  void RemoveMessageHook(int id);

  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  TPoint ClientToScreen(TPoint point) const;
  TPoint ScreenToClient(TPoint point) const;
  // Client offset of this control within its nearest window (windowless
  // controls live in their parent's client area).
  virtual TPoint ClientOrigin() const;
  void BringToFront();
  void SendToBack();

  virtual void Click();
  virtual void DblClick();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  // Fired by CM_MOUSEWHEEL; its Result becomes 1 when handled.
  TMouseWheelEvent OnMouseWheel;

 protected:
  // Handles what the control itself cares about, then Dispatch.
  virtual void WndProc(TMessage& message);
  // The class's message handlers; what none handles goes to DefaultHandler.
  virtual void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void Resize();
  // Asks the parent for an alignment pass (held back while loading).
  void RequestAlign();
  // Where anchoring measures from: the current bounds and parent size.
  void UpdateAnchorBase();
  // Changes the bounds without touching a window.
  void StoreBounds(int left, int top, int width, int height);
  // Captures the mouse for this control while a button is down; a
  // windowless control captures through its parent's window.
  void SetMouseCapture(bool value);

 private:
  friend class TWinControl;
  friend class TCustomForm;

  void RunWindowProc(TMessage& message);
  void HandleMouse(TMessage& message);
  void HandleMouseNotice(TMessage& message, TNotifyEvent& event);
  void HandleParentFontChanged();
  void HandleParentColorChanged();
  void FontChanged();
  bool IsLoading() const { return (ComponentState() & csLoading) != 0; }

  struct Hook {
    int id;
    HookOrder order;
    MessageHook fn;
  };

  TWinControl* parent_ = nullptr;
  TRect bounds_;
  TAlign align_ = alNone;
  TAnchors anchors_ = kDefaultAnchors;
  LayoutBox anchorBase_;
  TSize anchorParent_;
  TSizeConstraints constraints_;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clWindow;
  bool parentColor_ = false;
  TFont font_;
  bool parentFont_ = true;
  bool fontChanging_ = false;
  std::u16string text_;
  std::u16string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TCursor cursor_ = crDefault;
  MenuLink* popupMenu_ = nullptr;
  TControlStyle controlStyle_ = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  TControlState controlState_ = 0;
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
};

// The form a control sits on, climbing parents; null when there is none.
TCustomForm* GetParentForm(const TControl* control);

// Modifier keys and buttons from a mouse message's WParam.
TShiftState MouseShiftState(WPARAM wParam);
// Modifier keys held now, for keyboard messages.
TShiftState KeyboardShiftState();

}  // namespace plat
