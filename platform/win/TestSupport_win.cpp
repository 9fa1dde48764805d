// Test helpers for windows: message pumping with a deadline, pixel reads,
// posted input and the small test controls.
#include "platform/win/TestSupport_win.h"

#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"

namespace plat::test {

// done() is checked after each pass, so a condition already true returns after one pass; a zero
// timeout still pumps once.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    Application().ProcessMessages();
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Waits at most 20 ms for new input, so conditions not driven by messages and the deadline are
    // still checked often.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 20)),
                              QS_ALLINPUT);
  }
}

void PumpPending() {
  int rounds = 0;
  // The condition first holds on its sixth call, so this makes six passes, stopping earlier only
  // at the 200 ms limit.
  PumpUntil([&rounds] { return ++rounds > 5; }, 200);
}

namespace {

// Scans every pixel; a pixel is ink when its channel sum is more than 60 below the background's:
// on a face of sum 720, below 660; all fields stay -1 without ink.
DarkInk DarkInkOf(HDC dc, int width, int height, COLORREF background) {
  const auto brightness = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
  DarkInk ink;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (brightness(GetPixel(dc, x, y)) < brightness(background) - 60) {
        if (ink.first < 0) ink.first = x;
        ink.last = x;
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

}  // namespace

LabelInk InkOfLabel(HWND label) {
  RECT client{};
  GetClientRect(label, &client);
  // 60 pixels of margin right and below, so text running past the label is still caught.
  const int width = client.right + 60, height = client.bottom + 60;
  WindowDc screen(nullptr);
  MemoryDc memory(screen.get());
  UniqueHbitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
  SelectGuard selectBitmap(memory, bitmap.get());
  const COLORREF background = GetSysColor(COLOR_BTNFACE);
  UniqueHbrush brush(CreateSolidBrush(background));
  RECT all{0, 0, width, height};
  FillRect(memory.get(), &all, brush.get());
  // First pass: the ink the label paints itself, on the face colour.
  SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT | PRF_ERASEBKGND);
  LabelInk ink;
  ink.label = SIZE{client.right, client.bottom};
  ink.shown = DarkInkOf(memory.get(), width, height, background);

  // Second pass: the same text drawn in black with the label's font and line breaks, unclipped;
  // comparing shown with whole tells whether the label cuts its text.
  FillRect(memory.get(), &all, brush.get());
  SelectGuard selectFont(memory, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  SetBkMode(memory.get(), TRANSPARENT);
  SetTextColor(memory.get(), RGB(0, 0, 0));
  wchar_t text[1024] = {};
  // Text longer than 1023 characters is cut.
  GetWindowTextW(label, text, 1024);
  DrawTextW(memory.get(), text, -1, &client,
            DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX | DT_NOCLIP);
  ink.whole = DarkInkOf(memory.get(), width, height, background);
  return ink;
}

TColor ClientPixel(TWinControl& control, int x, int y) {
  const TRect client = control.ClientRect();
  WindowDc screen(nullptr);
  MemoryDc memory(screen.get());
  UniqueHbitmap bitmap(CreateCompatibleBitmap(screen.get(), client.Width(), client.Height()));
  SelectGuard select(memory, bitmap.get());
  // PRF_CHILDREN draws child windows too, so a point over a child gives the child's colour.
  SendMessageW(control.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()),
               PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  return static_cast<TColor>(GetPixel(memory.get(), x, y));
}

void PostMouse(TWinControl& control, UINT msg, int x, int y, WPARAM keys) {
  // The real pointer goes there too: mouse tracking asks where it is.
  if (msg == WM_MOUSEMOVE) {
    POINT p{x, y};
    ClientToScreen(control.Handle(), &p);
    SetCursorPos(p.x, p.y);
  }
  // Coordinates are packed as 16-bit words, so negative ones survive as GET_X_LPARAM reads them.
  PostMessageW(control.Handle(), msg, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void MoveRealMouse(TPoint screenPoint) {
  // Absolute input runs from 0 to 65535 over the primary screen.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // With a 1920-pixel-wide screen, x 0 gives 0 and x 1919 gives 65535.
  input.mi.dx = MulDiv(screenPoint.X, 65535, width - 1);
  input.mi.dy = MulDiv(screenPoint.Y, 65535, height - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(input));
}

void SetModifiers(bool shift, bool ctrl) {
  BYTE keys[256];
  GetKeyboardState(keys);
  // 0x80 is the down bit; generic and left codes are set together, right codes and all other keys
  // keep their state.
  keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
  keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
  SetKeyboardState(keys);
}

namespace {

// The slot of the program's import table through which it calls `function`
// of `dll`; null when it imports no such function.
void** ImportSlot(const char* dll, const char* function) {
  // Follows the running executable's headers: the DOS header gives the offset of the NT headers,
  // whose import directory lists one descriptor per DLL, ending with one whose Name is 0.
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
       ++module) {
    // DLL names compare without case, function names with it; a descriptor without a name table is
    // skipped.
    if (lstrcmpiA(reinterpret_cast<const char*>(base + module->Name), dll) != 0 || !module->OriginalFirstThunk)
      continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
    // The name table and the address table run in step, so one index gives both a name and its
    // slot.
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // Imports by ordinal have no name to match.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

}  // namespace

ImportPatch::ImportPatch(const char* dll, const char* function, void* replacement)
    : slot_(ImportSlot(dll, function)) {
  // With no slot nothing is written: Installed() is false and Original() null.
  if (!slot_) return;
  original_ = *slot_;
  Write(replacement);
}

ImportPatch::~ImportPatch() {
  // Puts the saved function back when the patch dies.
  if (slot_) Write(original_);
}

void ImportPatch::Write(void* value) {
  DWORD protection = 0;
  // The slot may lie on a read-only page; its previous protection is restored after the write.
  VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &protection);
  *slot_ = value;
  VirtualProtect(slot_, sizeof(void*), protection, &protection);
}

void WinTest::SetUp() {
  // Each exception's message is recorded, and exceptions not derived from std::exception are
  // recorded as "?".
  Application().OnException = [this](TPersistent*, std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      errors_.push_back(e.what());
    } catch (...) {
      errors_.push_back("?");
    }
  };
  // Cleared so a modifier left down by an earlier test does not reach this one.
  SetModifiers(false, false);
  // The real pointer, wherever an earlier test left it, would send its own
  // moves to a window that opens under it: it waits in the screen's far
  // corner, away from every test window.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

void WinTest::TearDown() {
  for (TCustomForm* form : forms_)
    if (Screen().IsForm(form)) FreeComponent(form);
  // Messages posted while freeing are handled while OnException still records.
  PumpPending();
  Application().OnException = nullptr;
  SetModifiers(false, false);
}

TestButton::TestButton(TComponent* owner) : TWinControl(owner) {
  // Replaces the control style outright with these two flags.
  SetControlStyle(csSetCaption | csDoubleClicks);
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

void TestButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"BUTTON";
  params.Style |= BS_PUSHBUTTON;
}

void TestButton::Click() {
  TWinControl::Click();
  // The modal result goes to the form only when it is set and a parent form exists.
  if (modalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult);
}

void TestButton::Dispatch(TMessage& message) {
  // BN_CLICKED comes back reflected as CN_COMMAND and is handled here without reaching the base
  // class.
  if (message.Msg == CN_COMMAND && HIWORD(message.WParam) == BN_CLICKED) return Click();
  if (message.Msg == CM_DIALOGKEY &&
      ((message.WParam == VK_RETURN && isDefault) || (message.WParam == VK_ESCAPE && isCancel))) {
    Click();
    // A result of 1 says the key was used; any other key goes on to the base class.
    message.Result = 1;
    return;
  }
  TWinControl::Dispatch(message);
}

TestEdit::TestEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 100, 21);
}

void TestEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"EDIT";
  params.Style |= ES_AUTOHSCROLL | WS_BORDER;
}

void ColorBox::Paint() {
  // Counts every paint, so a test can tell whether a repaint happened.
  ++paints;
  Canvas().Brush().SetColor(fill_);
  Canvas().FillRect(ClientRect());
}

TestPanel::TestPanel(TComponent* owner) : TCustomControl(owner) {
  // Adds csAcceptsControls to the inherited style instead of replacing it.
  SetControlStyle(ControlStyle() | csAcceptsControls);
  SetBounds(0, 0, 100, 100);
}

}  // namespace plat::test
