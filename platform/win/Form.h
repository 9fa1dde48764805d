// Forms: top-level windows built in code, with their creation, show, close
// and destroy events, modal showing with a modal result, placement on the
// screen, border kinds, window state, the active control and the keyboard
// handling of a dialog (Tab, arrows, the default and cancel buttons).
#pragma once

#include <functional>
#include <utility>

#include "platform/win/WinControl.h"

namespace plat {

class MenuLink;

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = IDOK;          // 1
inline constexpr TModalResult mrCancel = IDCANCEL;  // 2
inline constexpr TModalResult mrAbort = IDABORT;    // 3
inline constexpr TModalResult mrRetry = IDRETRY;    // 4
inline constexpr TModalResult mrIgnore = IDIGNORE;  // 5
inline constexpr TModalResult mrYes = IDYES;        // 6
inline constexpr TModalResult mrNo = IDNO;          // 7

enum TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter,
};

enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

enum TBorderIcon : uint8_t { biSystemMenu = 1 << 0, biMinimize = 1 << 1, biMaximize = 1 << 2, biHelp = 1 << 3 };
using TBorderIcons = uint8_t;

enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };

// An fsMDIForm form gets an MDI client window that fills its client area
// and holds its MDI children; an fsMDIChild form made while such a frame
// exists becomes one of them.
enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

using TCloseEvent = std::function<void(TPersistent* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TPersistent* sender, bool& canClose)>;

class TCustomForm : public TWinControl {
 public:
  // Starts in the loading state, like a form read from a description: build
  // the controls, then call FormCreated (CreateForm and NewForm do).
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;
  const char* ClassName() const override { return "TCustomForm"; }

  // Ends loading (Loaded on the form and everything it owns), then fires
  // OnCreate. Runs once; Show and ShowModal call it when nobody did.
  void FormCreated();
  // Fires OnDestroy while the whole form still exists.
  void BeforeDestruction() override;

  void Show();
  // The close steps: OnCloseQuery, OnClose and its action. A modal form
  // only gets mrCancel as its modal result; its loop does the rest. Closing
  // the main form ends the application.
  void Close();
  virtual bool CloseQuery();
  // Frees the form after the messages now in the queue (never inside its
  // own handlers).
  void Release();
  // Shows the form with every other window of the thread disabled and runs
  // messages until ModalResult is set (and the close steps allow it).
  // Raises EInvalidOperation for a form that is already visible.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult value) { modalResult_ = value; }
  bool Modal() const { return modal_; }

  TPosition Position() const { return position_; }
  // Applied when the form is first shown.
  void SetPosition(TPosition value) { position_ = value; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons value);
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState value);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle value);
  // Not owned; shown in the title bar.
  HICON Icon() const { return icon_; }
  void SetIcon(HICON icon);
  MenuLink* Menu() const { return menu_; }
  void SetMenu(MenuLink* menu);
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool value) { keyPreview_ = value; }

  // The control that has, or gets when the form is activated, the focus.
  TWinControl* ActiveControl() const { return activeControl_; }
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window"
  // for a control that cannot take the focus (outside loading).
  void SetActiveControl(TWinControl* control);
  void FocusControl(TWinControl* control);
  // Called when a control of this form receives the focus: exit and enter
  // notifications and the CM_FOCUSCHANGED broadcast.
  void SetFocusedControl(TWinControl* control);
  bool Active() const { return active_; }

  TRect ClientRect() const override;

  // MDI frame: the client window (null for other styles or before the
  // form's window exists), its child windows and the active one.
  HWND ClientHandle() const { return clientHandle_; }
  int MDIChildCount() const;
  HWND MDIChildren(int index) const;
  HWND ActiveMDIChild() const;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& message) override;
  // An MDI frame's default processing goes through the frame procedure,
  // an MDI child's through the child procedure.
  void DefaultHandler(TMessage& message) override;
  // An MDI child is destroyed by its client.
  void DestroyWindowHandle() override;
  void UpdateShowing() override;
  void Notification(TComponent* component, TOperation operation) override;
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();

 private:
  friend class TWinControl;

  void FormStyles(DWORD& style, DWORD& exStyle) const;
  void ApplyPosition();
  void HandleActivate(TMessage& message);
  bool HandleDialogKey(TMessage& message);
  void CloseModal();
  void ControlRemoved(TControl* control);
  void AttachMenu();
  void CreateMDIClient();
  // The client goes with the form's window.
  void ForgetMDIClient();
  // Makes the window an MDI child of the current MDI frame's client (when
  // the form is an fsMDIChild and a frame exists).
  void MDIChildParams(TCreateParams& params) const;
  bool IsMDIChildWindow() const;

  bool created_ = false;
  bool destroyFired_ = false;
  bool shownOnce_ = false;
  bool modal_ = false;
  bool active_ = false;
  bool keyPreview_ = false;
  TModalResult modalResult_ = mrNone;
  TPosition position_ = poDesigned;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TWindowState windowState_ = wsNormal;
  TFormStyle formStyle_ = fsNormal;
  HICON icon_ = nullptr;
  HWND clientHandle_ = nullptr;
  MenuLink* menu_ = nullptr;
  TWinControl* activeControl_ = nullptr;
  TWinControl* focusedControl_ = nullptr;
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  const char* ClassName() const override { return "TForm"; }
};

// Makes a form of class T (constructor arguments after the owner) and runs
// its creation step.
template <class T, class... Args>
T* NewForm(TComponent* owner, Args&&... args) {
  T* form = new T(owner, std::forward<Args>(args)...);
  try {
    form->FormCreated();
  } catch (...) {
    FreeComponent(form);
    throw;
  }
  return form;
}

}  // namespace plat
