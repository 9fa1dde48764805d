// The single-line edit: window styles, the system edit's messages for the
// limit, password, read-only state and selection, and its change notices.
#include "platform/controls/Edit.h"

#include <algorithm>

namespace plat {

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(csClickEvents | csDoubleClicks);
  SetTabStop(true);
  SetBounds(0, 0, 121, 21);
}

// Read-only and border are read only here, at window creation. Later changes either send a message
// (read-only) or remake the window (border).
void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"EDIT";
  params.Style |= ES_AUTOHSCROLL | ES_LEFT;
  if (readOnly_) params.Style |= ES_READONLY;
  if (borderStyle_ == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// A limit and password character set before the window existed are stored and sent here. Zero
// values are skipped.
void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  if (maxLength_ > 0) SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
  if (passwordChar_) SendMessageW(Handle(), EM_SETPASSWORDCHAR, passwordChar_, 0);
}

// Negative values become 0 (for example -5 gives 0). With a window, 0 is still sent, which hands
// the length back to the system's limit.
void TCustomEdit::SetMaxLength(int value) {
  value = std::max(value, 0);
  if (maxLength_ == value) return;
  maxLength_ = value;
  if (HandleAllocated()) SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(value), 0);
}

void TCustomEdit::SetPasswordChar(char16_t value) {
  if (passwordChar_ == value) return;
  passwordChar_ = value;
  if (HandleAllocated()) {
    SendMessageW(Handle(), EM_SETPASSWORDCHAR, value, 0);
    // Repaints so text already shown switches between masked and plain.
    Invalidate();
  }
}

void TCustomEdit::SetReadOnly(bool value) {
  if (readOnly_ == value) return;
  readOnly_ = value;
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETREADONLY, value, 0);
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  // WS_EX_CLIENTEDGE is read only in CreateParams, so the window must be made again.
  RecreateWnd();
}

void TCustomEdit::Selection(DWORD& start, DWORD& end) {
  // Zeroed first, so a message that fails to fill them yields an empty selection at 0.
  start = end = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
}

int TCustomEdit::SelStart() {
  DWORD start, end;
  Selection(start, end);
  return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int value) {
  // Start and end are both `value`, so any selection collapses to a caret, which is then scrolled
  // into view.
  SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(value), value);
  SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

int TCustomEdit::SelLength() {
  DWORD start, end;
  Selection(start, end);
  return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int value) {
  const int start = SelStart();
  // The new end is counted from the current start, and a negative length becomes 0. For example,
  // start 7 and length 12 give EM_SETSEL(7, 19).
  SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(start), start + std::max(value, 0));
  SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

std::u16string TCustomEdit::SelText() {
  DWORD start, end;
  Selection(start, end);
  const std::u16string text = Text();
  // The positions are clamped to the text: start to its size, and end between start and size, so
  // substr never goes past the end.
  start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
  end = std::clamp<DWORD>(end, start, static_cast<DWORD>(text.size()));
  return text.substr(start, end - start);
}

void TCustomEdit::SetSelText(const std::u16string& value) {
  SendMessageW(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

void TCustomEdit::SelectAll() {
  // Unlike the other selection calls, this does not make the window when there is none.
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::SetText(const std::u16string& value) {
  // While the base call sets the window text, the system edit's own change notice is ignored, so
  // the program's change raises only the CM_TEXTCHANGED notice. The flag is also cleared on an
  // exception, so typed changes are still reported afterwards.
  settingText_ = true;
  try {
    TWinControl::SetText(value);
  } catch (...) {
    settingText_ = false;
    throw;
  }
  settingText_ = false;
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CN_COMMAND:
      // Typed changes and EM_REPLACESEL arrive here; the command is not passed on to the base.
      if (HIWORD(message.WParam) == EN_CHANGE && !settingText_) Change();
      return;
    case CM_TEXTCHANGED:
      Change();
      return TWinControl::Dispatch(message);
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
      // brush_ answers with the font colour for the text and the control's Color for the
      // background.
      message.Result = brush_.Answer(reinterpret_cast<HDC>(message.WParam), Font().Color(), Color());
      return;
    default: return TWinControl::Dispatch(message);
  }
}

}  // namespace plat
