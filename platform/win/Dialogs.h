// Message dialogs: a dialog window of our own sized to its text, with the
// type's caption and icon and a row of buttons; ShowMessage; and the
// system's message box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/win/Form.h"
#include "platform/win/WinApi.h"

namespace plat {

// Whether the newer system dialogs (task dialogs, the newer file dialogs)
// may be used. This library shows only the classic dialogs, which a window
// hook can reach; the switch records what a skin manager asks for.
extern bool UseLatestCommonDialogs;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// A set of buttons, shown in this order.
enum TMsgDlgBtnFlag : uint16_t {
  mbYes = 1 << 0,
  mbNo = 1 << 1,
  mbOK = 1 << 2,
  mbCancel = 1 << 3,
  mbAbort = 1 << 4,
  mbRetry = 1 << 5,
  mbIgnore = 1 << 6,
  mbAll = 1 << 7,
  mbNoToAll = 1 << 8,
  mbYesToAll = 1 << 9,
  mbHelp = 1 << 10,
};
using TMsgDlgButtons = uint16_t;

// The results of the three "all" buttons, after the forms' mrNone..mrNo.
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

// The window class is "TMessageForm", which the skin's window hook knows.
// Its children are a "Static" icon (SS_ICON; none for mtCustom), a "Static"
// text and one "Button" per button, each with its result as control id
// (Help has kMessageDialogHelpId and closes nothing). The dialog keeps to the
// work area of its owner's monitor: the text wraps at half its width, long
// words included, and a text too tall for it shows in a read-only "Edit"
// that scrolls, in place of the "Static".
class TMessageForm {
 public:
  ~TMessageForm();
  TMessageForm(const TMessageForm&) = delete;
  TMessageForm& operator=(const TMessageForm&) = delete;

  HWND Handle() const { return window_.get(); }
  HWND IconControl() const { return icon_; }
  // The "Static" or, for a text too tall, the "Edit" that shows the text.
  HWND MessageLabel() const { return label_; }
  // Left to right.
  const std::vector<HWND>& Buttons() const { return buttons_; }
  // The button whose result is `result` (mrNone: Help); null when none.
  HWND Button(TModalResult result) const;
  // Enter: OK, else Yes, else the first button.
  TModalResult DefaultResult() const { return defaultResult_; }
  // Esc and the close box: Cancel, else No, else OK; mrNone when the dialog
  // has none of them (Esc then does nothing and closing gives mrCancel).
  TModalResult CancelResult() const { return cancelResult_; }

  // Shows the dialog over its owner with the owner's thread windows
  // disabled, pumps messages until a button closes it and hides it again. A
  // WM_QUIT ends it with mrCancel and is posted again for the outer loop.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }

 private:
  friend std::unique_ptr<TMessageForm> CreateMessageDialog(std::u16string_view, TMsgDlgType, TMsgDlgButtons);

  struct WindowDeleter {
    void operator()(HWND window) const noexcept;
  };
  struct FontDeleter {
    void operator()(HFONT font) const noexcept;
  };

  TMessageForm(std::u16string_view message, TMsgDlgType type, TMsgDlgButtons buttons);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  bool OnMessage(UINT message, WPARAM wParam, LRESULT& result);
  void Close(TModalResult result) { modalResult_ = result; }

  std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> font_;
  std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter> window_;  // after the font: it goes first
  HWND owner_ = nullptr;
  HWND icon_ = nullptr;
  HWND label_ = nullptr;
  std::vector<HWND> buttons_;
  std::vector<TModalResult> results_;  // beside buttons_
  TModalResult defaultResult_ = mrNone;
  TModalResult cancelResult_ = mrNone;
  TModalResult modalResult_ = mrNone;
};

inline constexpr int kMessageDialogHelpId = 0x400;

// The dialog made but not shown, owned by the active window; an empty button
// set gives an OK button. The caption is "Warning", "Error", "Information",
// "Confirm" or, for mtCustom, empty.
std::unique_ptr<TMessageForm> CreateMessageDialog(std::u16string_view message, TMsgDlgType type,
                                                  TMsgDlgButtons buttons);

// Shows the dialog modally and returns the pressed button's result. The help
// context is accepted and not used: the program has no help file.
TModalResult MessageDlg(std::u16string_view message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx);
TModalResult MessageDlg(std::string_view message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx);

// A custom dialog with the text and an OK button.
void ShowMessage(std::u16string_view message);
void ShowMessage(std::string_view message);

// MessageBoxW owned by the active window; returns its IDOK... result (0 when
// the box could not be made). <windows.h> renames it MessageBoxW in every
// file alike, as it does TApplication::MessageBox; the system's function is
// ::MessageBoxW.
int MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags);
int MessageBox(std::string_view text, std::string_view caption, UINT flags);

}  // namespace plat
