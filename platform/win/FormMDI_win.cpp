// The MDI frame side of a form: the client window made with the form's
// window, the frame's default processing and the children of the client.
#include "platform/win/Form.h"

namespace plat {

namespace {

// Menu command numbers the client gives its children's window-list items.
constexpr UINT kFirstMDIChildId = 0xFF00;

}  // namespace

void TCustomForm::CreateMDIClient() {
  if (formStyle_ != fsMDIForm || parent_ || !handle_ || clientHandle_) return;
  CLIENTCREATESTRUCT create{nullptr, kFirstMDIChildId};
  RECT r{};
  GetClientRect(handle_, &r);
  clientHandle_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                  WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                                  0, 0, r.right, r.bottom, handle_, nullptr, GetModuleHandleW(nullptr), &create);
}

void TCustomForm::DefaultHandler(TMessage& message) {
  if (!handle_ || !clientHandle_) return TWinControl::DefaultHandler(message);
  message.Result = DefFrameProcW(handle_, clientHandle_, message.Msg, message.WParam, message.LParam);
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
