// The message dialog window: its layout from the message font, its modal
// loop, and the functions that show it or the system's message box.
#include "platform/win/Dialogs.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/core/ExceptionGuard.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/TextInk.h"
#include "platform/text/CodePage.h"

namespace plat {

// Starts true.
bool UseLatestCommonDialogs = true;

namespace {

constexpr wchar_t kClassName[] = L"TMessageForm";
// There is no sizing border or minimize or maximize box. AdjustWindowRectEx later takes this same
// style pair, so the frame it reports matches the window actually made.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
// The text wraps between words, and inside a word too long for a line, as
// the static control that shows it does with SS_EDITCONTROL.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX;

// Ties a button flag to its caption and its result. The result also serves as the button's control
// id, so a click's id maps straight back to a result.
struct ButtonKind {
  TMsgDlgBtnFlag flag;
  const char16_t* caption;
  TModalResult result;
};

// The array order is the left-to-right order of the button row. It is also the order in which the
// first shown button becomes the default when neither OK nor Yes is present. Help's result is
// mrNone, so Help is never the default and gets kMessageDialogHelpId as its id.
constexpr std::array<ButtonKind, 11> kButtonKinds{{
    {mbYes, u"&Yes", mrYes},
    {mbNo, u"&No", mrNo},
    {mbOK, u"OK", mrOk},
    {mbCancel, u"Cancel", mrCancel},
    {mbAbort, u"&Abort", mrAbort},
    {mbRetry, u"&Retry", mrRetry},
    {mbIgnore, u"&Ignore", mrIgnore},
    {mbAll, u"&All", mrAll},
    {mbNoToAll, u"N&o to All", mrNoToAll},
    {mbYesToAll, u"Yes to &All", mrYesToAll},
    {mbHelp, u"&Help", mrNone},
}};

// Every bit from mbYes through mbHelp, so a set holding none of the kinds above can be told apart
// and replaced by OK.
constexpr TMsgDlgButtons kAllButtons = (mbHelp << 1) - 1;

// Both arrays are indexed by the clamped TMsgDlgType; index 4 (mtCustom) has an empty caption and
// no icon.
constexpr std::array<const char16_t*, 5> kCaptions{u"Warning", u"Error", u"Information", u"Confirm", u""};
const std::array<LPCWSTR, 5> kIcons{IDI_WARNING, IDI_ERROR, IDI_INFORMATION, IDI_QUESTION, nullptr};

// char16_t and wchar_t are both 16-bit UTF-16 units here, so only the pointer type changes. The
// text must outlive the call it is passed to.
LPCWSTR Wide(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }

// Measures with the dialog's font on a screen DC.
class MeasureDc {
 public:
  // The previous font is kept so the destructor can select it back before the screen DC is
  // released.
  explicit MeasureDc(HFONT font) : dc_(GetDC(nullptr)), old_(SelectObject(dc_, font)) {}
  ~MeasureDc() {
    SelectObject(dc_, old_);
    ReleaseDC(nullptr, dc_);
  }
  MeasureDc(const MeasureDc&) = delete;
  MeasureDc& operator=(const MeasureDc&) = delete;

  // DT_CALCRECT measures without drawing. With DT_SINGLELINE and width 0 it gives one line's
  // extent. With kTextFormat, width is the wrap limit and the height counts every wrapped line,
  // but the width returned can still pass the limit, which the caller clamps.
  SIZE Text(std::u16string_view text, UINT format, int width = 0) const {
    RECT rect{0, 0, width, 0};
    DrawTextW(dc_, Wide(text.data()), static_cast<int>(text.size()), &rect, format | DT_CALCRECT);
    return SIZE{rect.right, rect.bottom};
  }
  // Dialog base units: the average letter width and the line height.
  SIZE BaseUnits() const {
    static constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32W(dc_, Wide(kLetters), 52, &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    // The 52 letters measure twice the average width over 26, rounded: for example, 364 pixels
    // gives 364 / 26 = 14, then (14 + 1) / 2 = 7.
    return SIZE{(size.cx / 26 + 1) / 2, metrics.tmHeight};
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// The thread's other enabled windows are disabled while the dialog is up and
// enabled again before it hides, so that activation returns to the owner.
class DisabledThreadWindows {
 public:
  // Only windows this object disabled are recorded, so windows that were already disabled or
  // hidden are left as they were. ShowModal ends this object's scope before hiding the dialog.
  explicit DisabledThreadWindows(HWND dialog) : dialog_(dialog) {
    EnumThreadWindows(GetCurrentThreadId(), &DisabledThreadWindows::Visit, reinterpret_cast<LPARAM>(this));
  }
  ~DisabledThreadWindows() {
    // A window destroyed while the dialog was up is skipped.
    for (HWND window : windows_)
      if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  DisabledThreadWindows(const DisabledThreadWindows&) = delete;
  DisabledThreadWindows& operator=(const DisabledThreadWindows&) = delete;

 private:
  // The body runs under GuardCallback so nothing thrown crosses the system's enumeration;
  // returning TRUE keeps the enumeration going over every top-level window of the thread.
  static BOOL CALLBACK Visit(HWND window, LPARAM self) noexcept {
    return GuardCallback(TRUE, [&] {
      auto* me = reinterpret_cast<DisabledThreadWindows*>(self);
      // The dialog is still hidden when this runs, and is also excluded by handle, so it stays
      // enabled.
      if (window != me->dialog_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        me->windows_.push_back(window);
      }
      return TRUE;
    });
  }

  HWND dialog_;
  std::vector<HWND> windows_;
};

HWND MakeChild(HWND parent, LPCWSTR className, const char16_t* text, DWORD style, int id, HFONT font) {
  // Children start at zero size; the constructor moves each one once the layout is known. The id
  // travels in the HMENU slot, as it does for child windows.
  const HWND child = CheckResource(CreateWindowExW(0, className, Wide(text), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                                   parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                                   GetModuleHandleW(nullptr), nullptr));
  // The FALSE means no redraw, since nothing is shown yet.
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

// The work area of the owner's monitor, or of the primary one.
RECT WorkArea(HWND owner) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // MONITOR_DEFAULTTOPRIMARY also covers a null owner. The system work area is only the fallback
  // when the monitor query fails.
  if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &info)) return info.rcWork;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// An edit control breaks its lines at CR LF only.
std::u16string WithCrLf(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone LF gets a CR in front while an existing CR LF is kept: "a\nb" becomes "a\r\nb", and
    // "a\r\nb" stays as it is.
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
    out += text[i];
  }
  return out;
}

// Centred on the owner, or on the work area without one, and kept on it.
POINT CentredPosition(HWND owner, SIZE size, const RECT& work) {
  RECT around = work;
  if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &around);
  // With a 1920-wide work area and no owner, a 400-wide box gives x = (1920 - 400) / 2 = 760.
  LONG x = around.left + (around.right - around.left - size.cx) / 2;
  LONG y = around.top + (around.bottom - around.top - size.cy) / 2;
  // An owner at x = 1800, 200 wide, gives 1800 + (200 - 400) / 2 = 1700, clamped to 1920 - 400 =
  // 1520. A box wider than the work area keeps its left edge on it, since max is applied last.
  x = std::max(work.left, std::min(x, work.right - size.cx));
  y = std::max(work.top, std::min(y, work.bottom - size.cy));
  return POINT{x, y};
}

}  // namespace

void TMessageForm::WindowDeleter::operator()(HWND window) const noexcept {
  // Clearing the pointer first makes the messages sent during destruction find no form in
  // WindowProc and go to DefWindowProcW.
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

void TMessageForm::FontDeleter::operator()(HFONT font) const noexcept { DeleteObject(font); }

TMessageForm::TMessageForm(std::u16string_view message, TMsgDlgType type, TMsgDlgButtons buttons)
    : owner_(GetActiveWindow()) {
  static std::once_flag registered;
  // The window class is registered once per process, by the first dialog made. COLOR_BTNFACE + 1
  // is how a system colour is given as a class brush.
  std::call_once(registered, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &TMessageForm::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
  });
  // An empty set, or one holding no known flag, gets OK, so the button row is never empty.
  if (!(buttons & kAllButtons)) buttons = mbOK;
  // A type outside the enum is clamped to the nearest end of the caption and icon tables.
  const auto typeIndex = static_cast<size_t>(std::clamp(static_cast<int>(type), 0, 4));

  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  // font_ is declared before window_, so the window and its children are destroyed before the font
  // they use is deleted.
  font_.reset(CheckResource(CreateFontIndirectW(&metrics.lfMessageFont)));

  // this reaches WindowProc through lpCreateParams and is stored at WM_NCCREATE, so messages after
  // that point during creation already reach OnMessage.
  window_.reset(CheckResource(CreateWindowExW(kExStyle, kClassName, Wide(kCaptions[typeIndex]), kStyle, 0, 0, 0, 0,
                                              owner_, nullptr, GetModuleHandleW(nullptr), this)));
  const HWND dialog = window_.get();
  if (kIcons[typeIndex]) {
    icon_ = MakeChild(dialog, L"Static", u"", SS_ICON, -1, font_.get());
    SendMessageW(icon_, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, kIcons[typeIndex])), 0);
  }

  // With neither OK nor Yes, defaultResult_ stays mrNone here and the button loop below makes the
  // first non-Help button the default.
  if (buttons & mbOK)
    defaultResult_ = mrOk;
  else if (buttons & mbYes)
    defaultResult_ = mrYes;
  if (buttons & mbCancel)
    cancelResult_ = mrCancel;
  else if (buttons & mbNo)
    cancelResult_ = mrNo;
  else if (buttons & mbOK)
    cancelResult_ = mrOk;

  // Layout in dialog units of the message font, on the work area.
  const MeasureDc measure(font_.get());
  const SIZE unit = measure.BaseUnits();
  // Horizontal dialog units are a quarter of unit.cx and vertical ones an eighth of unit.cy. With
  // unit {7, 16}, margin is 14, vMargin 16, rowGap 24, buttonHeight 28, and buttonWidth MulDiv(50,
  // 7, 4) = 88 after rounding.
  const int margin = MulDiv(8, unit.cx, 4);
  const int vMargin = MulDiv(8, unit.cy, 8);
  const int iconGap = MulDiv(10, unit.cx, 4);
  const int buttonGap = MulDiv(4, unit.cx, 4);
  const int rowGap = MulDiv(12, unit.cy, 8);
  const int buttonHeight = MulDiv(14, unit.cy, 8);
  int buttonWidth = MulDiv(50, unit.cx, 4);
  // Every button gets one width: the larger of 50 dialog units and the widest shown caption plus a
  // margin on each side.
  for (const ButtonKind& kind : kButtonKinds)
    if (buttons & kind.flag)
      buttonWidth = std::max<int>(buttonWidth, measure.Text(kind.caption, DT_SINGLELINE).cx + 2 * margin);
  const int iconSize = icon_ ? GetSystemMetrics(SM_CXICON) : 0;
  const int textLeft = margin + (icon_ ? iconSize + iconGap : 0);

  const RECT work = WorkArea(owner_);
  RECT frame{0, 0, 0, 0};
  // Inflating an empty rectangle gives the non-client size, which is added to the client size to
  // get the window size.
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  const int maxTextWidth = (work.right - work.left) / 2;
  // The space left after the frame, margins, row gap and button row, with at least one line. For
  // example, 1040 - 30 - 32 - 24 - 28 = 926.
  const int maxTextHeight =
      std::max<int>(unit.cy, work.bottom - work.top - frameHeight - 2 * vMargin - rowGap - buttonHeight);

  const std::u16string text(message);
  SIZE textSize = measure.Text(text, kTextFormat, maxTextWidth);
  textSize.cx = std::min<LONG>(textSize.cx, maxTextWidth);
  // The extra pixel sits past the clamped measured width; the static box starts one pixel wider
  // than the text.
  int labelWidth = textSize.cx + 1;
  if (textSize.cy <= maxTextHeight) {
    // Room for the ink of every line, which under Wine can reach a few
    // pixels past the measured width; a wider box may wrap the text anew.
    for (int tries = 0; tries < 3; ++tries) {
      const int inkRight = TextInkRight(font_.get(), text, kTextFormat, labelWidth, textSize.cy);
      if (inkRight <= labelWidth) break;
      labelWidth = std::min(inkRight, maxTextWidth + 1);
    }
    // SS_EDITCONTROL matches DT_EDITCONTROL in kTextFormat, so the static wraps as the measurement
    // did.
    label_ = MakeChild(dialog, L"Static", text.c_str(), SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, -1, font_.get());
  } else {
    // Too tall for the screen: the whole text stays readable in a read-only
    // edit that scrolls, as tall as the work area leaves room for.
    const std::u16string lines = WithCrLf(text);
    label_ = MakeChild(dialog, L"Edit", lines.c_str(), ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP, -1,
                       font_.get());
    const auto margins = static_cast<DWORD>(SendMessageW(label_, EM_GETMARGINS, 0, 0));
    // EM_GETMARGINS gives the left margin in the low word and the right one in the high word. The
    // scroll bar width and 2 more pixels are added, so the wrapped text keeps its measured width.
    labelWidth = textSize.cx + LOWORD(margins) + HIWORD(margins) + GetSystemMetrics(SM_CXVSCROLL) + 2;
    // The height is rounded down to whole lines: 926 with 16-pixel lines gives 57 * 16 = 912.
    textSize.cy = maxTextHeight / unit.cy * unit.cy;
  }

  for (const ButtonKind& kind : kButtonKinds) {
    if (!(buttons & kind.flag)) continue;
    if (defaultResult_ == mrNone && kind.result != mrNone) defaultResult_ = kind.result;
    const bool isDefault = kind.result == defaultResult_ && kind.result != mrNone;
    // Help's mrNone result becomes kMessageDialogHelpId; every other button's id is its result.
    const int id = kind.result == mrNone ? kMessageDialogHelpId : kind.result;
    buttons_.push_back(MakeChild(dialog, L"Button", kind.caption,
                                 WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), id, font_.get()));
    // results_[i] belongs to buttons_[i], which is what Button searches.
    results_.push_back(kind.result);
  }

  const int count = static_cast<int>(buttons_.size());
  // count is at least one because of the fallback to mbOK above.
  const int rowWidth = count * buttonWidth + (count - 1) * buttonGap;
  // The wider of the text row and the button row, plus the right margin, but no wider than the
  // work area leaves after the frame.
  const int clientWidth =
      std::min(std::max(textLeft + labelWidth, margin + rowWidth) + margin, static_cast<int>(work.right - work.left) -
                                                                                 frameWidth);
  const int bodyHeight = std::max(static_cast<int>(textSize.cy), iconSize);
  const int buttonTop = vMargin + bodyHeight + rowGap;
  const int clientHeight = buttonTop + buttonHeight + vMargin;

  if (icon_) MoveWindow(icon_, margin, vMargin, iconSize, iconSize, FALSE);
  // A text shorter than the icon is centred on it vertically.
  MoveWindow(label_, textLeft, vMargin + (bodyHeight - textSize.cy) / 2, labelWidth, textSize.cy, FALSE);
  int x = (clientWidth - rowWidth) / 2;
  for (HWND button : buttons_) {
    MoveWindow(button, x, buttonTop, buttonWidth, buttonHeight, FALSE);
    x += buttonWidth + buttonGap;
  }
  const SIZE size{clientWidth + frameWidth, clientHeight + frameHeight};
  const POINT at = CentredPosition(owner_, size, work);
  // SWP_NOACTIVATE keeps the still-hidden dialog from taking activation before ShowModal.
  SetWindowPos(dialog, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Members are destroyed in reverse order, so window_ goes before font_.
TMessageForm::~TMessageForm() = default;

HWND TMessageForm::Button(TModalResult result) const {
  // This is a linear search returning the first match. mrNone finds Help when Help is shown.
  for (size_t i = 0; i < results_.size(); ++i)
    if (results_[i] == result) return buttons_[i];
  return nullptr;
}

LRESULT CALLBACK TMessageForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Messages before WM_NCCREATE find no pointer here and go to DefWindowProcW, as do messages
  // after WindowDeleter clears it.
  auto* self = reinterpret_cast<TMessageForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  LRESULT result = 0;
  // When OnMessage returns true, result is the answer; otherwise the default procedure handles the
  // message.
  if (self && GuardCallback(false, [&] { return self->OnMessage(message, wParam, result); })) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

bool TMessageForm::OnMessage(UINT message, WPARAM wParam, LRESULT& result) {
  switch (message) {
    case DM_GETDEFID:
      // IsDialogMessageW asks for the default id when Enter is pressed. The id it gets is the
      // default result, which it then clicks through WM_COMMAND.
      result = defaultResult_ == mrNone ? 0 : MAKELRESULT(defaultResult_, DC_HASDEFID);
      return true;
    case WM_CLOSE:
      // The close box with no cancel-like button still ends the dialog, with mrCancel.
      Close(cancelResult_ == mrNone ? mrCancel : cancelResult_);
      return true;
    case WM_COMMAND: {
      if (HIWORD(wParam) != BN_CLICKED) return false;
      const int id = LOWORD(wParam);
      if (id == IDCANCEL) {
        // Esc arrives as IDCANCEL whichever button stands for it.
        if (cancelResult_ != mrNone) Close(cancelResult_);
      } else if (id != kMessageDialogHelpId && Button(id)) {
        Close(id);
      }
      return true;
    }
    default:
      return false;
  }
}

TModalResult TMessageForm::ShowModal() {
  const HWND dialog = window_.get();
  // The result is reset so the same form can be shown again.
  modalResult_ = mrNone;
  {
    // This scope ends before SW_HIDE, so the owner is enabled again while the dialog is still
    // visible, and activation can pass to it.
    const DisabledThreadWindows disabled(dialog);
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    // With only Help shown, the default stays mrNone and Button(mrNone) finds Help.
    if (const HWND first = Button(defaultResult_)) SetFocus(first);
    MSG msg{};
    while (modalResult_ == mrNone) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0 || got == -1) {
        // GetMessageW returns 0 for WM_QUIT, whose exit code is posted again so the outer loop
        // ends too. A return of -1 is an error; both end the dialog with mrCancel.
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
        modalResult_ = mrCancel;
        break;
      }
      // This handles Tab, Enter and Esc for the dialog; Esc arrives as WM_COMMAND IDCANCEL.
      if (IsDialogMessageW(dialog, &msg)) continue;
      TranslateMessage(&msg);
      // Messages for other windows and timers are dispatched as usual while the dialog is up.
      DispatchMessageW(&msg);
    }
  }
  ShowWindow(dialog, SW_HIDE);
  return modalResult_;
}

std::unique_ptr<TMessageForm> CreateMessageDialog(std::u16string_view message, TMsgDlgType type,
                                                  TMsgDlgButtons buttons) {
  // new is used because the constructor is private and this function is its friend.
  return std::unique_ptr<TMessageForm>(new TMessageForm(message, type, buttons));
}

TModalResult MessageDlg(std::u16string_view message, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  // The dialog is temporary and is destroyed once ShowModal has returned; the help context is not
  // used.
  return CreateMessageDialog(message, type, buttons)->ShowModal();
}

TModalResult MessageDlg(std::string_view message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) {
  // The converted string is a temporary that lives until the full expression ends, so the view
  // stays valid through the call.
  return MessageDlg(std::u16string_view(AnsiToWide(message)), type, buttons, helpCtx);
}

// mtCustom gives an empty caption and no icon.
void ShowMessage(std::u16string_view message) { MessageDlg(message, mtCustom, mbOK, 0); }

void ShowMessage(std::string_view message) { ShowMessage(std::u16string_view(AnsiToWide(message))); }

int MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) {
  // The copies add the terminating null that MessageBoxW needs and a string_view may lack.
  const std::u16string t(text);
  const std::u16string c(caption);
  return ::MessageBoxW(GetActiveWindow(), Wide(t.c_str()), Wide(c.c_str()), flags);
}

int MessageBox(std::string_view text, std::string_view caption, UINT flags) {
  return MessageBox(std::u16string_view(AnsiToWide(text)), std::u16string_view(AnsiToWide(caption)), flags);
}

}  // namespace plat
