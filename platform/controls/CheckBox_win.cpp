// The check box: its three states kept here and shown by the system button,
// which this class toggles itself so that grayed can be shown at any time.
#include "platform/controls/CheckBox.h"

#include "platform/gdi/DeviceContext.h"

namespace plat {

namespace {

WPARAM CheckOf(TCheckBoxState state) {
  switch (state) {
    case cbChecked: return BST_CHECKED;
    case cbGrayed: return BST_INDETERMINATE;
    default: return BST_UNCHECKED;
  }
}

UINT FrameStateOf(TCheckBoxState state) {
  switch (state) {
    case cbChecked: return DFCS_BUTTONCHECK | DFCS_CHECKED;
    case cbGrayed: return DFCS_BUTTON3STATE | DFCS_CHECKED;
    default: return DFCS_BUTTONCHECK;
  }
}

// Messages after which the system button paints itself at once, greyed
// caption included, outside WM_PAINT.
bool SystemPaintsAfter(UINT message) {
  switch (message) {
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case WM_KILLFOCUS:
    case WM_SETFOCUS: return true;
    default: return false;
  }
}

}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(csSetCaption | csDoubleClicks);
  SetTabStop(true);
  SetParentColor(true);
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"BUTTON";
  // The system's automatic check box cannot show grayed.
  params.Style |= BS_3STATE;
  if (alignment_ == taLeftJustify) params.Style |= BS_LEFTTEXT;
}

void TCheckBox::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessageW(Handle(), BM_SETCHECK, CheckOf(state_), 0);
}

void TCheckBox::SetState(TCheckBoxState value) {
  if (state_ == value) return;
  state_ = value;
  if (HandleAllocated()) SendMessageW(Handle(), BM_SETCHECK, CheckOf(value), 0);
  if (!(ComponentState() & csLoading)) Click();
}

void TCheckBox::SetAlignment(TAlignment value) {
  if (value == taCenter) value = taRightJustify;
  if (alignment_ == value) return;
  alignment_ = value;
  RecreateWnd();
}

void TCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked: return SetState(allowGrayed_ ? cbGrayed : cbChecked);
    case cbChecked: return SetState(cbUnchecked);
    case cbGrayed: return SetState(cbChecked);
  }
}

// The system button paints a greyed caption into a bitmap only as wide as the
// text measures, and under Wine the Cyrillic letters of Tahoma's stand-in
// paint wider than that, which cut the last letter. The same box and the
// same relief, with the caption drawn unclipped.
void TCheckBox::PaintGreyed(HDC dc) {
  RECT client{};
  GetClientRect(Handle(), &client);
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(brush_.Answer(dc, Font().Color(), Color())));
  const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
  SelectGuard selectFont(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));

  const int boxSize = MulDiv(12, GetDeviceCaps(dc, LOGPIXELSX), 96) + 1;
  INT zeroWidth = 0;
  GetCharWidth32W(dc, L'0', L'0', &zeroWidth);
  const int gap = zeroWidth / 2;
  RECT box = client;
  RECT text = client;
  if (alignment_ == taLeftJustify) {
    box.left = box.right - boxSize;
    text.right -= boxSize + gap;
  } else {
    box.right = box.left + boxSize;
    text.left += boxSize + gap;
  }
  box.top = client.top + (client.bottom - client.top - boxSize) / 2;
  box.bottom = box.top + boxSize;
  DrawFrameControl(dc, &box, DFC_BUTTON, FrameStateOf(state_) | DFCS_INACTIVE);

  const std::u16string caption = Caption();
  const auto* chars = reinterpret_cast<const wchar_t*>(caption.c_str());
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP;
  SetBkMode(dc, TRANSPARENT);
  RECT relief = text;
  OffsetRect(&relief, 1, 1);
  SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  DrawTextW(dc, chars, -1, &relief, format);
  SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(dc, chars, -1, &text, format);
}

void TCheckBox::Dispatch(TMessage& message) {
  const bool greyed = HandleAllocated() && !IsWindowEnabled(Handle());
  if (greyed && message.Msg == WM_PAINT) {
    PaintDc paint(Handle());
    PaintGreyed(paint.get());
    return;
  }
  if (greyed && message.Msg == WM_PRINTCLIENT) {
    PaintGreyed(reinterpret_cast<HDC>(message.WParam));
    return;
  }
  if (SystemPaintsAfter(message.Msg)) {
    TWinControl::Dispatch(message);
    if (HandleAllocated() && !IsWindowEnabled(Handle())) InvalidateRect(Handle(), nullptr, FALSE);
    return;
  }
  switch (message.Msg) {
    case CN_COMMAND:
      if (HIWORD(message.WParam) == BN_CLICKED) Toggle();
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char16_t>(message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        if (Focused()) Toggle();
        message.Result = 1;
      }
      return;
    case CN_CTLCOLORSTATIC:
    case CN_CTLCOLORBTN:
      message.Result = brush_.Answer(reinterpret_cast<HDC>(message.WParam), Font().Color(), Color());
      return;
    default: return TWinControl::Dispatch(message);
  }
}

}  // namespace plat
