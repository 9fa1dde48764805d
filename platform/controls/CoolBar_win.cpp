// TCoolBar and its bands: the rebar window's bands rebuilt from the
// collection, and band controls that leave the bar.
#include "platform/controls/CoolBar.h"

#include <commctrl.h>

namespace plat {

// ---- TCoolBand ----

TCoolBar* TCoolBand::CoolBar() const {
  return Collection() ? static_cast<TCoolBar*>(Collection()->GetOwner()) : nullptr;
}

void TCoolBand::SetControl(TWinControl* value) {
  if (control_ == value) return;
  if (value)
    for (int i = 0; i < Collection()->Count(); ++i)
      if (auto* other = static_cast<TCoolBand*>(Collection()->Items(i)); other != this && other->control_ == value)
        other->control_ = nullptr;
  control_ = value;
  if (value) value->SetParent(CoolBar());
  Changed(false);
}

void TCoolBand::SetBreak(bool value) {
  if (break_ == value) return;
  break_ = value;
  Changed(false);
}

void TCoolBand::SetMinHeight(int value) {
  if (minHeight_ == value) return;
  minHeight_ = value;
  Changed(false);
}

void TCoolBand::SetFixedSize(bool value) {
  if (fixedSize_ == value) return;
  fixedSize_ = value;
  Changed(false);
}

void TCoolBand::SetText(const std::u16string& value) {
  if (text_ == value) return;
  text_ = value;
  Changed(false);
}

void TCoolBand::SetImageIndex(int value) {
  if (imageIndex_ == value) return;
  imageIndex_ = value;
  Changed(false);
}

// ---- TCoolBands ----

TCoolBands::TCoolBands(TCoolBar& coolBar)
    : TOwnedCollection(&coolBar, &NewCollectionItem<TCoolBand>), coolBar_(coolBar) {}

void TCoolBands::Update(TCollectionItem*) { coolBar_.UpdateBands(); }

// ---- TCoolBar ----

TCoolBar::TCoolBar(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(csAcceptsControls);
  SetBounds(0, 0, 150, 75);
  SetAlign(alTop);
}

void TCoolBar::CreateParams(TCreateParams& params) {
  // The rebar's class is registered with the "cool" classes only; without
  // it the window would be made from a class of this library's own.
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_COOL_CLASSES};
  InitCommonControlsEx(&classes);
  TWinControl::CreateParams(params);
  params.WinClassName = u"ReBarWindow32";
  // The rebar keeps its height fitted to its rows; placing it is the
  // alignment's work.
  params.Style |= RBS_VARHEIGHT | CCS_NOPARENTALIGN | CCS_NODIVIDER;
  if (fixedOrder_) params.Style |= RBS_FIXEDORDER;
}

void TCoolBar::SetShowText(bool value) {
  if (showText_ == value) return;
  showText_ = value;
  UpdateBands();
}

void TCoolBar::SetFixedOrder(bool value) {
  if (fixedOrder_ == value) return;
  fixedOrder_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCoolBar::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateBands();
}

void TCoolBar::UpdateBands() {
  if (!HandleAllocated()) return;
  HWND window = Handle();
  for (auto count = SendMessageW(window, RB_GETBANDCOUNT, 0, 0); count > 0; --count)
    SendMessageW(window, RB_DELETEBAND, static_cast<WPARAM>(count - 1), 0);
  for (int i = 0; i < bands_.Count(); ++i) {
    TCoolBand* band = bands_.Items(i);
    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_STYLE | RBBIM_ID | RBBIM_CHILDSIZE | RBBIM_SIZE;
    info.fStyle = (band->break_ ? RBBS_BREAK : 0) | (band->fixedSize_ ? RBBS_FIXEDSIZE | RBBS_NOGRIPPER : 0);
    info.wID = static_cast<UINT>(band->ID());
    info.cyMinChild = static_cast<UINT>(band->minHeight_);
    if (showText_ && !band->text_.empty()) {
      info.fMask |= RBBIM_TEXT;
      info.lpText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(band->text_.c_str()));
    }
    if (TWinControl* control = band->control_) {
      info.fMask |= RBBIM_CHILD;
      info.hwndChild = control->Handle();
      info.cx = static_cast<UINT>(control->Width());
    }
    SendMessageW(window, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info));
  }
}

void TCoolBar::Dispatch(TMessage& message) {
  if (message.Msg == CM_CONTROLLISTCHANGE && message.LParam == 0) {
    // A band control that leaves the bar (or is freed) leaves its band.
    auto* control = reinterpret_cast<TControl*>(message.WParam);
    for (int i = 0; i < bands_.Count(); ++i)
      if (TCoolBand* band = bands_.Items(i); band->control_ == control) {
        band->control_ = nullptr;
        UpdateBands();
      }
  }
  TWinControl::Dispatch(message);
}

}  // namespace plat
