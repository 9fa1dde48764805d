// The MDI side of a form: a frame's client window made with the frame's
// window and the frame's default processing; a child's window made inside
// the frame's client and handled and destroyed the MDI way.
#include "platform/win/Form.h"

namespace plat {

namespace {

// Menu command numbers the client gives its children's window-list items.
constexpr UINT kFirstMDIChildId = 0xFF00;

// The frame whose client new MDI children go into: the last one made.
TCustomForm* CurrentMDIFrame = nullptr;

}  // namespace

void TCustomForm::CreateMDIClient() {
  if (formStyle_ != fsMDIForm || parent_ || !handle_ || clientHandle_) return;
  CLIENTCREATESTRUCT create{nullptr, kFirstMDIChildId};
  RECT r{};
  GetClientRect(handle_, &r);
  clientHandle_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                  WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                                  0, 0, r.right, r.bottom, handle_, nullptr, GetModuleHandleW(nullptr), &create);
  if (clientHandle_) CurrentMDIFrame = this;
}

void TCustomForm::ForgetMDIClient() {
  clientHandle_ = nullptr;
  if (CurrentMDIFrame == this) CurrentMDIFrame = nullptr;
}

void TCustomForm::MDIChildParams(TCreateParams& params) const {
  if (formStyle_ != fsMDIChild || parent_ || !CurrentMDIFrame || !CurrentMDIFrame->clientHandle_) return;
  params.WndParent = CurrentMDIFrame->clientHandle_;
  params.ExStyle |= WS_EX_MDICHILD;
  params.Style = (params.Style & ~WS_POPUP) | WS_CHILD;
}

bool TCustomForm::IsMDIChildWindow() const {
  return handle_ && (GetWindowLongPtrW(handle_, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

void TCustomForm::DefaultHandler(TMessage& message) {
  if (handle_ && clientHandle_) {
    message.Result = DefFrameProcW(handle_, clientHandle_, message.Msg, message.WParam, message.LParam);
  } else if (formStyle_ == fsMDIChild && IsMDIChildWindow()) {
    message.Result = DefMDIChildProcW(handle_, message.Msg, message.WParam, message.LParam);
  } else {
    TWinControl::DefaultHandler(message);
  }
}

void TCustomForm::DestroyWindowHandle() {
  HWND client = IsMDIChildWindow() ? GetParent(handle_) : nullptr;
  if (!client) return TWinControl::DestroyWindowHandle();
  SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(handle_), 0);
  if (handle_) TWinControl::DestroyWindowHandle();
}

int TCustomForm::MDIChildCount() const {
  int count = 0;
  if (!clientHandle_) return 0;
  for (HWND child = GetWindow(clientHandle_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindow(child, GW_OWNER) == nullptr) ++count;
  return count;
}

HWND TCustomForm::MDIChildren(int index) const {
  if (!clientHandle_ || index < 0) return nullptr;
  for (HWND child = GetWindow(clientHandle_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindow(child, GW_OWNER) == nullptr && index-- == 0) return child;
  return nullptr;
}

HWND TCustomForm::ActiveMDIChild() const {
  if (!clientHandle_) return nullptr;
  return reinterpret_cast<HWND>(SendMessageW(clientHandle_, WM_MDIGETACTIVE, 0, 0));
}

}  // namespace plat
